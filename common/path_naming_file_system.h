#pragma once
// A layer over the seam that names, in every DosError it lets through, the
// DOS path the failed operation was about, so that what a program shows on
// its screen or standard error says which file or directory ("Access
// denied - L:\DROMLEX.LOG", not "Access denied"). The description, what()
// and so every log line and every comparison of it, stays as it is. The
// programs put it over their whole seam.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/dos_error.h"
#include "common/file_system_wrapper.h"

namespace dromlex {

class PathNamingFileSystem : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;

  void set_current_drive(char drive) override;
  std::string current_directory_on(char drive) const override;
  void change_directory(std::string_view dos_path) override;
  std::string absolute(std::string_view dos_path) const override;

  std::vector<ListedEntry> list(std::string_view dos_pattern) override;
  std::uint64_t free_bytes(std::string_view dos_dir) override;
  std::uint32_t volume_serial(char drive) const override;

  // Writers name their file in the failures of their writes and close too.
  std::unique_ptr<FileReader> open_for_reading(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_writing(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_appending(std::string_view name) override;
  std::unique_ptr<FileWriter> open_for_replacing(std::string_view name,
                                                 const EntryStatus* keep = nullptr) override;
  void copy_file(std::string_view from, std::string_view to) override;

  void rename(std::string_view from, std::string_view to) override;
  void replace(std::string_view from, std::string_view to) override;
  void delete_file(std::string_view name) override;
  void make_directory(std::string_view name) override;
  void remove_directory(std::string_view name) override;

  std::string host_directory_path(std::string_view dos_dir) override;
  std::string database_host_path(std::string_view name) override;
  std::string path_to_read(std::string_view name) override;
  std::string path_to_write(std::string_view name) override;

  // `name` as a failure names it: its absolute DOS path, or as given when
  // it has none (a drive that is not there).
  std::string shown_path(std::string_view name) const;

 private:
  // Of an operation from `from` to `to`: `from` when the failure is about
  // it (it is not there, or its directory), else `to`.
  std::string path_of_two(const DosError& failure, std::string_view from, std::string_view to) const;
  // What names the failure of an operation on `name`, on `drive`, from
  // `from` to `to`: called only when there is one.
  auto named(std::string_view name) const;
  static auto named_drive(char drive);
  auto named_of_two(std::string_view from, std::string_view to) const;
};

}  // namespace dromlex
