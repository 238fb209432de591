#include "processor/run/tic_choice.h"

#include "common/dos_error.h"
#include "processor/run/tic_keywords.h"

namespace dromlex {

namespace {

ParsedTic by_keywords(std::string_view tic_name, std::string_view text) {
  ParsedTic parsed{read_tic_by_keywords(tic_name, text), TicDialect::Keywords};
  const std::string problem = keyword_tic_problem(parsed.record);
  if (!problem.empty()) throw DosError(problem);
  return parsed;
}

}  // namespace

ParsedTic read_tic_text(std::string_view tic_name, const TextReader& tic) {
  const std::string& text = tic.text();
  // The layouts read DOS text; a TIC whose lines end in LF alone is one
  // item to them.
  if (lines_end_in_lf_alone(text)) return by_keywords(tic_name, text);
  LayoutReading layout = read_by_layout(tic_name, tic);
  if (!layout.keys_match) return by_keywords(tic_name, text);
  ParsedTic parsed = layout.value();  // a layout TIC cut short fails as before
  add_unpositioned_values(parsed.record, text);
  return parsed;
}

}  // namespace dromlex
