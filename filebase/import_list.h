#pragma once
// The import list that rafile import reads: one entry a line, the file name,
// one blank, then the description up to the line end. Lines end in CR LF (a
// bare LF is taken as well); the last line may end without a line end, as a
// list written from a File_Id.Diz does. The list ends at its physical end or
// at a Ctrl-Z. Descriptions are kept byte for byte (code page 437), blanks
// at their end included; empty lines are skipped.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dromlex {

struct ImportLine {
  std::string name;         // as written in the list
  std::string description;  // everything after the blank that ends the name
};

// A line that does not start with a valid 8.3 file name.
class ImportListError : public std::runtime_error {
 public:
  explicit ImportListError(const std::string& message) : std::runtime_error(message) {}
};

// The entries of `contents`, in the order of the list. Throws
// ImportListError naming the line (counted from 1) whose name is not a valid
// DOS file name.
std::vector<ImportLine> parse_import_list(std::string_view contents);

}  // namespace dromlex
