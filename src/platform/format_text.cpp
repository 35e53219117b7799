/*
 * Formats printf-style into a std::string in two passes: one measures the length, one writes.
 */
#include "platform/format_text.h"

#include <cstdarg>
#include <cstdio>

namespace qx {

std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass consumes args, so the writing pass needs this copy.
    va_copy(again, args);
    int len = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<std::size_t>(len > 0 ? len : 0), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

}  // namespace qx
