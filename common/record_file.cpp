#include "common/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <utility>

#include "common/dos_error.h"

namespace dromlex {
namespace {

off_t offset_of(int number) {
  if (number < 1) throw std::out_of_range("record numbers start at 1");
  return static_cast<off_t>(number - 1) * static_cast<off_t>(RecordFile::kRecordSize);
}

}  // namespace

RecordFile RecordFile::open(FileSystem& fs, std::string_view name) {
  const std::string path = fs.path_to_write(name);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw DosError(errno == ENOENT ? kPathNotFound : describe_errno(errno));
  return RecordFile(fd);
}

RecordFile::RecordFile(RecordFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

RecordFile::~RecordFile() { close(); }

void RecordFile::write(int number, std::string_view text) {
  if (fd_ < 0) throw std::logic_error("RecordFile used after close");
  text = text.substr(0, kMaxText);
  std::array<char, kRecordSize> record{};
  record[0] = static_cast<char>(text.size() & 0xFF);
  record[1] = static_cast<char>(text.size() >> 8);
  std::copy(text.begin(), text.end(), record.begin() + 2);
  std::size_t done = 0;
  while (done < record.size()) {
    ssize_t n = ::pwrite(fd_, record.data() + done, record.size() - done,
                         offset_of(number) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw DosError(n == 0 ? kDiskFull : describe_errno(errno));
    done += static_cast<std::size_t>(n);
  }
}

std::string RecordFile::read(int number) const {
  if (fd_ < 0) throw std::logic_error("RecordFile used after close");
  std::array<unsigned char, kRecordSize> record{};
  std::size_t got = 0;
  while (got < record.size()) {
    ssize_t n = ::pread(fd_, record.data() + got, record.size() - got,
                        offset_of(number) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DosError(describe_errno(errno));
    if (n == 0) break;  // past the end: the rest reads as zero
    got += static_cast<std::size_t>(n);
  }
  std::size_t length = std::min<std::size_t>(record[0] | (record[1] << 8), kMaxText);
  return std::string(reinterpret_cast<const char*>(record.data()) + 2, length);
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace dromlex
