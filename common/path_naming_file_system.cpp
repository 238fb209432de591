/*
 * Forwards each operation to the inner file system through naming(), which adds a path to a
 * DosError on its way out and otherwise leaves results alone. The small functions named,
 * named_drive and named_of_two supply that path, and they do their work only once a failure has
 * come. Opened writers are wrapped in NamingWriter, because their writes and close fail after the
 * opening call has returned.
 */
#include "common/path_naming_file_system.h"

#include <utility>

namespace dromlex {

namespace {

// Runs `operation`; a DosError that names no path yet gets the one
// `path_of(failure)` gives, which is asked only then.
template <typename Operation, typename PathOf>
auto naming(Operation operation, PathOf path_of) -> decltype(operation()) {
  try {
    // Returning the call's result also compiles when the operation returns void, so one template
    // serves both kinds.
    return operation();
  } catch (DosError& failure) {
    // A path set by a layer below is kept, since that layer was nearer to the failure.
    if (failure.path().empty()) failure.name_path(path_of(failure));
    // Rethrows the same exception object, caught by reference, so the caller sees the added path
    // and the original type.
    throw;
  }
}

std::string drive_name(char drive) { return std::string(1, drive) + ":"; }

// A writer whose write and close failures name its file. The name is
// made absolute only when a failure comes, against the drives' current
// directories then: a writer of the programs lives within one step, which
// changes no directory while it writes.
class NamingWriter : public FileWriter {
 public:
  // The name is copied because the writer lives longer than the caller's view. The file system is
  // only referenced and must outlive the writer.
  NamingWriter(std::unique_ptr<FileWriter> inner, const PathNamingFileSystem& files, std::string_view name)
      : inner_(std::move(inner)), files_(files), name_(name) {}
  void write(std::string_view bytes) override {
    naming([&] { inner_->write(bytes); }, [&](const DosError&) { return files_.shown_path(name_); });
  }
  void close() override {
    naming([&] { inner_->close(); }, [&](const DosError&) { return files_.shown_path(name_); });
  }

 private:
  std::unique_ptr<FileWriter> inner_;
  const PathNamingFileSystem& files_;
  std::string name_;
};

}  // namespace

std::string PathNamingFileSystem::shown_path(std::string_view name) const {
  try {
    return inner().absolute(name);
  } catch (const DosError&) {
    // This runs while another failure is being handled, so a DosError from absolute() must not
    // escape and take the place of the first one.
    return std::string(name);
  }
}

std::string PathNamingFileSystem::path_of_two(const DosError& failure, std::string_view from,
                                              std::string_view to) const {
  // Held as a string_view so that the comparisons below are on the text, not on pointers.
  const std::string_view description = failure.what();
  // Both conditions are needed. A missing path can also be the target's directory, so the source
  // is named only if it is really absent. Access denied when renaming GONE.TXT onto OLD.TXT names
  // OLD.TXT, even though GONE.TXT does not exist.
  const bool about_from = (description == kFileNotFound || description == kPathNotFound) &&
                          inner().kind(from) == EntryKind::missing;
  return shown_path(about_from ? from : to);
}

// The returned function holds a view, not a copy, so it may be used only while the caller's name
// is alive. As the return type is deduced, these helpers must be defined above their first use.
auto PathNamingFileSystem::named(std::string_view name) const {
  return [this, name](const DosError&) { return shown_path(name); };
}

// Needs no file system, since a drive's name is made from its letter alone.
auto PathNamingFileSystem::named_drive(char drive) {
  return [drive](const DosError&) { return drive_name(drive); };
}

auto PathNamingFileSystem::named_of_two(std::string_view from, std::string_view to) const {
  return [this, from, to](const DosError& failure) { return path_of_two(failure, from, to); };
}

void PathNamingFileSystem::set_current_drive(char drive) {
  naming([&] { inner().set_current_drive(drive); }, named_drive(drive));
}

std::string PathNamingFileSystem::current_directory_on(char drive) const {
  return naming([&] { return inner().current_directory_on(drive); }, named_drive(drive));
}

void PathNamingFileSystem::change_directory(std::string_view dos_path) {
  naming([&] { inner().change_directory(dos_path); }, named(dos_path));
}

std::string PathNamingFileSystem::absolute(std::string_view dos_path) const {
  // Falls back to the name as given instead of calling shown_path, which would only repeat the
  // conversion that has just failed.
  return naming([&] { return inner().absolute(dos_path); },
                [&](const DosError&) { return std::string(dos_path); });
}

std::vector<ListedEntry> PathNamingFileSystem::list(std::string_view dos_pattern) {
  return naming([&] { return inner().list(dos_pattern); }, named(dos_pattern));
}

std::uint64_t PathNamingFileSystem::free_bytes(std::string_view dos_dir) {
  return naming([&] { return inner().free_bytes(dos_dir); }, named(dos_dir));
}

std::uint32_t PathNamingFileSystem::volume_serial(char drive) const {
  return naming([&] { return inner().volume_serial(drive); }, named_drive(drive));
}

std::unique_ptr<FileReader> PathNamingFileSystem::open_for_reading(std::string_view name) {
  return naming([&] { return inner().open_for_reading(name); }, named(name));
}

std::unique_ptr<FileWriter> PathNamingFileSystem::open_for_writing(std::string_view name) {
  // A failure to open is named here; later ones are named by the wrapper, which is made only once
  // the opening has succeeded.
  auto writer = naming([&] { return inner().open_for_writing(name); }, named(name));
  return std::make_unique<NamingWriter>(std::move(writer), *this, name);
}

std::unique_ptr<FileWriter> PathNamingFileSystem::open_for_appending(std::string_view name) {
  auto writer = naming([&] { return inner().open_for_appending(name); }, named(name));
  return std::make_unique<NamingWriter>(std::move(writer), *this, name);
}

std::unique_ptr<FileWriter> PathNamingFileSystem::open_for_replacing(std::string_view name,
                                                                     const EntryStatus* keep) {
  // The status is passed on unchanged, and a null one is left to the inner file system to
  // interpret.
  auto writer = naming([&] { return inner().open_for_replacing(name, keep); }, named(name));
  return std::make_unique<NamingWriter>(std::move(writer), *this, name);
}

// Two names are involved, so the path shown is chosen from the failure itself, as it is for rename
// and replace.
void PathNamingFileSystem::copy_file(std::string_view from, std::string_view to) {
  naming([&] { inner().copy_file(from, to); }, named_of_two(from, to));
}

void PathNamingFileSystem::rename(std::string_view from, std::string_view to) {
  naming([&] { inner().rename(from, to); }, named_of_two(from, to));
}

void PathNamingFileSystem::replace(std::string_view from, std::string_view to) {
  naming([&] { inner().replace(from, to); }, named_of_two(from, to));
}

void PathNamingFileSystem::delete_file(std::string_view name) {
  naming([&] { inner().delete_file(name); }, named(name));
}

void PathNamingFileSystem::make_directory(std::string_view name) {
  naming([&] { inner().make_directory(name); }, named(name));
}

void PathNamingFileSystem::remove_directory(std::string_view name) {
  naming([&] { inner().remove_directory(name); }, named(name));
}

// The argument is a DOS name although the result is a host path, so a failure shows the DOS form
// here and in the functions below.
std::string PathNamingFileSystem::host_directory_path(std::string_view dos_dir) {
  return naming([&] { return inner().host_directory_path(dos_dir); }, named(dos_dir));
}

std::string PathNamingFileSystem::database_host_path(std::string_view name) {
  return naming([&] { return inner().database_host_path(name); }, named(name));
}

std::string PathNamingFileSystem::path_to_read(std::string_view name) {
  return naming([&] { return inner().path_to_read(name); }, named(name));
}

std::string PathNamingFileSystem::path_to_write(std::string_view name) {
  return naming([&] { return inner().path_to_write(name); }, named(name));
}

}  // namespace dromlex
