#include "dos/fs/resolved_directories.h"

namespace dromlex {

namespace {

// A run walks a few dozen directories; a shell that wanders further
// starts afresh rather than keeping every directory it ever saw. Typed
// paths name new files all the time: they start afresh more often.
constexpr std::size_t kMostResolvedDirectories = 256;
constexpr std::size_t kMostTypedPaths = 1024;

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
  if (resolved_.size() >= kMostResolvedDirectories) {
    typed_.clear();
    resolved_.clear();
  }
  return resolved_.insert_or_assign(key_of(root, components, count), std::move(resolved))
      .first->second;
}

const ResolvedDirectories::TypedPath* ResolvedDirectories::find_typed(std::string_view text,
                                                                     std::uint64_t generation,
                                                                     std::uint64_t current) {
  enter(generation);
  auto known = typed_.find(text);
  if (known == typed_.end()) return nullptr;
  const TypedPath& typed = known->second;
  return typed.current == kAnyCurrent || typed.current == current ? &typed : nullptr;
}

void ResolvedDirectories::remember_typed(std::string_view text, const Resolved& directory,
                                         std::string name, std::uint64_t current) {
  if (typed_.size() >= kMostTypedPaths) typed_.clear();
  TypedPath typed{&directory, std::move(name), current};
  auto known = typed_.find(text);
  if (known != typed_.end()) {
    known->second = std::move(typed);
  } else {
    typed_.emplace(std::string(text), std::move(typed));
  }
}

void ResolvedDirectories::enter(std::uint64_t generation) {
  if (generation == generation_) return;
  typed_.clear();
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
