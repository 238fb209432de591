/*
 * Turns the text of a clamd.conf into a ClamdConfig in one pass over its lines. Socket settings
 * are gathered first and combined after the last line, so their order in the file does not decide
 * between local and TCP. Numbers that cannot be used leave the default, or an earlier value, in
 * place; a file that cannot be read gives nullopt.
 */
#include "dos/programs/clamd_config.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "common/text_case.h"

namespace dromlex {
namespace {

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// clamd.conf allows a value in double quotes.
std::string unquoted(std::string_view value) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// A whole number without sign; nullopt for anything else.
std::optional<long long> whole_number(const std::string& text) {
  long long value = 0;
  auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // rest must reach the end, so "12x" fails just as "soon" does, and so does a number too large
  // for long long.
  if (error != std::errc() || rest != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::string ClamdAddress::text() const {
  return is_local() ? local_socket : tcp_host + ":" + std::to_string(tcp_port);
}

ClamdConfig parse_clamd_config(std::string_view text) {
  std::string local_socket;
  std::string tcp_host;
  int tcp_port = 0;
  ClamdConfig config;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    // The last line may lack its newline; text then becomes empty, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    size_t gap = line.find_first_of(" \t");
    if (gap == std::string_view::npos) continue;
    std::string key = to_upper_ascii(std::string(line.substr(0, gap)));
    std::string value = unquoted(trimmed(line.substr(gap)));
    if (key == "LOCALSOCKET") {
      local_socket = value;
    } else if (key == "TCPSOCKET") {
      std::optional<long long> port = whole_number(value);
      // The range check drops a port such as 99999 and keeps the cast to int within bounds.
      if (port && *port > 0 && *port < 65536) tcp_port = static_cast<int>(*port);
    } else if (key == "TCPADDR") {
      // The first address stays, while for the other keys a later usable line replaces an earlier
      // one.
      if (tcp_host.empty()) tcp_host = value;
    } else if (key == "DATABASEDIRECTORY") {
      config.database_directory = value;
    } else if (key == "MAXSCANTIME") {
      if (std::optional<long long> ms = whole_number(value)) config.max_scan_time = std::chrono::milliseconds(*ms);
    }
  }
  if (!local_socket.empty()) {
    config.address = ClamdAddress{local_socket, "", 0};
  } else if (tcp_port != 0) {
    // A TCPAddr counts only together with a valid TCPSocket; alone it leaves address empty.
    config.address = ClamdAddress{"", tcp_host.empty() ? "localhost" : tcp_host, tcp_port};
  }
  return config;
}

std::optional<ClamdConfig> read_clamd_config(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return parse_clamd_config(text.str());
}

}  // namespace dromlex
