#pragma once
// The host files that carry an outside program's standard streams: the
// files a redirection names, and a pipe's temporary file.

#include <string>

namespace dromlex {

// The host file `path` opened for an outside program's output: created or
// emptied, or with `append` written at its end. -1 when it cannot be.
// Without `empty` an existing file keeps its bytes until
// empty_output_stream.
int open_output_stream(const std::string& path, bool append, bool empty = true);

// Empties the file of the output stream `fd`; a failure leaves it to be
// written over from its start.
void empty_output_stream(int fd);

// The existing host file `path` opened for an outside program's input; -1
// when it cannot be.
int open_input_stream(const std::string& path);

// A pipe's temporary file: an unnamed file for reading and writing in the
// host directory `dir` (outside every DOS drive, so that no command of the
// pipe sees it, DEL *.* least of all). -1 when it cannot be made.
int open_pipe_file(const std::string& dir);

}  // namespace dromlex
