/*
 * Two levels of cache valid for a single index generation: directories keyed by root and
 * components, and typed paths that point at those entries. Lookups by generation pass through
 * enter, which empties both levels when the number differs. Typed paths must go whenever the
 * directories are cleared, or their pointers would dangle.
 */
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
  // With 256 directories held, the next one empties the cache first and is then its sole entry.
  // Pointers given out earlier end here.
  if (resolved_.size() >= kMostResolvedDirectories) {
    forget_typed();
    resolved_.clear();
  }
  // Assigning to a known key keeps the element in place, so typed paths pointing at it stay valid.
  return resolved_.insert_or_assign(key_of(root, components, count), std::move(resolved))
      .first->second;
}

const ResolvedDirectories::TypedPath* ResolvedDirectories::find_typed(Reading reading,
                                                                     std::string_view text,
                                                                     std::uint64_t generation) {
  enter(generation);
  TypedPaths& typed_paths = typed_[static_cast<std::size_t>(reading)];
  auto known = typed_paths.find(text);
  return known == typed_paths.end() ? nullptr : &known->second;
}

void ResolvedDirectories::remember_typed(Reading reading, std::string_view text, TypedPath typed) {
  TypedPaths& typed_paths = typed_[static_cast<std::size_t>(reading)];
  // Only this reading's map is emptied; nothing points into it from the other maps.
  if (typed_paths.size() >= kMostTypedPaths) typed_paths.clear();
  auto known = typed_paths.find(text);
  if (known != typed_paths.end()) {
    known->second = std::move(typed);
  } else {
    typed_paths.emplace(std::string(text), std::move(typed));
  }
}

void ResolvedDirectories::forget_typed() {
  for (TypedPaths& typed_paths : typed_) typed_paths.clear();
}

void ResolvedDirectories::enter(std::uint64_t generation) {
  // Any difference counts, not just a higher number.
  if (generation == generation_) return;
  forget_typed();
  resolved_.clear();
  generation_ = generation;
}

const std::string& ResolvedDirectories::key_of(const std::string& root,
                                               const std::vector<std::string>& components,
                                               std::size_t count) {
  // Root "/r" with FD, IN and a count of 1 gives "/r", NUL, "\FD". The next call overwrites the
  // returned key.
  key_.assign(root);
  key_ += '\0';
  for (std::size_t i = 0; i < count; ++i) {
    key_ += '\\';
    key_ += components[i];
  }
  return key_;
}

}  // namespace dromlex
