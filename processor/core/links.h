#pragma once
// The links file DROMLEX.LNK beside DROMLEX.CFG: the systems this board
// takes TICs from, with the TIC password agreed with each and what their
// TICs may do. Optional; edited by hand. A plain text file, one statement a
// line, keywords without case, ";" or "#" beginning a comment:
//
//   ; address      password  rights
//   Link 2:5020/1  SECRET    Replaces Crc
//   Link 2:5020/7  -
//
// "-" stands for no password (the link's TICs carry no Pw line). The
// rights: Replaces, its TICs may remove the files they replace; Crc, its
// TICs that one of the three producer layouts reads get the Crc and Size
// check too (TICs read by keyword always get it).

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

inline constexpr const char* kLinksFileName = "DROMLEX.LNK";

struct Link {
  std::string address;   // as written in the links file
  std::string password;  // empty: none
  bool may_replace = false;
  bool check_layout_crc = false;
};

// A links file that cannot be used: `line` (counted from 1) and why.
class LinksFileError : public std::runtime_error {
 public:
  LinksFileError(int line, const std::string& why)
      : std::runtime_error("line " + std::to_string(line) + ": " + why), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

struct Links {
  std::vector<Link> links;

  // The link whose address is `from_address` (FidoNet addresses compared
  // without case, without an "@domain" and with ".0" as no point), or
  // nullptr.
  const Link* find(std::string_view from_address) const;
};

// Reads the text of a links file (CR LF or LF lines). Throws LinksFileError
// for a line that is no comment, no blank line and no valid Link statement,
// and for an address given twice.
Links parse_links(std::string_view text);

// `address` as compared: lower case, the "@domain" dropped, a point ".0"
// dropped ("2:5020/1.0@fidonet" is "2:5020/1").
std::string comparable_address(std::string_view address);

// True when `tic_password` (the TIC's Pw, nullopt when it has none) is the
// link's: compared without case; a link without password takes a TIC
// without Pw or with an empty one.
bool password_matches(const Link& link, const std::optional<std::string>& tic_password);

}  // namespace dromlex
