#pragma once
// The console of doscmd: text goes to the process's standard output as it
// is, and outside programs use the process's own terminal (or whatever its
// standard streams are).

#include "common/program_output.h"

namespace dromlex {

class StdoutConsole : public Console {
 public:
  void write(std::string_view text) override;
  bool programs_use_terminal() const override { return true; }
};

}  // namespace dromlex
