#include "common/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace dromlex {
namespace {

constexpr int kDigits = 7;          // significant digits kept
constexpr int kFixedMaxPoint = 7;   // most digits before the point in fixed notation
constexpr int kFixedSpread = 7;     // bound of E - n for fixed notation

// A positive finite value as its significant digits, rounded to seven (a
// following digit of 5 or more rounds up) with trailing zeros dropped, and
// E, the number of digits before the decimal point: value = 0.digits * 10^E.
struct Decimal {
  std::string digits;
  int point = 0;
};

Decimal round_to_seven_digits(float value) {
  if (value >= 1.0f && value < 1.0e7f && value == std::floor(value)) {
    // A whole number of at most seven digits (a file size, a count): its
    // digits as they are, no rounding to do.
    Decimal d;
    d.digits = std::to_string(static_cast<long>(value));
    d.point = static_cast<int>(d.digits.size());
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
  }
  // Every float is a short binary fraction, so enough printed digits give
  // its exact decimal value; the rounding is then done on that, as the
  // format demands, rather than by printf's round-half-even.
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.120e", static_cast<double>(value));
  std::string_view text(exact);
  Decimal d;
  d.digits.push_back(text[0]);
  d.digits.append(text.substr(2, kDigits - 1));
  d.point = std::atoi(exact + text.find('e') + 1) + 1;
  if (text[kDigits + 1] >= '5') {
    int i = kDigits - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.point;
    }
  }
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

std::string fixed_notation(const Decimal& d) {
  int n = static_cast<int>(d.digits.size());
  if (d.point <= 0) return "." + std::string(-d.point, '0') + d.digits;
  if (d.point >= n) return d.digits + std::string(d.point - n, '0');
  return d.digits.substr(0, d.point) + "." + d.digits.substr(d.point);
}

std::string exponent_notation(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  int exponent = d.point - 1;
  std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) magnitude.insert(0, "0");
  return text + (exponent < 0 ? "E-" : "E+") + magnitude;
}

std::string digits_of(float magnitude) {
  if (std::isnan(magnitude)) return "NAN";
  if (std::isinf(magnitude)) return "INF";
  if (magnitude == 0.0f) return "0";
  Decimal d = round_to_seven_digits(magnitude);
  int spread = d.point - static_cast<int>(d.digits.size());
  bool fixed = d.point <= kFixedMaxPoint && spread >= -kFixedSpread && spread <= kFixedSpread;
  return fixed ? fixed_notation(d) : exponent_notation(d);
}

}  // namespace

std::string format_number(float value) {
  std::string sign = std::signbit(value) && value != 0.0f && !std::isnan(value) ? "-" : " ";
  return sign + digits_of(std::fabs(value)) + " ";
}

}  // namespace dromlex
