#pragma once
// Test support: a FileSystem that passes every operation to a real one but
// fails the chosen ones with a chosen DOS failure, as a full disk, a refusing
// host or a vanished directory would. Writers obtained through it fail their
// writes or their close when told to (the disk filling up in the middle of a
// copy).
//
//   FaultyFileSystem faulty(real);
//   faulty.fail(Fault().of(FileOperation::write).named("C:\\FILES\\GAMES\\HUGE.ZIP"));
//   faulty.fail(Fault().named("QUIET.CAP").with(kAccessDenied));
//   faulty.fail(Fault().after(4).times(1));  // the fifth operation of any kind
//   faulty.fail(Fault().of(FileOperation::write).within("C:\\IN"));  // its disk is full
//   faulty.fail(Fault().after(99).kills());  // the process dies at the 100th
//   faulty.fail(Fault().of(FileOperation::may_be_written).named("X.ZIP"));  // a writer has it

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dos_error.h"
#include "common/file_system_wrapper.h"
#include "common/text_case.h"

namespace dromlex {

enum class FileOperation {
  status, list, open_for_reading, open_for_writing, open_for_appending, open_for_replacing,
  write, close, copy, link, rename, replace, delete_file, make_directory, remove_directory,
  change_directory, database, host_path, may_be_written, sync,
  free_space,  // free_bytes: a fault makes the disk look full (0 bytes free)
};

struct Fault {
  // The kind of operation that fails; any kind when not given.
  std::optional<FileOperation> operation;
  // The name it fails for, without case: a bare name ("HUGE.ZIP") matches
  // that last component in any directory, anything else the absolute path
  // ("C:\FILES\GAMES\HUGE.ZIP", made absolute when the fault is set). For
  // rename and replace either name matches. Empty: any name.
  std::string name;
  // How many matching operations pass before the first one fails (so
  // after(4) fails the fifth operation of all).
  int skip = 0;
  // How many matching operations fail from then on; -1: all of them.
  int count = -1;
  // The directory whose entries it fails for, without case (made absolute
  // when the fault is set); any directory when empty. For rename and
  // replace either name matches.
  std::string directory;
  // The DOS failure they get.
  std::string failure = kDiskFull;
  // Instead of failing, the process is killed (SIGKILL) as the operation
  // begins: the test's stand-in for a power cut at that point.
  bool kill = false;

  Fault& of(FileOperation kind) { return operation = kind, *this; }
  Fault& named(std::string dos_name) { return name = std::move(dos_name), *this; }
  Fault& after(int passing) { return skip = passing, *this; }
  Fault& times(int failing) { return count = failing, *this; }
  Fault& with(std::string dos_failure) { return failure = std::move(dos_failure), *this; }
  Fault& within(std::string dos_dir) { return directory = std::move(dos_dir), *this; }
  Fault& kills() { return kill = true, *this; }
};

class FaultyFileSystem : public FileSystemWrapper {
 public:
  explicit FaultyFileSystem(FileSystem& real) : FileSystemWrapper(real) {}

  void fail(Fault fault) {
    if (!is_bare_name(fault.name) && !fault.name.empty()) fault.name = absolute(fault.name);
    if (!fault.directory.empty()) fault.directory = absolute(fault.directory);
    faults_.push_back(std::move(fault));
  }
  void clear() { faults_.clear(); }
  // How many operations have failed through the faults so far.
  int failed() const { return failed_; }
  // How many operations have been asked for so far, failed or not.
  int operations() const { return operations_; }

  void change_directory(std::string_view dos_path) override {
    check(FileOperation::change_directory, dos_path);
    FileSystemWrapper::change_directory(dos_path);
  }

  // status and kind never throw: a fault on them makes the entry look missing.
  EntryStatus status(std::string_view name) override {
    return passes(FileOperation::status, name) ? FileSystemWrapper::status(name) : EntryStatus{};
  }
  EntryKind kind(std::string_view name) override {
    return passes(FileOperation::status, name) ? FileSystemWrapper::kind(name) : EntryKind::missing;
  }
  std::vector<ListedEntry> list(std::string_view dos_pattern) override {
    check(FileOperation::list, dos_pattern);
    return FileSystemWrapper::list(dos_pattern);
  }

  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override {
    check(FileOperation::open_for_reading, name);
    return FileSystemWrapper::open_for_reading(name);
  }
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override {
    check(FileOperation::open_for_writing, name);
    return watched(FileSystemWrapper::open_for_writing(name), name);
  }
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override {
    check(FileOperation::open_for_appending, name);
    return watched(FileSystemWrapper::open_for_appending(name), name);
  }
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* keep = nullptr) override {
    check(FileOperation::open_for_replacing, name);
    return watched(FileSystemWrapper::open_for_replacing(name, keep), name);
  }

  // A copy fails through its own faults and through those on writing `to`.
  void copy_file(std::string_view from, std::string_view to) override {
    check(FileOperation::copy, from, to);
    check(FileOperation::write, to);
    FileSystemWrapper::copy_file(from, to);
  }
  // A fault on linking makes the host refuse the link.
  bool link_file(std::string_view from, std::string_view to) override {
    return passes(FileOperation::link, from, to) && FileSystemWrapper::link_file(from, to);
  }
  // A fault on may_be_written makes the file look open for writing.
  bool may_be_written(std::string_view name) override {
    try {
      check(FileOperation::may_be_written, name);
    } catch (const DosError&) {
      return true;
    }
    return FileSystemWrapper::may_be_written(name);
  }
  // A fault on sync fails the whole batch when it matches one of its names.
  void sync_files(const std::vector<std::string>& names) override {
    for (const std::string& name : names) check(FileOperation::sync, name);
    FileSystemWrapper::sync_files(names);
  }
  void rename(std::string_view from, std::string_view to) override {
    check(FileOperation::rename, from, to);
    FileSystemWrapper::rename(from, to);
  }
  void replace(std::string_view from, std::string_view to) override {
    check(FileOperation::replace, from, to);
    FileSystemWrapper::replace(from, to);
  }
  void delete_file(std::string_view name) override {
    check(FileOperation::delete_file, name);
    FileSystemWrapper::delete_file(name);
  }
  void make_directory(std::string_view name) override {
    check(FileOperation::make_directory, name);
    FileSystemWrapper::make_directory(name);
  }
  void remove_directory(std::string_view name) override {
    check(FileOperation::remove_directory, name);
    FileSystemWrapper::remove_directory(name);
  }
  // A scratch directory that must be made fails as making a directory does.
  ScratchClaim claim_scratch_directory(std::string_view name) override {
    if (FileSystemWrapper::kind(name) == EntryKind::missing) check(FileOperation::make_directory, name);
    return FileSystemWrapper::claim_scratch_directory(name);
  }
  // The directory is the place a fault on it names: within("C:\ND") fails
  // free_bytes("C:\ND").
  std::uint64_t free_bytes(std::string_view dos_dir) override {
    const std::string place = absolute_or_given(dos_dir) + "\\*";
    return passes(FileOperation::free_space, place) ? FileSystemWrapper::free_bytes(dos_dir) : 0;
  }

  std::string host_directory_path(std::string_view dos_dir) override {
    check(FileOperation::host_path, dos_dir);
    return FileSystemWrapper::host_directory_path(dos_dir);
  }
  std::string database_host_path(std::string_view name) override {
    check(FileOperation::database, name);
    return FileSystemWrapper::database_host_path(name);
  }
  std::string path_to_read(std::string_view name) override {
    check(FileOperation::host_path, name);
    return FileSystemWrapper::path_to_read(name);
  }
  std::string path_to_write(std::string_view name) override {
    check(FileOperation::host_path, name);
    return FileSystemWrapper::path_to_write(name);
  }

 private:
  // Passes writes and the close to the real writer unless a fault says
  // otherwise.
  class Writer : public FileWriter {
   public:
    Writer(FaultyFileSystem& owner, std::unique_ptr<FileWriter> real, std::string name)
        : owner_(owner), real_(std::move(real)), name_(std::move(name)) {}
    void write(std::string_view bytes) override {
      owner_.check(FileOperation::write, name_);
      real_->write(bytes);
    }
    void close() override {
      owner_.check(FileOperation::close, name_);
      real_->close();
    }

   private:
    FaultyFileSystem& owner_;
    std::unique_ptr<FileWriter> real_;
    std::string name_;
  };

  static bool is_bare_name(std::string_view name) {
    return name.find_first_of(":\\/") == std::string_view::npos && name != "." && name != "..";
  }

  std::unique_ptr<FileWriter> watched(std::unique_ptr<FileWriter> real, std::string_view name) {
    return std::make_unique<Writer>(*this, std::move(real), absolute_or_given(name));
  }

  std::string absolute_or_given(std::string_view name) const {
    try {
      return absolute(name);
    } catch (const DosError&) {
      return std::string(name);
    }
  }

  bool matches(const Fault& fault, FileOperation operation, std::string_view name) const {
    if (fault.operation && *fault.operation != operation) return false;
    std::string path = to_upper_ascii(absolute_or_given(name));
    if (!fault.directory.empty()) {
      std::size_t slash = path.find_last_of('\\');
      std::string dir = path.substr(0, slash == std::string::npos ? 0 : slash);
      if (dir.size() == 2) dir += '\\';  // "C:\FILE" lies in the root "C:\"
      if (dir != to_upper_ascii(fault.directory)) return false;
    }
    if (fault.name.empty()) return true;
    if (!is_bare_name(fault.name)) return path == to_upper_ascii(fault.name);
    std::size_t slash = path.find_last_of(":\\/");
    return path.substr(slash == std::string::npos ? 0 : slash + 1) == to_upper_ascii(fault.name);
  }

  // False where check would throw.
  bool passes(FileOperation operation, std::string_view name, std::string_view other = {}) {
    try {
      check(operation, name, other);
      return true;
    } catch (const DosError&) {
      return false;
    }
  }

  // Throws the failure of the first fault whose turn it is.
  void check(FileOperation operation, std::string_view name, std::string_view other = {}) {
    ++operations_;
    for (Fault& fault : faults_) {
      if (!matches(fault, operation, name) && (other.empty() || !matches(fault, operation, other))) {
        continue;
      }
      if (fault.skip > 0) {
        --fault.skip;
        continue;
      }
      if (fault.count == 0) continue;
      if (fault.count > 0) --fault.count;
      ++failed_;
      if (fault.kill) std::raise(SIGKILL);
      throw DosError(fault.failure);
    }
  }

  std::vector<Fault> faults_;
  int failed_ = 0;
  int operations_ = 0;
};

}  // namespace dromlex
