/*
 * Brings 8.3 names and patterns into one fixed layout of 11 upper-case characters, so that
 * matching and renaming become position-by-position work. Both convert their arguments with
 * to_fcb_form, which drops the blanks before the dot and then builds each field with fcb_field.
 * Validity is a separate test on the text as given: the conversion itself rejects nothing and cuts
 * what is too long.
 */
#include "dos/fs/dos_name.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "common/text_case.h"

namespace dromlex {

namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kFcbWidth = kNameWidth + kExtensionWidth;

// The bytes a name may hold: no blank, no control character and none of
// . " / \ [ ] : | < > + = ; , * ? (a table: every lookup checks its names).
constexpr std::array<bool, 256> kNameCharacters = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = c > ' ' && c != 0x7F;
  // The cast matters where char is signed: a negative value must not become an index. Bytes from
  // 0x80 up stay allowed.
  for (char c : std::string_view(".\"/\\[]:|<>+=;,*?")) table[static_cast<unsigned char>(c)] = false;
  return table;
}();

bool is_name_character(unsigned char c) { return kNameCharacters[c]; }

bool is_field(std::string_view field, std::size_t min, std::size_t max) {
  if (field.size() < min || field.size() > max) return false;
  for (unsigned char c : field) {
    if (!is_name_character(c)) return false;
  }
  return true;
}

// One field of the FCB form: upper case, at most `width` characters, "*"
// filling the rest with "?", blank-padded.
std::string fcb_field(std::string_view text, std::size_t width) {
  std::string field;
  for (char c : text) {
    // Tested before the "*", so a "*" beyond the field's width has no effect. "ABCDEFGHIJ" is cut
    // to "ABCDEFGH".
    if (field.size() == width) break;
    if (c == '*') {
      field.resize(width, '?');
      break;
    }
    field += c;
  }
  field.resize(width, ' ');
  return to_upper_ascii(field);
}

std::string trim_trailing_blanks(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace

bool is_valid_dos_name(std::string_view name) {
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return is_field(name, 1, kNameWidth);
  // A second dot ends up in the extension and fails there: "A.B.C" has the extension "B.C".
  // "FILE." fails on the minimum of 1.
  return is_field(name.substr(0, dot), 1, kNameWidth) &&
         is_field(name.substr(dot + 1), 1, kExtensionWidth);
}

std::string drop_blanks_before_dot(std::string_view name) {
  if (name.find(' ') == std::string_view::npos) return std::string(name);
  std::string result;
  result.reserve(name.size());
  std::size_t blanks = 0;  // blanks seen but not yet copied
  for (char c : name) {
    if (c == ' ') {
      ++blanks;
      continue;
    }
    // Held-back blanks are written only once another character follows, so those before a dot or
    // at the end are lost, while "A B" keeps its blank.
    if (c != '.') result.append(blanks, ' ');
    blanks = 0;
    result += c;
  }
  return result;
}

std::string to_fcb_form(std::string_view name) {
  std::string text = drop_blanks_before_dot(name);
  // The views below point into `text`, which must live until the fields are built.
  std::string_view view = text;
  std::size_t dot = view.find('.');
  std::string_view base = view.substr(0, dot);
  std::string_view extension;
  if (dot != std::string_view::npos) {
    extension = view.substr(dot + 1);
    // What follows a second dot is ignored; without one, find gives npos and the whole extension
    // stays.
    extension = extension.substr(0, extension.find('.'));
  }
  return fcb_field(base, kNameWidth) + fcb_field(extension, kExtensionWidth);
}

bool matches_fcb_pattern(std::string_view fcb_name, std::string_view fcb_pattern) {
  // Indexing is unchecked, so both views must hold at least 11 characters.
  for (std::size_t i = 0; i < kFcbWidth; ++i) {
    if (fcb_pattern[i] != '?' && fcb_pattern[i] != fcb_name[i]) return false;
  }
  return true;
}

bool matches_dos_pattern(std::string_view name, std::string_view pattern) {
  return matches_fcb_pattern(to_fcb_form(name), to_fcb_form(pattern));
}

std::string rename_by_pattern(std::string_view name, std::string_view pattern) {
  std::string result = to_fcb_form(pattern);
  std::string source = to_fcb_form(name);
  for (std::size_t i = 0; i < kFcbWidth; ++i) {
    if (result[i] == '?') result[i] = source[i];
  }
  std::string base = trim_trailing_blanks(std::string_view(result).substr(0, kNameWidth));
  std::string extension = trim_trailing_blanks(std::string_view(result).substr(kNameWidth));
  return extension.empty() ? base : base + "." + extension;
}

bool preferred_spelling(std::string_view a, std::string_view b, std::string_view dos_name) {
  auto rank = [&](std::string_view spelling) {
    if (spelling == dos_name) return 0;
    return spelling == to_lower_ascii(dos_name) ? 1 : 2;
  };
  int rank_a = rank(a);
  int rank_b = rank(b);
  // Equal spellings give false, which keeps this a strict ordering.
  return rank_a != rank_b ? rank_a < rank_b : a < b;
}

std::string dos_join(const std::string& dos_dir, std::string_view name) {
  std::string path = dos_dir;
  // A root such as "C:\" already ends in the separator and gets no second one.
  if (path.empty() || path.back() != '\\') path += '\\';
  path += name;
  return path;
}

bool has_wildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

}  // namespace dromlex
