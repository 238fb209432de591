// Code page 437 through glibc's iconv against the program's own table
// (dos/terminal/cp437.h), both ways the terminal needs it: a whole screen
// of characters shown as UTF-8, and typed characters turned back into code
// page 437. Prints, for every character where the two disagree, what each
// gives, then the time per screen and per typed character (median of 5
// rounds).
//
//   build/bin/cp437_iconv_bench
#include <iconv.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "dos/terminal/cp437.h"

namespace {

using dromlex::append_utf8;
using dromlex::cp437_to_unicode;
using dromlex::cp437_to_utf8;
using dromlex::unicode_to_cp437;

// iconv between code page 437 and `to_code`.
class Converter {
 public:
  Converter(const char* to_code, const char* from_code) : cd_(iconv_open(to_code, from_code)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      std::perror("iconv_open");
      std::exit(1);
    }
  }
  ~Converter() { iconv_close(cd_); }
  // `in` converted, or nullopt where iconv refuses a character.
  std::optional<std::string> convert(const std::string& in) {
    std::string out(in.size() * 4 + 16, '\0');
    char* in_p = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_p = out.data();
    std::size_t out_left = out.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in_p, &in_left, &out_p, &out_left) == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - out_left);
    return out;
  }

 private:
  iconv_t cd_;
};

char32_t decode_utf32le(const std::string& bytes) {
  char32_t cp = 0;
  std::memcpy(&cp, bytes.data(), 4);
  return cp;
}

std::string utf32le(char32_t cp) { return std::string(reinterpret_cast<const char*>(&cp), 4); }

// Microseconds per call of `work`, the median of five rounds of `calls`.
template <typename Work>
double median_microseconds(int calls, Work work) {
  std::vector<double> rounds;
  for (int round = 0; round < 5; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) work(i);
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    rounds.push_back(spent.count() / calls);
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds[2];
}

volatile std::size_t g_sink = 0;  // keeps the work from being optimised away

}  // namespace

int main() {
  Converter to_unicode("UTF-32LE", "CP437");
  Converter to_utf8("UTF-8", "CP437");
  Converter from_unicode("CP437", "UTF-32LE");

  int differ = 0;
  for (int ch = 0; ch < 256; ++ch) {
    const std::optional<std::string> by_iconv = to_unicode.convert(std::string(1, static_cast<char>(ch)));
    const char32_t by_table = cp437_to_unicode(static_cast<unsigned char>(ch));
    const char32_t iconv_cp = by_iconv ? decode_utf32le(*by_iconv) : 0xFFFFFFFF;
    if (iconv_cp != by_table) {
      std::printf("character %3d: table U+%04X, iconv %s%04X\n", ch, static_cast<unsigned>(by_table),
                  by_iconv ? "U+" : "refused ", by_iconv ? static_cast<unsigned>(iconv_cp) : 0u);
      ++differ;
    }
  }
  int back_differ = 0;
  for (int ch = 1; ch < 256; ++ch) {
    const char32_t cp = cp437_to_unicode(static_cast<unsigned char>(ch));
    const std::optional<std::string> by_iconv = from_unicode.convert(utf32le(cp));
    const std::optional<unsigned char> by_table = unicode_to_cp437(cp);
    const int iconv_ch = by_iconv && by_iconv->size() == 1 ? static_cast<unsigned char>((*by_iconv)[0]) : -1;
    if (iconv_ch != (by_table ? *by_table : -1)) ++back_differ;
  }
  std::printf("to Unicode: %d of 256 characters differ; back to code page 437: %d of 255 differ\n", differ,
              back_differ);

  // One 80x25 screen of every character in turn, as the renderer sends it.
  std::string screen;
  for (int i = 0; i < 80 * 25; ++i) screen += static_cast<char>(32 + i % (256 - 32));
  const double table_screen = median_microseconds(20000, [&](int) { g_sink = g_sink + cp437_to_utf8(screen).size(); });
  const double iconv_screen =
      median_microseconds(20000, [&](int) { g_sink = g_sink + to_utf8.convert(screen)->size(); });
  std::printf("a screen (2000 characters) as UTF-8: table %.2f us, iconv %.2f us\n", table_screen, iconv_screen);

  // Typed characters: the non-ASCII ones, each on its own as a key arrives.
  std::vector<char32_t> typed;
  for (int ch = 128; ch < 256; ++ch) typed.push_back(cp437_to_unicode(static_cast<unsigned char>(ch)));
  const double table_key = median_microseconds(
      200000, [&](int i) { g_sink = g_sink + unicode_to_cp437(typed[i % typed.size()]).value_or(0); });
  const double iconv_key = median_microseconds(
      200000, [&](int i) { g_sink = g_sink + from_unicode.convert(utf32le(typed[i % typed.size()]))->size(); });
  std::printf("a typed character back to code page 437: table %.3f us, iconv %.3f us\n", table_key, iconv_key);
  return 0;
}
