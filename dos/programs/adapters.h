#pragma once
// The built-in stand-ins for the DOS unpackers and virus scanners, each
// keeping the DOS program's command line and running the real Linux tool:
//
//   PKUNZIP archive [dir]          unzip -j -o -qq -P ''   (unzip)
//   PKUNPAK archive [dir]          arc eo                  (arc)
//   ARJ e archive [dir]            arj e -v -y -+ -i       (arj)
//   LHA e [switches] archive [dir] lhasa efi               (lhasa)
//   TBSCAN dir [switches]          ClamAV; 0 clean, 4 virus, 2 error
//   F-PROT dir [switches]          ClamAV; 0 clean, 3 virus, 1 error
//
// Unpacking never writes outside its target directory (the current one, or
// the one named after the archive) and leaves only regular files there;
// every tool runs with /dev/null as input and under a time limit.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_system.h"

namespace dromlex {

class ScanEngine;

struct AdapterCall {
  std::vector<std::string> args;  // DOS arguments after the program name
  FileSystem& fs;                 // resolves DOS paths; its current directory is the target
  // Host directory the command line named the program in ("C:\TBAV\tbscan.exe"
  // gives C:\TBAV's host path); empty for a bare name. The scanners look for
  // ClamAV database files there.
  std::string program_host_dir;
  std::string output;             // what the tool printed, for the console or a redirection
  // How long the tool may run before it is killed; zero keeps the adapter's
  // own limit (minutes: long enough for a large archive or a full database).
  std::chrono::milliseconds time_limit{0};
  // The program's scan engine, for the scanners; null: a scan gets an
  // engine of its own for that one call.
  ScanEngine* scan_engine = nullptr;
};

struct AdapterResult {
  bool started = true;  // false: the Linux tool is missing or could not be started
  int exit_code = 0;    // the errorlevel; non-zero whenever started is false
};

// True for PKUNZIP, PKUNPAK, ARJ, LHA, TBSCAN and F-PROT (upper case, no extension).
bool is_adapter_name(std::string_view name);

// Runs the adapter `name` (as is_adapter_name accepts it).
AdapterResult run_adapter(std::string_view name, AdapterCall& call);

}  // namespace dromlex
