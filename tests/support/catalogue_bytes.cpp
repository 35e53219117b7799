/*
 * Builds compiled Qt translation catalogues byte by byte for reader tests. Every number is written
 * big-endian, and each field is a tag byte, a 32-bit length and its contents. QmMessage lays out a
 * record's fields in lrelease's order. QmCatalogue appends the records into one messages block and
 * builds a hashes block of sorted (hash, offset) pairs, and QmFile puts the fixed header bytes
 * before both blocks. EdgeCaseCatalogue and EdgeCaseLookups are used together: each lookup names a
 * context and source text from the catalogue and the result a reader must give.
 */
#include "support/catalogue_bytes.h"

#include <algorithm>
#include <utility>

namespace qx::test {

// Writes the most significant byte first, so 0x01020304 becomes 01 02 03 04.
void AppendBigEndian32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

// Writes each UTF-16 code unit as two bytes, high byte first, with no check of pairing; for
// example u"é" gives 00 E9. An unpaired surrogate is written as it stands, which the Lone case
// relies on.
Bytes Utf16Be(std::u16string_view text)
{
    Bytes bytes;
    for (char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c >> 8));
        bytes.push_back(static_cast<unsigned char>(c));
    }
    return bytes;
}

// The length counts only `contents`, not the tag or the length bytes themselves.
Bytes QmField(unsigned char tag, const Bytes& contents)
{
    Bytes field{tag};
    AppendBigEndian32(field, static_cast<std::uint32_t>(contents.size()));
    field.insert(field.end(), contents.begin(), contents.end());
    return field;
}

Bytes QmField(unsigned char tag, std::string_view contents)
{
    return QmField(tag, Bytes(contents.begin(), contents.end()));
}

// An empty comment is still written, as a field of length zero.
Bytes QmMessage(std::string_view context, std::string_view source, std::u16string_view translation,
                std::string_view comment)
{
    return Joined({QmField(kQmTranslation, Utf16Be(translation)), QmField(kQmComment, comment), QmField(kQmSource, source),
                   QmField(kQmContext, context), Bytes{kQmEnd}});
}

// Each block is written as a field, in the order given, after the header bytes.
Bytes QmFile(const std::vector<std::pair<unsigned char, Bytes>>& blocks)
{
    Bytes file{0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    for (const auto& [tag, contents] : blocks) {
        const Bytes block = QmField(tag, contents);
        file.insert(file.end(), block.begin(), block.end());
    }
    return file;
}

Bytes Joined(const std::vector<Bytes>& parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

namespace {

// The hash of Qt's catalogue tables (the ELF hash, 0 made 1).
std::uint32_t QmHash(std::string_view text)
{
    // Each step shifts in one byte. Once any of the top four bits is set, it is folded into bits 4
    // to 7 and cleared, so `h` stays below 2^28. For "A" (0x41), one step gives 0x41 and no
    // folding.
    std::uint32_t h = 0;
    for (unsigned char c : text) {
        h = (h << 4) + c;
        const std::uint32_t g = h & 0xf0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    // A hash of zero is returned as 1.
    return h != 0 ? h : 1;
}

}  // namespace

Bytes QmCatalogue(const std::vector<QmRecord>& records)
{
    Bytes messages;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> offsets;
    for (const QmRecord& record : records) {
        // The offset is the record's start within the messages block, taken before the record is
        // appended.
        offsets.emplace_back(QmHash(record.HashedText), static_cast<std::uint32_t>(messages.size()));
        messages.insert(messages.end(), record.Record.begin(), record.Record.end());
    }
    // Pairs sort by hash, then by offset. The two "Twice" records share a hash, so the earlier one
    // stays first, and its lookup expects "first".
    std::sort(offsets.begin(), offsets.end());
    Bytes hashes;
    for (const auto& [hash, offset] : offsets) {
        AppendBigEndian32(hashes, hash);
        AppendBigEndian32(hashes, offset);
    }
    return QmFile({{kQmHashes, hashes}, {kQmMessages, messages}});
}

// Each entry pairs a record with the text it is hashed by. "Openmenu" is source plus comment, so a
// lookup of "Open" without its comment misses. The `sv` literals keep an embedded zero inside the
// stored source, context or comment, while the hashed text has none. The plural record holds two
// translation fields, and the old-field record writes its extra field as raw bytes rather than
// through QmField.
Bytes EdgeCaseCatalogue()
{
    using namespace std::string_view_literals;
    // A high surrogate with no low one after it, between 'a' and 'b'; the lookup expects "a?b".
    const char16_t lone[] = {u'a', 0xD800, u'b'};
    return QmCatalogue({
        {QmMessage("Quorvix", "Warning", u"警告"), "Warning"},
        {QmMessage("quorvix-find", "Warning", u"Caution"), "Warning"},
        {QmMessage("Quorvix", "Smile", u"smile 😀"), "Smile"},
        {QmMessage("Quorvix", "Lone", std::u16string_view(lone, 3)), "Lone"},
        {Joined({QmField(kQmTranslation, Utf16Be(u"one file")), QmField(kQmTranslation, Utf16Be(u"many files")),
                 QmField(kQmSource, "%n file(s)"), QmField(kQmContext, "Quorvix"), Bytes{kQmEnd}}),
         "%n file(s)"},
        {QmMessage("Quorvix", "Open", u"Open (menu)", "menu"), "Openmenu"},
        {QmMessage("Quorvix", "Empty", u""), "Empty"},
        {QmMessage("Quorvix", "Zero\0"sv, u"stored with its zero"), "Zero"},
        {QmMessage("Quorvix\0"sv, "Context zero", u"context stored with its zero"), "Context zero"},
        {QmMessage("Quorvix", "Zero comment", u"a comment of a zero byte is none", "\0x"sv), "Zero comment"},
        {Joined({QmField(kQmTranslation, Utf16Be(u"with an old field")), Bytes{kQmObsolete1, 0, 0, 0, 7},
                 QmField(kQmSource, "Old"), QmField(kQmContext, "Quorvix"), Bytes{kQmEnd}}),
         "Old"},
        {QmMessage("Quorvix", "Twice", u"first"), "Twice"},
        {QmMessage("Quorvix", "Twice", u"second"), "Twice"},
    });
}

// The entries follow the catalogue's order, plus two misses: an unknown context, and a source
// differing by one letter.
std::vector<CatalogueLookup> EdgeCaseLookups()
{
    return {
        {"Quorvix", "Warning", "警告"},
        {"quorvix-find", "Warning", "Caution"},
        {"Other", "Warning", std::nullopt},
        {"Quorvix", "Warnings", std::nullopt},
        {"Quorvix", "Smile", "smile \xF0\x9F\x98\x80"},
        {"Quorvix", "Lone", "a?b"},
        {"Quorvix", "%n file(s)", "one file"},
        {"Quorvix", "Open", std::nullopt},
        {"Quorvix", "Empty", std::nullopt},
        {"Quorvix", "Zero", "stored with its zero"},
        {"Quorvix", "Context zero", "context stored with its zero"},
        {"Quorvix", "Zero comment", "a comment of a zero byte is none"},
        {"Quorvix", "Old", "with an old field"},
        {"Quorvix", "Twice", "first"},
    };
}

}  // namespace qx::test
