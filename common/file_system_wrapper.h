/*
 * Each override hands its arguments unchanged to the one wrapped seam and returns its result, and
 * a DosError from there passes through uncaught. The wrapper keeps no state but that reference, so
 * drives, directories and files are those of the wrapped seam, and several wrappers can be
 * stacked. is_file() and is_directory() are not virtual: they come from FileSystem and reach the
 * wrapped seam by way of kind().
 */
#pragma once
// A FileSystem that passes every operation to another one: the base of the
// seams that change only some operations (a test double that fails chosen
// ones, the layer that keeps files of one step in memory). A subclass
// overrides what it changes and calls the wrapped seam for the rest.

#include "common/file_system.h"

namespace dromlex {

class FileSystemWrapper : public FileSystem {
 public:
  // `inner` must outlive this.
  explicit FileSystemWrapper(FileSystem& inner) : inner_(inner) {}

  // Const covers only the wrapper: the reference it returns still allows changes to the wrapped
  // seam.
  FileSystem& inner() const { return inner_; }

  char current_drive() const override { return inner_.current_drive(); }
  void set_current_drive(char drive) override { inner_.set_current_drive(drive); }
  std::string current_directory() const override { return inner_.current_directory(); }
  bool has_drive(char drive) const override { return inner_.has_drive(drive); }
  std::string current_directory_on(char drive) const override {
    return inner_.current_directory_on(drive);
  }
  void change_directory(std::string_view dos_path) override { inner_.change_directory(dos_path); }
  std::string absolute(std::string_view dos_path) const override { return inner_.absolute(dos_path); }

  EntryStatus status(std::string_view name) override { return inner_.status(name); }
  // Forwarded by itself, since the inherited default would call status() and lose a cheaper kind()
  // of the wrapped seam. A subclass that changes what status() reports must therefore override
  // this too, or is_file() and is_directory() will disagree with it.
  EntryKind kind(std::string_view name) override { return inner_.kind(name); }
  std::vector<ListedEntry> list(std::string_view dos_pattern) override {
    return inner_.list(dos_pattern);
  }
  std::uint64_t free_bytes(std::string_view dos_dir) override { return inner_.free_bytes(dos_dir); }
  std::uint32_t volume_serial(char drive) const override { return inner_.volume_serial(drive); }

  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override {
    return inner_.open_for_reading(name);
  }
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override {
    return inner_.open_for_writing(name);
  }
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override {
    return inner_.open_for_appending(name);
  }
  // A default argument is taken from the static type of the call, so it is repeated here for
  // callers that hold a FileSystemWrapper.
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* keep = nullptr) override {
    return inner_.open_for_replacing(name, keep);
  }
  // The whole copy runs in the wrapped seam, so a subclass's open_for_reading() or
  // open_for_replacing() is not asked. One that changes those must consider this and link_file()
  // as well.
  void copy_file(std::string_view from, std::string_view to) override { inner_.copy_file(from, to); }
  bool link_file(std::string_view from, std::string_view to) override {
    return inner_.link_file(from, to);
  }

  bool may_be_written(std::string_view name) override { return inner_.may_be_written(name); }
  void sync_files(const std::vector<std::string>& names) override { inner_.sync_files(names); }

  void rename(std::string_view from, std::string_view to) override { inner_.rename(from, to); }
  void replace(std::string_view from, std::string_view to) override { inner_.replace(from, to); }
  void delete_file(std::string_view name) override { inner_.delete_file(name); }
  void make_directory(std::string_view name) override { inner_.make_directory(name); }
  void remove_directory(std::string_view name) override { inner_.remove_directory(name); }
  void remove_hidden_entries(std::string_view dos_dir) override {
    inner_.remove_hidden_entries(dos_dir);
  }
  ScratchClaim claim_scratch_directory(std::string_view name) override {
    return inner_.claim_scratch_directory(name);
  }
  bool is_scratch_directory(std::string_view name) override { return inner_.is_scratch_directory(name); }

  // The inherited version does nothing, so without this override a flush would stop here and never
  // reach a wrapped layer that holds files back.
  void flush_for_host_program() override { inner_.flush_for_host_program(); }
  std::string host_current_directory() const override { return inner_.host_current_directory(); }
  std::string host_directory_path(std::string_view dos_dir) override {
    return inner_.host_directory_path(dos_dir);
  }
  std::optional<std::string> dos_path_of_host(const std::string& host_path) const override {
    return inner_.dos_path_of_host(host_path);
  }
  std::string database_host_path(std::string_view name) override {
    return inner_.database_host_path(name);
  }
  // The host opens the returned path itself, past any reader or writer a subclass supplies.
  std::string path_to_read(std::string_view name) override { return inner_.path_to_read(name); }
  std::string path_to_write(std::string_view name) override { return inner_.path_to_write(name); }

 private:
  FileSystem& inner_;
};

}  // namespace dromlex
