#pragma once
// The number format: a sign position, up to 7 significant digits in fixed or
// exponent notation, one trailing blank ("format_number(42)" is " 42 ").

#include <string>

namespace dromlex {

std::string format_number(float value);

}  // namespace dromlex
