// Finds the web and mail links in a text, the way the help view marks them:
// a link starts with "http://", "https://", "ftp://", "www." or "mailto:"
// (any case) at the start of a word and runs to the next space; closing
// punctuation at its end belongs to the sentence, not to the link.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qx {

struct TextRange {
    std::size_t Start = 0;
    std::size_t Length = 0;
    bool operator==(const TextRange&) const = default;
};

// Ranges in UTF-16 code units, in text order, never overlapping.
std::vector<TextRange> FindLinks(std::u16string_view text);

}  // namespace qx
