/*
 * Builds the tab-separated text line of one result row, appending straight into a caller's string
 * so that many rows share one buffer. AppendEntryLine does the work: EntryLine trims its CR LF,
 * and EntryLines reserves an estimate first and then appends the rows in the given order.
 */
#include "results/entry_line.h"

#include <algorithm>
#include <charconv>

namespace qx {

namespace {

bool IsControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x00 to 0x1F and DEL count as control characters; bytes of 0x80 and up do not, so
    // multi-byte UTF-8 names pass unchanged.
    return byte < 0x20 || byte == 0x7F;
}

void AppendSafe(std::string& out, const std::string& text)
{
    // Names almost never hold a control character: copy them whole.
    if (std::none_of(text.begin(), text.end(), IsControl)) {
        out += text;
        return;
    }
    for (char c : text)
        out += IsControl(c) ? '?' : c;
}

}  // namespace

void AppendEntryLine(std::string& out, const ResultRow& row)
{
    // Only the low bit of Parity is written, so Parity 3 gives '1' and Parity 4 gives '0'.
    out += static_cast<char>('0' + (row.Parity & 1));
    out += row.Checked ? '1' : '0';
    out += '\t';
    AppendSafe(out, row.Name);
    out += '\t';
    AppendSafe(out, row.Folder);
    out += '\t';
    char size[24];
    const auto written = std::to_chars(size, size + sizeof size, row.Size);
    out.append(size, written.ptr);
    out += '\t';
    out += row.DateText;
    if (!row.CrcText.empty()) {
        out += '\t';
        out += row.CrcText;
    }
    out += "\r\n";
}

std::string EntryLine(const ResultRow& row)
{
    std::string line;
    AppendEntryLine(line, row);
    // AppendEntryLine always ends with CR LF, so cutting the last two bytes leaves the bare line.
    line.resize(line.size() - 2);
    return line;
}

std::string EntryLines(const ResultList& list, const std::vector<std::size_t>& indices)
{
    std::string text;
    std::size_t bytes = 0;
    for (std::size_t i : indices) {
        const ResultRow& row = list.Row(i);
        // An estimate only: 32 bytes cover the two digits, up to five TABs, the size digits and
        // the CR LF. "?" replaces a byte one for one, so it never adds length.
        bytes += row.Name.size() + row.Folder.size() + row.DateText.size() + row.CrcText.size() + 32;
    }
    text.reserve(bytes);
    for (std::size_t i : indices)
        AppendEntryLine(text, list.Row(i));
    return text;
}

}  // namespace qx
