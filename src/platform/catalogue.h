// A compiled catalogue of the program's texts (the .qm files lrelease makes
// of i18n/*.ts), read without Qt: quorvix-find and the window look their
// texts up in the same bytes.
//
// The file is a magic number followed by blocks (one tag byte, a 32-bit
// big-endian length, the contents). The messages block holds one record
// per text, a run of tagged fields closed by an End tag: the translation
// (UTF-16BE), the source text, its context and comment (bytes). Our
// catalogues are built with every source text and context in its record,
// so a text is found by comparing them; the hash table Qt's reader walks is
// not needed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class Catalogue {
public:
    Catalogue() = default;

    // Reads the catalogue in `bytes`, which must outlive it (the texts are
    // not copied). Damaged bytes (a wrong magic number, a block or a field
    // that runs past its end, an unknown field) give an empty catalogue, in
    // which every text stays as written.
    static Catalogue Read(std::span<const unsigned char> bytes);

    // The number of texts that can be looked up.
    std::size_t Size() const { return entries_.size(); }

    // The translation of `source` in `context`, in UTF-8; false when the
    // catalogue has none (or an empty one).
    bool Translate(std::string_view context, std::string_view source, std::string& utf8) const;

private:
    struct Entry {
        std::string_view Context;
        std::string_view Source;
        std::span<const unsigned char> Translation;  // UTF-16BE
    };

    bool ReadMessages(std::span<const unsigned char> block);

    std::vector<Entry> entries_;  // sorted by context, then source
};

// UTF-16BE (as the catalogue stores translations) to UTF-8; a lone
// surrogate becomes '?' (as Qt converts it), a trailing odd byte is left out.
std::string Utf16BeToUtf8(std::span<const unsigned char> text);

}  // namespace qx
