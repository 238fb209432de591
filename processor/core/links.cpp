/*
 * Turns the links file into a list of links and answers the questions put to it. The text is split
 * by keyword_lines, each Link statement is checked and read, and the first bad line ends the
 * reading with an exception that carries its number. The duplicate check and the later lookup of a
 * sender share one comparison, so two spellings of an address cannot both be listed.
 */
#include "processor/core/links.h"

#include <sstream>

#include "common/text_case.h"
#include "processor/core/keyword_lines.h"

namespace dromlex {

namespace {

// A FidoNet address: zone:net/node, an optional .point, an optional @domain.
bool looks_like_address(std::string_view address) {
  // The last test wants at least one character between colon and slash: in "2:/1" the colon is at
  // 1 and the slash at 2, less than 3.
  const std::size_t colon = address.find(':');
  const std::size_t slash = address.find('/');
  if (colon == std::string_view::npos || slash == std::string_view::npos || colon == 0 || slash < colon + 2) {
    return false;
  }
  // Without an "@" the length comes from npos and stays huge, so substr runs to the end of the
  // address.
  const std::string_view rest = address.substr(slash + 1, address.find('@') - slash - 1);
  if (rest.empty()) return false;
  auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  const std::size_t dot = rest.find('.');
  return digits(address.substr(0, colon)) && digits(address.substr(colon + 1, slash - colon - 1)) &&
         digits(rest.substr(0, dot)) && (dot == std::string_view::npos || digits(rest.substr(dot + 1)));
}

Link parse_link(const KeywordLine& line) {
  std::istringstream words(line.value);
  Link link;
  std::string password;
  if (!(words >> link.address >> password)) {
    throw LinksFileError(line.number, "a Link needs an address and a TIC password (\"-\" for none)");
  }
  if (!looks_like_address(link.address)) {
    throw LinksFileError(line.number, "\"" + link.address + "\" is no FidoNet address (zone:net/node)");
  }
  link.password = password == "-" ? "" : password;
  for (std::string right; words >> right;) {
    const std::string upper = to_upper_ascii(right);
    if (upper == "REPLACES") {
      link.may_replace = true;
    } else if (upper == "CRC") {
      link.check_layout_crc = true;
    } else {
      throw LinksFileError(line.number, "\"" + right + "\" is no right of a link (Replaces, Crc)");
    }
  }
  return link;
}

}  // namespace

std::string comparable_address(std::string_view address) {
  std::string text = to_lower_ascii(address.substr(0, address.find('@')));
  // Only a whole ".0" goes: "2:5020/1.0" becomes "2:5020/1", while "2:5020/1.10" ends in "10" and
  // stays.
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text;
}

const Link* Links::find(std::string_view from_address) const {
  const std::string wanted = comparable_address(from_address);
  for (const Link& link : links) {
    if (comparable_address(link.address) == wanted) return &link;
  }
  return nullptr;
}

bool password_matches(const Link& link, const std::optional<std::string>& tic_password) {
  const std::string given = tic_password.value_or("");
  return to_upper_ascii(given) == to_upper_ascii(link.password);
}

Links parse_links(std::string_view text) {
  Links parsed;
  for (const KeywordLine& line : keyword_lines(text)) {
    // keyword_lines drops blank lines, so the keyword has a first character here.
    if (line.keyword[0] == ';' || line.keyword[0] == '#') continue;
    if (line.keyword != "LINK") {
      throw LinksFileError(line.number, "\"" + line.keyword + "\" is no statement of the links file (Link)");
    }
    Link link = parse_link(line);
    // Searched before the new link is added, or it would find itself.
    if (parsed.find(link.address)) {
      throw LinksFileError(line.number, link.address + " is listed twice");
    }
    parsed.links.push_back(std::move(link));
  }
  return parsed;
}

}  // namespace dromlex
