/*
 * Converts a checked list to its two stored texts and back: entries are joined with CR LF after
 * each and split again at any break, and check marks become one digit per entry.
 */
#include "settings/string_list_text.h"

namespace qx {

std::string JoinListText(const std::vector<std::string>& entries)
{
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

std::vector<std::string> SplitListText(std::string_view text)
{
    std::vector<std::string> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        entries.emplace_back(text.substr(start, end - start));
        // Taking a CR and then an LF reads CR LF as one break, so "a\r\nb" gives two entries;
        // "a\n\nb" still gives three, the middle one empty.
        if (end < text.size() && text[end] == '\r')
            ++end;
        if (end < text.size() && text[end] == '\n')
            ++end;
        start = end;
    }
    return entries;
}

std::string CheckMarkText(const std::vector<bool>& marks)
{
    std::string text;
    for (bool checked : marks)
        text += checked ? '1' : '0';
    return text;
}

bool IsMarkedChecked(std::string_view marks, size_t index)
{
    return index < marks.size() && marks[index] == '1';
}

}  // namespace qx
