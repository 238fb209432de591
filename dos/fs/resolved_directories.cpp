#include "dos/fs/resolved_directories.h"

namespace dromlex {

namespace {

// A run walks a few dozen directories; a shell that wanders further
// starts afresh rather than keeping every directory it ever saw.
constexpr std::size_t kMostResolvedDirectories = 256;

}  // namespace

const ResolvedDirectories::Resolved* ResolvedDirectories::find(
    const std::string& root, const std::vector<std::string>& components, std::size_t count,
    std::uint64_t generation) {
  enter(generation);
  if (resolved_.empty()) return nullptr;
  auto known = resolved_.find(key_of(root, components, count));
  return known == resolved_.end() ? nullptr : &known->second;
}

const ResolvedDirectories::Resolved& ResolvedDirectories::remember(
    const std::string& root, const std::vector<std::string>& components, std::size_t count,
    std::uint64_t generation, Resolved resolved) {
  enter(generation);
  if (resolved_.size() >= kMostResolvedDirectories) resolved_.clear();
  return resolved_.insert_or_assign(key_of(root, components, count), std::move(resolved))
      .first->second;
}

void ResolvedDirectories::enter(std::uint64_t generation) {
  if (generation == generation_) return;
  resolved_.clear();
  generation_ = generation;
}

const std::string& ResolvedDirectories::key_of(const std::string& root,
                                               const std::vector<std::string>& components,
                                               std::size_t count) {
  key_.assign(root);
  key_ += '\0';
  for (std::size_t i = 0; i < count; ++i) {
    key_ += '\\';
    key_ += components[i];
  }
  return key_;
}

}  // namespace dromlex
