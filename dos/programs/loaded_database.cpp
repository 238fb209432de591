#include "dos/programs/loaded_database.h"

#include <clamav.h>
#include <malloc.h>

#include <algorithm>
#include <mutex>

namespace dromlex {
namespace {

// libclamav reports through one process-wide callback without a context;
// while a load or scan runs on this thread its errors are collected here,
// and nothing of libclamav's reaches the screen.
thread_local std::string* collected_errors = nullptr;

void collect_message(enum cl_msg severity, const char* /*fullmsg*/, const char* msg, void* /*context*/) {
  if (collected_errors == nullptr || severity != CL_MSG_ERROR || msg == nullptr) return;
  std::string text(msg);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (!text.empty()) *collected_errors = text;
}

class CollectedErrors {
 public:
  CollectedErrors() { collected_errors = &text_; }
  ~CollectedErrors() { collected_errors = nullptr; }
  CollectedErrors(const CollectedErrors&) = delete;
  CollectedErrors& operator=(const CollectedErrors&) = delete;
  // ClamAV's short description of `error`, with its last message when it gave one.
  std::string describe(cl_error_t error) const {
    std::string text = cl_strerror(error);
    return text_.empty() ? text : text + " (" + text_ + ")";
  }

 private:
  std::string text_;
};

// cl_init runs once per process, before any engine; its result is kept.
cl_error_t library_ready() {
  static std::once_flag once;
  static cl_error_t status = CL_SUCCESS;
  std::call_once(once, [] {
    cl_set_clcb_msg(collect_message);
    status = cl_init(CL_INIT_DEFAULT);
  });
  return status;
}

}  // namespace

std::string clamav_default_database_directory() { return cl_retdbdir(); }

std::unique_ptr<LoadedDatabase> LoadedDatabase::load(const std::string& dir, std::chrono::milliseconds scan_time_limit,
                                                     Problem& problem, std::string& why) {
  CollectedErrors errors;
  if (cl_error_t status = library_ready(); status != CL_SUCCESS) {
    problem = Problem::library;
    why = "libclamav cannot start: " + errors.describe(status);
    return nullptr;
  }
  cl_engine* engine = cl_engine_new();
  if (engine == nullptr) {
    problem = Problem::library;
    why = "libclamav cannot start: no memory for a scan engine";
    return nullptr;
  }
  // libclamav takes at most 32 bits of milliseconds (some 49 days).
  scan_time_limit = std::clamp(scan_time_limit, std::chrono::milliseconds(1), std::chrono::milliseconds(0xFFFFFFFFLL));
  cl_engine_set_num(engine, CL_ENGINE_MAX_SCANTIME, scan_time_limit.count());
  unsigned signatures = 0;
  cl_error_t status = cl_load(dir.c_str(), engine, &signatures, CL_DB_STDOPT);
  if (status == CL_SUCCESS) status = cl_engine_compile(engine);
  if (status != CL_SUCCESS) {
    cl_engine_free(engine);
    malloc_trim(0);
    problem = Problem::database;
    why = "the ClamAV database in " + dir + " cannot be read: " + errors.describe(status);
    return nullptr;
  }
  problem = Problem::none;
  return std::unique_ptr<LoadedDatabase>(new LoadedDatabase(dir, engine, signatures, scan_time_limit));
}

LoadedDatabase::LoadedDatabase(std::string dir, cl_engine* engine, unsigned signatures,
                               std::chrono::milliseconds scan_time_limit)
    : dir_(std::move(dir)), engine_(engine), signatures_(signatures), scan_time_limit_(scan_time_limit) {}

LoadedDatabase::~LoadedDatabase() {
  cl_engine_free(engine_);
  // The database lives in many small blocks that free() keeps for the
  // process; give the pages back so that the programs started next have them.
  malloc_trim(0);
}

ScanVerdict LoadedDatabase::scan(int fd, const std::string& name) const {
  CollectedErrors errors;
  cl_scan_options options{};
  options.general = CL_SCAN_GENERAL_HEURISTICS;
  options.parse = ~0u;
  const char* virus = nullptr;
  unsigned long scanned = 0;
  cl_error_t status = cl_scandesc(fd, name.c_str(), &virus, &scanned, engine_, &options);
  if (status == CL_CLEAN) return ScanVerdict::clean();
  if (status == CL_VIRUS) return ScanVerdict::infected(virus ? virus : "unnamed signature");
  return ScanVerdict::not_scanned("libclamav: " + errors.describe(status));
}

}  // namespace dromlex
