/*
 * Maps a DOS program's name to the function that runs its adapter. run_adapter and is_adapter_name
 * search the same fixed table, so they agree on which names exist.
 */
#include "dos/programs/adapters.h"

#include <algorithm>
#include <iterator>

#include "dos/programs/adapter_tool.h"
#include "dos/programs/scan_adapters.h"
#include "dos/programs/unpack_adapters.h"

namespace dromlex {
namespace {

using AdapterFunction = AdapterResult (*)(AdapterCall&);

struct Adapter {
  std::string_view name;
  AdapterFunction run;
};

// The lambdas capture nothing, so each converts to a plain function pointer and the table can be
// constexpr.
constexpr Adapter kAdapters[] = {
    {"PKUNZIP", [](AdapterCall& call) { return run_unpacker(Unpacker::pkunzip, call); }},
    {"PKUNPAK", [](AdapterCall& call) { return run_unpacker(Unpacker::pkunpak, call); }},
    {"ARJ", [](AdapterCall& call) { return run_unpacker(Unpacker::arj, call); }},
    {"LHA", [](AdapterCall& call) { return run_unpacker(Unpacker::lha, call); }},
    {"TBSCAN", [](AdapterCall& call) { return run_scanner(Scanner::tbscan, call); }},
    {"F-PROT", [](AdapterCall& call) { return run_scanner(Scanner::fprot, call); }},
};

const Adapter* find_adapter(std::string_view name) {
  // The comparison is exact: "ARJ" is found, "arj" and "ARJ.EXE" are not.
  auto it = std::find_if(std::begin(kAdapters), std::end(kAdapters),
                         [&](const Adapter& adapter) { return adapter.name == name; });
  return it == std::end(kAdapters) ? nullptr : it;
}

}  // namespace

bool is_adapter_name(std::string_view name) { return find_adapter(name) != nullptr; }

AdapterResult run_adapter(std::string_view name, AdapterCall& call) {
  if (const Adapter* adapter = find_adapter(name)) return adapter->run(call);
  // An unknown name ends with the same result as a tool that cannot be started, so a caller needs
  // no extra case.
  call.output += std::string(name) + ": no such program\r\n";
  return {false, kToolNotStarted};
}

}  // namespace dromlex
