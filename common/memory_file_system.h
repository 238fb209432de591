/*
 * Stores each file as its bytes and an inode number in one map, keyed by the normalised name that
 * key() makes. Lookups, openings and moves all go through that key, so a name that key() rejects
 * fails with the same error in each of them. Readers get their own copy of the bytes, while
 * writers keep a reference to the file system and change its map, so a writer must not outlive it.
 * Directory changes are refused, and questions about the host have no answer here.
 */
#pragma once
// Test support: a FileSystem held in memory, one drive C: with one
// directory, its root. Names are taken without case ("C:\NAME", "\NAME" and
// "NAME" are one file); a name in any other directory is on a path that
// does not exist. Enough for the code that reads and writes files by name
// without a host.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dos_error.h"
#include "common/file_system.h"
#include "common/text_case.h"

namespace dromlex {

class MemoryFileSystem : public FileSystem {
 public:
  // Creates the file or overwrites its bytes. An existing entry keeps its inode, since only the
  // bytes are assigned.
  void put(std::string_view name, std::string bytes) { files_[key(name)].bytes = std::move(bytes); }
  // The bytes of `name`, or nullopt when there is no such file.
  std::optional<std::string> contents(std::string_view name) const {
    auto found = files_.find(key(name));
    if (found == files_.end()) return std::nullopt;
    return found->second.bytes;
  }

  char current_drive() const override { return 'C'; }
  void set_current_drive(char drive) override {
    // Accepts either case of the one drive and changes nothing, as there is no other drive to move
    // to.
    if (to_upper_ascii(std::string(1, drive)) != "C") throw DosError(kInvalidDrive);
  }
  std::string current_directory() const override { return "C:\\"; }
  bool has_drive(char drive) const override { return drive == 'C' || drive == 'c'; }
  std::string current_directory_on(char drive) const override {
    if (!has_drive(drive)) throw DosError(kInvalidDrive);
    return current_directory();
  }
  void change_directory(std::string_view dos_path) override {
    // These spellings of the root are the accepted ones; the current directory stays the same, so
    // there is nothing to store.
    if (dos_path != "\\" && dos_path != "C:\\" && dos_path != ".") throw DosError(kPathNotFound);
  }
  // Works from the name alone, so the file need not exist: "name.txt" gives "C:\NAME.TXT". A name
  // in another directory throws from key().
  std::string absolute(std::string_view dos_path) const override { return "C:\\" + key(dos_path); }

  EntryStatus status(std::string_view name) override {
    auto found = files_.find(key(name));
    // A missing file is not an error here; the caller gets a default EntryStatus.
    if (found == files_.end()) return {};
    EntryStatus status;
    status.kind = EntryKind::file;
    status.size = found->second.bytes.size();
    status.identity.inode = found->second.inode;
    return status;
  }
  // The pattern is ignored and every file is listed, in the map's order, which is by upper-case
  // name.
  std::vector<ListedEntry> list(std::string_view) override {
    std::vector<ListedEntry> entries;
    for (const auto& [name, file] : files_) entries.push_back({name, false, file.bytes.size(), 0});
    return entries;
  }

  std::uint64_t free_bytes(std::string_view) override { return 0; }
  std::uint32_t volume_serial(char) const override { return 0; }

  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override {
    std::optional<std::string> bytes = contents(name);
    if (!bytes) throw DosError(kFileNotFound);
    // The reader owns a copy, so later writes to the file or its deletion do not change what it
    // reads.
    return std::make_unique<StringFileReader>(std::move(*bytes));
  }
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override {
    // The file is emptied, or created, at opening, before the first write. An existing file keeps
    // its inode.
    put(name, "");
    return std::make_unique<Writer>(*this, key(name), false);
  }
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override {
    // Indexing the map creates an empty file when there is none and leaves the bytes of an
    // existing one alone.
    files_[key(name)];
    return std::make_unique<Writer>(*this, key(name), false);
  }
  // Nothing in the map changes until close, so a writer dropped without closing leaves the old
  // file as it was. The name is still checked at opening, because key() runs here. The status
  // argument is not used.
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* = nullptr) override {
    return std::make_unique<Writer>(*this, key(name), true);
  }

  void copy_file(std::string_view from, std::string_view to) override {
    std::optional<std::string> bytes = contents(from);
    if (!bytes) throw DosError(kFileNotFound);
    // A target that exists keeps its own inode, because a copy passes on only the bytes.
    put(to, std::move(*bytes));
  }
  bool link_file(std::string_view, std::string_view) override { return false; }
  // No other process reaches memory, and memory has no disk.
  bool may_be_written(std::string_view) override { return false; }
  void sync_files(const std::vector<std::string>& names) override {
    for (const std::string& name : names) {
      // There is nothing to flush, so the call only checks that each file exists and throws at the
      // first one missing.
      if (!contents(name)) throw DosError(kFileNotFound);
    }
  }
  void rename(std::string_view from, std::string_view to) override {
    // The target is checked before the source, so renaming a missing file onto an existing one
    // gives access denied, not file not found.
    if (files_.count(key(to))) throw DosError(kAccessDenied);
    replace(from, to);
  }
  void replace(std::string_view from, std::string_view to) override {
    auto found = files_.find(key(from));
    if (found == files_.end()) throw DosError(kFileNotFound);
    // The entry is taken out before the target is assigned, so replacing a file by itself keeps
    // its contents. The whole File moves, and its inode goes with it to the new name.
    File file = std::move(found->second);
    files_.erase(found);
    files_[key(to)] = std::move(file);
  }
  void delete_file(std::string_view name) override {
    if (files_.erase(key(name)) == 0) throw DosError(kFileNotFound);
  }
  void make_directory(std::string_view) override { throw DosError(kAccessDenied); }
  void remove_directory(std::string_view) override { throw DosError(kPathNotFound); }
  void remove_hidden_entries(std::string_view) override {}
  ScratchClaim claim_scratch_directory(std::string_view) override { throw DosError(kAccessDenied); }
  bool is_scratch_directory(std::string_view) override { return false; }

  std::string host_current_directory() const override { throw DosError(kPathNotFound); }
  std::string host_directory_path(std::string_view) override { throw DosError(kPathNotFound); }
  std::optional<std::string> dos_path_of_host(const std::string&) const override { return std::nullopt; }
  std::string database_host_path(std::string_view) override { throw DosError(kPathNotFound); }
  std::string path_to_read(std::string_view) override { throw DosError(kPathNotFound); }
  std::string path_to_write(std::string_view) override { throw DosError(kPathNotFound); }

 private:
  struct File {
    std::string bytes;
    // Runs for each newly built File, while a moved one carries its number along. The counter is
    // shared by all instances, so files in two file systems do not get the same number, and it
    // starts at 1.
    std::uint64_t inode = next_inode();
  };
  static std::uint64_t next_inode() {
    static std::uint64_t count = 0;
    return ++count;
  }

  // Appends to the file as it writes, or with `replacing` puts all its
  // bytes in place at close.
  class Writer : public FileWriter {
   public:
    // Takes a name that key() has already normalised, since it indexes the map directly.
    Writer(MemoryFileSystem& fs, std::string name, bool replacing)
        : fs_(fs), name_(std::move(name)), replacing_(replacing) {}
    void write(std::string_view bytes) override {
      if (closed_) throw DosError(kAccessDenied);
      if (replacing_) {
        pending_.append(bytes);
      } else {
        // The file is looked up again on each write instead of keeping a pointer into the map. If
        // it was deleted in between, the write starts a new file under that name.
        fs_.files_[name_].bytes.append(bytes);
      }
    }
    void close() override {
      // A second close does nothing, so replaced contents are put in place once.
      if (closed_) return;
      closed_ = true;
      // Builds a new File, so the replaced file gets a new inode, unlike one opened by
      // open_for_writing.
      if (replacing_) fs_.files_[name_] = File{std::move(pending_)};
    }

   private:
    MemoryFileSystem& fs_;
    std::string name_;
    bool replacing_;
    bool closed_ = false;
    std::string pending_;
  };

  // The file's name without drive and root, upper case. Throws
  // DosError(kPathNotFound) for a name in another directory.
  std::string key(std::string_view name) const {
    // The drive goes first, so that the root's separator is then in front: "c:\name" becomes
    // "\name", then "name", then "NAME". A separator still left, as in "C:\UTIL\A", means another
    // directory.
    if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
    if (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.remove_prefix(1);
    if (name.find_first_of("\\/") != std::string_view::npos) throw DosError(kPathNotFound);
    return to_upper_ascii(name);
  }

  // The keys are results of key(); indexing with a raw name would make a second entry for the same
  // file.
  std::map<std::string, File> files_;
};

}  // namespace dromlex
