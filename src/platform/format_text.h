// printf-style formatting into a std::string, for message texts.
#pragma once

#include <string>

namespace qx {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qx
