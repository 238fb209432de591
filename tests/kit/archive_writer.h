#pragma once
// Archives whose members are chosen freely, written byte by byte: stored
// (uncompressed) ZIP, LZH and ARC archives with members of any name and
// kind, so that the unpacking tests can feed the real unpackers the hostile
// archives that the real archivers refuse to build. Every member is dated
// 2020-01-01 01:02:00. Any archive a real archiver can make comes from it
// (test_archives.h): zip, arj and arc refuse hostile names, and zip and
// jlha (LZH) store what a link points to, never the link itself, so the
// writer is for links and hostile ZIP and ARC names; jlha writes hostile
// LZH names as given.

#include <cstdint>
#include <string>
#include <vector>

namespace dromlex::testing {

// One member of an archive: a regular file with `contents` or, when
// `link_target` is set, a symbolic link to it. The name is written as
// given ("../X", "a/b", "C:\\X").
struct Member {
  std::string name;
  std::string contents;
  std::string link_target;
};

// A ZIP archive made on Unix, so that a link member's mode makes it a
// symbolic link.
std::string stored_zip(const std::vector<Member>& members);

// A ZIP archive of the stored `members`, then the deflated member `name`
// of `mebibytes` MiB of zeros (at most 4095): a bomb of a few KB per GiB,
// written in moments.
std::string zip_of_zeros(const std::vector<Member>& members, const std::string& name, std::uint32_t mebibytes);

// An LZH archive of level-0 headers (-lh0-); a link is the directory entry
// "name|target" (-lhd-). For archives with links, which jlha cannot make.
std::string stored_lzh(const std::vector<Member>& members);

// An ARC archive; names are cut to 12 characters. ARC has no links:
// throws std::invalid_argument for a link member.
std::string stored_arc(const std::vector<Member>& members);

enum class StoredFormat { zip, lzh, arc };

// Writes the archive of `format` to the host path `path`; throws
// std::runtime_error when it cannot.
void write_stored_archive(StoredFormat format, const std::string& path, const std::vector<Member>& members);

}  // namespace dromlex::testing
