#pragma once
// What a program that runs the built-in virus scanners may ask of the scan
// engine behind them (dos/programs/scan_engine.h), without knowing how it
// scans: why the last scan did not happen, and to give back the memory of a
// loaded signature database once no scan is to come.

#include <string>

namespace dromlex {

class ScanEngineControl {
 public:
  virtual ~ScanEngineControl() = default;

  // Why the last built-in scan did not happen, with what to install or
  // start; empty when it did (or none ran).
  virtual const std::string& last_failure() const = 0;

  // Frees what the engine holds between scans; a later scan sets it up again.
  virtual void release() = 0;
};

}  // namespace dromlex
