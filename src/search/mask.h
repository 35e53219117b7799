// Wildcard masks: "*" any run of characters, "?" one character, "[set]" one
// character of a set ("[!set]" not in it, "a-z" ranges), everything else
// itself with ASCII letters compared without regard to case. A mask matches
// whole names only. Characters are those of the current LC_CTYPE (UTF-8
// normally); a byte that starts no character of it counts as one character.
#pragma once

#include <bitset>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

// A mask text that does not compile: the text and the one-based position, in
// characters, at which the fault was found (one past the end when the text
// ended too early).
class EMaskException : public std::runtime_error {
public:
    EMaskException(std::string mask, int position);
    // `reason` only makes what() more telling; Mask() and Position() are the same.
    EMaskException(std::string mask, int position, std::string_view reason);
    const std::string& Mask() const { return mask_; }
    int Position() const { return position_; }

private:
    std::string mask_;
    int position_;
};

class TMask {
public:
    // More elements than this with a star before them make a mask invalid.
    static constexpr int kMaxStarElements = 30;

    // Compiles `mask`; throws EMaskException when it is invalid. Multibyte
    // characters are recognised with the current LC_CTYPE.
    explicit TMask(std::string_view mask);
    // Whether `name` matches. Never throws; allocates only for names longer
    // than any file name.
    bool Matches(std::string_view name) const noexcept;

    // One compiled piece of the mask; every element but EndOfName matches
    // exactly one character, which is what spares the matcher the
    // exponential cost of backtracking over every star.
    struct Element {
        enum class Kind : std::uint8_t {
            Literal,    // a one-byte character, compared after upper-casing a-z
            MultiByte,  // a whole multibyte character, compared byte for byte
            Any,        // any one character
            Set,        // one character in the set, or not in it when `negated`
            EndOfName,  // the end of the name; always the last element
        };
        Kind kind = Kind::EndOfName;
        bool starBefore = false;
        bool negated = false;
        std::uint8_t length = 0;      // characters consumed: 1, or 0 at the end
        std::uint8_t byteLength = 0;  // MultiByte: the character's bytes
        unsigned char bytes[MB_LEN_MAX] = {};  // Literal: bytes[0]; MultiByte: bytes[0..byteLength)
        std::bitset<256> members;     // Set: ASCII characters (upper-cased)
        // Set: the other characters as ranges of wide characters; a stray
        // byte b (one that starts no character) as 0x110000 + b.
        std::vector<std::pair<wchar_t, wchar_t>> wideMembers;
    };

private:
    std::vector<Element> elements_;
    // The elements from the last star on must end where the name ends, so
    // they have a single place to try: their byte count before the end.
    std::size_t lastStar_ = static_cast<std::size_t>(-1);
    std::size_t tailLength_ = 0;
};

// Whether `mask` compiles.
bool IsValidMask(std::string_view mask);

// The notice shown for a mask that does not compile.
std::string InvalidMaskText(std::string_view mask);

// The compiled checked masks of one list, in list order.
class TMaskList {
public:
    // Empties the list, then compiles every text in order (they are the
    // checked items of a list box). Throws EMaskException on an invalid one;
    // the list is then left empty rather than holding only some of the masks.
    void LoadChecked(const std::vector<std::string>& checkedTexts);
    // True when at least one mask matches; a list without masks matches nothing.
    bool MatchesAny(std::string_view name) const noexcept;
    std::size_t Count() const { return masks_.size(); }

private:
    std::vector<TMask> masks_;
};

}  // namespace qx
