#pragma once
// Capture files: a command's output redirected into a small *.cap file in
// the current directory, read back and deleted. Every capture file is
// deleted once it has been read, on every path, so no step leaves one
// behind.

#include <functional>
#include <string>
#include <string_view>

#include "common/text_reader.h"
#include "processor/core/run.h"

namespace dromlex {

// Runs `command` + " >" + `capture_name`, then hands the capture file to
// `read` and deletes it afterwards, also when opening or reading it throws
// (the DosError then propagates). A capture file that the command never
// wrote is "File not found".
void run_and_read_capture(Run& run, std::string_view command, std::string_view capture_name,
                          const std::function<void(TextReader&)>& read);

// Deletes `capture_name` from the current directory when it exists: for
// capture files that only swallow output.
void discard_capture(Run& run, std::string_view capture_name);

}  // namespace dromlex
