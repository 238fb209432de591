#pragma once
// DOS 8.3 names: validity, the blank-before-dot rule, wildcard matching and
// wildcard renaming over the 11 positions of the name and extension.

#include <string>
#include <string_view>

namespace dromlex {

// True when `name` is a valid 8.3 DOS name: 1-8 name characters, optionally
// "." and 1-3 extension characters, none of them a blank, a control
// character or one of . " / \ [ ] : | < > + = ; , * ?. Case is ignored.
bool is_valid_dos_name(std::string_view name);

// Drops the blanks between a name and its dot ("AB      .TIC" is "AB.TIC")
// and trailing blanks; nothing else changes.
std::string drop_blanks_before_dot(std::string_view name);

// The 11-character form: name blank-padded to 8, extension to 3, upper
// case, "*" filling the rest of its field with "?". "*.b*" -> "????????B??".
std::string to_fcb_form(std::string_view name);

// True when the FCB form `fcb_name` matches the FCB form `fcb_pattern`:
// every position is equal or "?" in the pattern (a "?" matches a blank too).
// Both are 11 characters, as to_fcb_form gives them.
bool matches_fcb_pattern(std::string_view fcb_name, std::string_view fcb_pattern);

// True when the valid DOS name `name` matches the pattern `pattern` ("*",
// "?" as DOS reads them: "*.*" matches every name, "*" only names without
// extension, "NODELIST.*" every extension).
bool matches_dos_pattern(std::string_view name, std::string_view pattern);

// REN's new name: each of the 11 positions is the target's character or,
// for "?", the source's. rename_by_pattern("ABCD1234.TIC", "*.b*") is
// "ABCD1234.BIC"; the result is in upper case, blanks trimmed.
std::string rename_by_pattern(std::string_view name, std::string_view pattern);

// Which of two host spellings `a` and `b` of the DOS name `dos_name` (upper
// case) lookups take: the upper-case spelling, then the lower-case one,
// then the first in byte order. True when it is `a`.
bool preferred_spelling(std::string_view a, std::string_view b, std::string_view dos_name);

// `name` inside the DOS directory `dos_dir` ("C:\FD" or a root "C:\").
std::string dos_join(const std::string& dos_dir, std::string_view name);

// True when `name` holds "*" or "?".
bool has_wildcards(std::string_view name);

}  // namespace dromlex
