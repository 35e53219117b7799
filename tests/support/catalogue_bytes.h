// Compiled catalogues made by hand, in the format lrelease writes: for
// tests of the catalogue reader, well-formed and damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::test {

using Bytes = std::vector<unsigned char>;

// The fields of a message record.
enum : unsigned char { kQmEnd = 1, kQmTranslation = 3, kQmObsolete1 = 5, kQmSource = 6, kQmContext = 7, kQmComment = 8 };
// The blocks of a catalogue.
enum : unsigned char { kQmHashes = 0x42, kQmMessages = 0x69, kQmNumerusRules = 0x88 };

void AppendBigEndian32(Bytes& bytes, std::uint32_t value);
Bytes Utf16Be(std::u16string_view text);

// A field: its tag, a 32-bit length and `contents`.
Bytes QmField(unsigned char tag, const Bytes& contents);
Bytes QmField(unsigned char tag, std::string_view contents);

// A record as lrelease writes it: translation, comment, source, context, End.
Bytes QmMessage(std::string_view context, std::string_view source, std::u16string_view translation,
                std::string_view comment = {});

// The magic number followed by the given blocks.
Bytes QmFile(const std::vector<std::pair<unsigned char, Bytes>>& blocks);

Bytes Joined(const std::vector<Bytes>& parts);

// A record and the text Qt's reader finds it by (source text, then comment).
struct QmRecord {
    Bytes Record;
    std::string HashedText;
};

// A catalogue of `records` with the hash table Qt's reader looks them up in.
Bytes QmCatalogue(const std::vector<QmRecord>& records);

// A small catalogue of the cases a reader may get wrong (texts outside the
// Basic Multilingual Plane, plural forms, comments, stored terminating
// zeros, old fields, a text twice) and what looking its texts up must give:
// the answers of Qt's own reader.
struct CatalogueLookup {
    const char* Context;
    const char* Source;
    std::optional<std::string> Expected;  // none: the text stays as written
};
Bytes EdgeCaseCatalogue();
std::vector<CatalogueLookup> EdgeCaseLookups();

}  // namespace qx::test
