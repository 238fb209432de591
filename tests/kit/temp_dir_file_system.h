/*
 * Carries out the FileSystem calls on the host directory of a TempDir and reports most host
 * failures as DosError. File operations first resolve their name: path_to_read insists on a
 * regular file, while path_to_write only joins the name to the root. Writing goes through the
 * nested Writer, which either writes the file in place or fills a side file and renames it on
 * close(). RefusingFileSystem overrides path_to_write alone, and thereby reaches writers, copies,
 * renames and the database path at once.
 */
#pragma once
// Test support: a FileSystem of bare names inside a temporary directory. Names are
// taken as they are (no drives, no directories, no case folding), which is
// all that tests of the text-file code need. Readers and writers open the
// paths that path_to_read and path_to_write give, so a test may refuse a
// name by overriding those. (A FileSystem without a host:
// common/memory_file_system.h.)

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_error.h"
#include "common/file_system.h"
#include "tests/kit/temp_dir.h"

namespace dromlex {

// The directory calls and status() build their paths from dir_ directly, so an override of
// path_to_read or path_to_write does not affect them.
class TempDirFileSystem : public FileSystem {
 public:
  explicit TempDirFileSystem(const TempDir& dir) : dir_(dir) {}

  char current_drive() const override { return 'C'; }
  void set_current_drive(char drive) override {
    if (drive != 'C' && drive != 'c') throw DosError(kInvalidDrive);
  }
  std::string current_directory() const override { return "C:\\"; }
  bool has_drive(char drive) const override { return drive == 'C' || drive == 'c'; }
  std::string current_directory_on(char drive) const override {
    if (!has_drive(drive)) throw DosError(kInvalidDrive);
    return current_directory();
  }
  void change_directory(std::string_view) override { throw DosError(kPathNotFound); }
  std::string absolute(std::string_view dos_path) const override { return "C:\\" + std::string(dos_path); }

  // symlink_status does not follow links, so a link, like a missing name, leaves the status as it
  // was constructed.
  EntryStatus status(std::string_view name) override {
    std::error_code ec;
    auto kind = std::filesystem::symlink_status(dir_.file(name), ec).type();
    EntryStatus status;
    if (kind == std::filesystem::file_type::regular) {
      status.kind = EntryKind::file;
      status.size = std::filesystem::file_size(dir_.file(name), ec);
    } else if (kind == std::filesystem::file_type::directory) {
      status.kind = EntryKind::directory;
    }
    return status;
  }
  // The argument is ignored: the whole root is listed, in the order the host gives, with 0 in the
  // last two fields of each entry.
  std::vector<ListedEntry> list(std::string_view) override {
    std::vector<ListedEntry> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      entries.push_back({entry.path().filename().string(), entry.is_directory(), 0, 0});
    }
    return entries;
  }

  std::uint64_t free_bytes(std::string_view) override { return 0; }
  std::uint32_t volume_serial(char) const override { return 0; }

  // A missing name already throws kFileNotFound in path_to_read; kAccessDenied is for a file that
  // is there but does not open. The content is read at once, so later changes to the file do not
  // reach the reader.
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override {
    std::ifstream in(path_to_read(name), std::ios::binary);
    if (!in) throw DosError(kAccessDenied);
    return std::make_unique<StringFileReader>(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override {
    return std::make_unique<Writer>(path_to_write(name), std::ios::trunc, "");
  }
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override {
    return std::make_unique<Writer>(path_to_write(name), std::ios::app, "");
  }
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* = nullptr) override {
    // The name is resolved before the suffix is added, so refusing A.TXT also stops its
    // replacement. The bytes go to A.TXT.new~ until close().
    std::string target = path_to_write(name);
    return std::make_unique<Writer>(target + ".new~", std::ios::trunc, target);
  }

  void copy_file(std::string_view from, std::string_view to) override {
    std::error_code ec;
    std::filesystem::copy_file(path_to_read(from), path_to_write(to),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) throw DosError(kAccessDenied);
  }
  bool link_file(std::string_view, std::string_view) override { return false; }
  bool may_be_written(std::string_view) override { return false; }
  void sync_files(const std::vector<std::string>& names) override {
    // Nothing is flushed; the call only checks the names and throws kFileNotFound at the first
    // that is not a regular file.
    for (const std::string& name : names) path_to_read(name);
  }
  void rename(std::string_view from, std::string_view to) override {
    // The host's rename would silently overwrite an existing file, so the check is made here;
    // replace() is the call that may overwrite.
    if (std::filesystem::exists(dir_.file(to))) throw DosError(kAccessDenied);
    replace(from, to);
  }
  void replace(std::string_view from, std::string_view to) override {
    std::error_code ec;
    std::filesystem::rename(path_to_read(from), path_to_write(to), ec);
    if (ec) throw DosError(kAccessDenied);
  }
  void delete_file(std::string_view name) override {
    if (unlink(path_to_read(name).c_str()) != 0) throw DosError(kAccessDenied);
  }
  void make_directory(std::string_view name) override {
    // create_directory returns false for a directory that already exists, which counts as a
    // failure here.
    if (!std::filesystem::create_directory(dir_.file(name))) throw DosError(kAccessDenied);
  }
  void remove_directory(std::string_view name) override {
    std::error_code ec;
    // Checked first because remove() would delete a plain file too. A directory that is not empty
    // makes remove() fail, which gives kAccessDenied.
    if (!std::filesystem::is_directory(dir_.file(name))) throw DosError(kPathNotFound);
    if (!std::filesystem::remove(dir_.file(name), ec)) throw DosError(kAccessDenied);
  }
  void remove_hidden_entries(std::string_view) override {}
  // No marks here: a directory of the name is taken as it is.
  ScratchClaim claim_scratch_directory(std::string_view name) override {
    std::error_code ec;
    // A regular file blocks the claim, an existing directory is reused with its content, and
    // otherwise the directory is made.
    if (std::filesystem::is_regular_file(dir_.file(name), ec)) return ScratchClaim::file_in_the_way;
    if (!std::filesystem::is_directory(dir_.file(name), ec)) make_directory(name);
    return ScratchClaim::ready;
  }
  bool is_scratch_directory(std::string_view name) override {
    std::error_code ec;
    return std::filesystem::is_directory(dir_.file(name), ec);
  }

  std::string host_current_directory() const override { return dir_.path(); }
  std::string host_directory_path(std::string_view) override { return dir_.path(); }
  std::optional<std::string> dos_path_of_host(const std::string&) const override { return std::nullopt; }
  std::string database_host_path(std::string_view name) override { return path_to_write(name); }
  std::string path_to_read(std::string_view name) override {
    std::error_code ec;
    std::string path = dir_.file(name);
    if (!std::filesystem::is_regular_file(path, ec)) throw DosError(kFileNotFound);
    return path;
  }
  std::string path_to_write(std::string_view name) override { return dir_.file(name); }

 private:

  // Writes to `path`; with a `target`, close() renames the file to it and
  // dropping the writer unclosed removes it.
  class Writer : public FileWriter {
   public:
    Writer(std::string path, std::ios::openmode mode, std::string target)
        : path_(std::move(path)), target_(std::move(target)),
          out_(path_, std::ios::binary | std::ios::out | mode) {
      // If the file exists after the failed open, it could not be opened for writing; if not, it
      // could not be created.
      if (!out_) throw DosError(std::filesystem::exists(path_) ? kAccessDenied : kPathNotFound);
    }
    ~Writer() override {
      // A stream still open means close() was never called: the side file goes and the target
      // keeps its old content.
      if (!target_.empty() && out_.is_open()) {
        out_.close();
        std::filesystem::remove(path_);
      }
    }
    void write(std::string_view bytes) override {
      if (!out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw DosError(kDiskFull);
      }
    }
    void close() override {
      if (!out_.is_open()) return;
      out_.close();
      // The stream buffers, so a full disk may show only when closing flushes the last bytes. The
      // check stands before the rename so that an incomplete file does not replace the target.
      if (out_.fail()) throw DosError(kDiskFull);
      if (!target_.empty()) std::filesystem::rename(path_, target_);
    }

   private:
    // Must be declared before out_: members are initialised in this order, and out_ opens path_.
    std::string path_;
    std::string target_;
    std::ofstream out_;
  };

  // Held by reference, so the TempDir must outlive this object.
  const TempDir& dir_;
};

// A TempDirFileSystem that refuses to create or empty one chosen file (any
// other name works as usual): a full disk or a read-only file, for tests of
// what a failed write leaves behind.
class RefusingFileSystem : public TempDirFileSystem {
 public:
  RefusingFileSystem(const TempDir& dir, std::string refused = "", const char* failure = kDiskFull)
      : TempDirFileSystem(dir), refused_(std::move(refused)), failure_(failure) {}
  // From now on, writing `name` fails with `failure` (an empty name: none).
  void refuse(std::string name, const char* failure = kDiskFull) {
    refused_ = std::move(name);
    failure_ = failure;
  }
  std::string path_to_write(std::string_view name) override {
    // The comparison is exact: with A.TXT refused, a.txt still works.
    if (!refused_.empty() && name == refused_) throw DosError(failure_);
    return TempDirFileSystem::path_to_write(name);
  }

 private:
  std::string refused_;
  // Only the pointer is kept, so the text must live as long as it may be thrown.
  const char* failure_;
};

}  // namespace dromlex
