#include "platform/catalogue.h"

#include <algorithm>
#include <cstdint>

namespace qx {

namespace {

constexpr unsigned char kMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                      0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
constexpr unsigned char kMessagesBlock = 0x69;

// The fields of a message record.
enum Field : unsigned char {
    kEnd = 1,
    kTranslation = 3,  // UTF-16BE; a record with plural forms has several, the first is the singular
    kObsolete1 = 5,    // four bytes of an older format
    kSourceText = 6,
    kContext = 7,
    kComment = 8,
};

std::uint32_t ReadBigEndian32(const unsigned char* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Takes `size` bytes at `pos`, or fails when fewer are left.
bool Take(std::span<const unsigned char> bytes, std::size_t& pos, std::size_t size, std::span<const unsigned char>& taken)
{
    if (size > bytes.size() - pos)
        return false;
    taken = bytes.subspan(pos, size);
    pos += size;
    return true;
}

// A field with a 32-bit length in front of its bytes.
bool TakeCounted(std::span<const unsigned char> bytes, std::size_t& pos, std::span<const unsigned char>& taken)
{
    std::span<const unsigned char> length;
    if (!Take(bytes, pos, 4, length))
        return false;
    return Take(bytes, pos, ReadBigEndian32(length.data()), taken);
}

// Texts are compared without the one terminating zero lrelease may store
// with them, as Qt's reader compares them.
std::string_view TextOf(std::span<const unsigned char> field)
{
    std::string_view text(reinterpret_cast<const char*>(field.data()), field.size());
    if (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf16BeToUtf8(std::span<const unsigned char> text)
{
    const std::size_t units = text.size() / 2;
    auto unit = [&](std::size_t i) { return char16_t(text[2 * i] << 8 | text[2 * i + 1]); };
    std::string out;
    out.reserve(units * 3);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += '?';
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

Catalogue Catalogue::Read(std::span<const unsigned char> bytes)
{
    if (bytes.size() < sizeof kMagic || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return {};
    // The blocks as Qt reads them: a zero tag or length ends the list, a
    // block longer than what is left spoils the whole file.
    std::span<const unsigned char> messages;
    std::size_t pos = sizeof kMagic;
    while (bytes.size() - pos > 5) {
        const unsigned char tag = bytes[pos];
        const std::uint32_t length = ReadBigEndian32(bytes.data() + pos + 1);
        pos += 5;
        if (tag == 0 || length == 0)
            break;
        std::span<const unsigned char> block;
        if (!Take(bytes, pos, length, block))
            return {};
        if (tag == kMessagesBlock)
            messages = block;
    }
    Catalogue catalogue;
    if (!catalogue.ReadMessages(messages))
        return {};
    return catalogue;
}

bool Catalogue::ReadMessages(std::span<const unsigned char> block)
{
    std::size_t pos = 0;
    while (pos < block.size()) {
        Entry entry;
        bool hasSource = false;
        bool hasContext = false;
        bool hasTranslation = false;
        bool hasComment = false;
        for (bool end = false; !end;) {
            std::span<const unsigned char> field;
            if (pos >= block.size())
                return false;  // a record without its End
            switch (block[pos++]) {
            case kEnd:
                end = true;
                break;
            case kTranslation:
                if (!TakeCounted(block, pos, field))
                    return false;
                if (!hasTranslation)
                    entry.Translation = field;
                hasTranslation = true;
                break;
            case kObsolete1:
                if (!Take(block, pos, 4, field))
                    return false;
                break;
            case kSourceText:
                if (!TakeCounted(block, pos, field))
                    return false;
                entry.Source = TextOf(field);
                hasSource = true;
                break;
            case kContext:
                if (!TakeCounted(block, pos, field))
                    return false;
                entry.Context = TextOf(field);
                hasContext = true;
                break;
            case kComment:
                if (!TakeCounted(block, pos, field))
                    return false;
                // Qt takes a comment starting with a zero byte for none.
                hasComment = !field.empty() && field[0] != 0;
                break;
            default:
                return false;  // unknown: where the record ends is unknown too
            }
        }
        // The program looks texts up without a disambiguating comment, so a
        // record with one never answers; nor can one without its source text
        // or context be told apart from the others.
        if (hasSource && hasContext && hasTranslation && !hasComment)
            entries_.push_back(entry);
    }
    // The first record of a text answers for it, as it would in Qt's reader.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.Context != b.Context ? a.Context < b.Context : a.Source < b.Source;
    });
    return true;
}

bool Catalogue::Translate(std::string_view context, std::string_view source, std::string& utf8) const
{
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), std::pair(context, source),
                                        [](const Entry& e, const std::pair<std::string_view, std::string_view>& key) {
                                            return e.Context != key.first ? e.Context < key.first : e.Source < key.second;
                                        });
    if (found == entries_.end() || found->Context != context || found->Source != source || found->Translation.size() < 2)
        return false;
    utf8 = Utf16BeToUtf8(found->Translation);
    return true;
}

}  // namespace qx
