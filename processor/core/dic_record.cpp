#include "processor/core/dic_record.h"

#include <set>
#include <vector>

#include "common/text_case.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
#include "dos/fs/dos_name.h"
#include "processor/core/tic_renaming.h"

namespace dromlex {

namespace {

// "B1      .TIC" as "B1.DIC": the name REN gave the TIC.
std::string dic_name_of(const std::string& tic_name) {
  std::string name = to_upper_ascii(drop_blanks_before_dot(tic_name));
  std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ".DIC";
}

std::vector<std::string> recorded_names(Run& run) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  TextReader record = TextReader::open(run.fs, kDicRecordName);
  while (!record.at_end()) {
    std::string name = dic_name_of(record.read_item());
    if (seen.insert(name).second) names.push_back(name);
  }
  return names;
}

}  // namespace

bool rename_tic_to_dic(Run& run) {
  // A .DIC of that name that is not this TIC: REN would refuse, and the
  // record must never name a file that is no TIC of ours.
  if (run.fs.status(dic_name_of(run.tic.tic_name)).kind != EntryKind::missing) return false;
  TextWriter record = TextWriter::open(run.fs, kDicRecordName, TextWriter::Mode::append);
  record.write_line(drop_blanks_before_dot(run.tic.tic_name));
  record.close();
  return rename_tic(run, "*.DIC");
}

void restore_recorded_tics(Run& run) {
  if (run.fs.status(kDicRecordName).kind != EntryKind::file) return;
  std::vector<std::string> refused;
  for (const std::string& dic : recorded_names(run)) {
    if (run.fs.status(dic).kind != EntryKind::file) continue;
    run.shell.run_command("ren " + dic + " *.TIC");
    if (run.fs.status(dic).kind == EntryKind::file) refused.push_back(dic);
  }
  if (refused.empty()) {
    run.fs.delete_file(kDicRecordName);
    return;
  }
  TextWriter record = TextWriter::open(run.fs, kDicRecordName, TextWriter::Mode::write);
  for (const std::string& dic : refused) record.write_line(dic);
  record.close();
}

}  // namespace dromlex
