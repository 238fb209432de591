/*
 * Loads the links file into the run, or halts it: a missing file is a success without links, while
 * an unusable one is reported on screen and in the log and gives false.
 */
#include "processor/run/links_loading.h"

#include "common/dos_error.h"
#include "processor/core/activity_log.h"
#include "processor/run/startup_screens.h"

namespace dromlex {

namespace {

// Links files hold a line per link; no board has a megabyte of them.
constexpr std::size_t kLinksReadLimit = 1024 * 1024;

void refuse(Run& run, const std::string& why) {
  const std::string message = "Dromlex.Lnk " + why + ". Execution halted.";
  show_failure_description(run.screen, message);
  log_entry(run, LogLevel::always, "  ?? " + message);
}

}  // namespace

bool load_links_file(Run& run) {
  // The path is built from start_dir because the inbound directory is already current by now.
  const std::string path = run.start_dir + "\\" + kLinksFileName;
  run.links.reset();
  const EntryStatus status = run.fs.status(path);
  if (status.kind == EntryKind::missing) return true;
  try {
    // Caught by this function's own handler below, which puts the text in the brackets of "could
    // not be read (it is a directory)".
    if (status.kind == EntryKind::directory) throw DosError("it is a directory");
    std::string text = TextReader::open(run.fs, path, kLinksReadLimit).text();
    run.links = parse_links(text);
    return true;
  } catch (const LinksFileError& bad) {
    refuse(run, bad.what());
  } catch (const DosError& failure) {
    refuse(run, std::string("could not be read (") + failure.what() + ")");
  }
  return false;
}

}  // namespace dromlex
