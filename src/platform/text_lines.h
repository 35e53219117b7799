// The lines of a text held in memory.
#pragma once

#include <cstddef>
#include <string_view>

namespace qx {

// Calls onLine(line) for each line of `text`, without its "\n"; the last
// line may lack one, and a text that ends in "\n" has no empty line after
// it. Stops at the first call that returns false, and returns false then.
template <typename OnLine>
bool ForEachLine(std::string_view text, OnLine&& onLine)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (!onLine(text.substr(start, end - start)))
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace qx
