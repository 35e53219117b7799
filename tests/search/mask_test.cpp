#include "search/mask.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace qx {
namespace {

// The program sets the locale at start; multibyte characters in masks are
// only recognised under a multibyte LC_CTYPE (CTest runs with C.UTF-8).
void UseUtf8Locale()
{
    std::setlocale(LC_ALL, "");
    if (MB_CUR_MAX == 1)
        std::setlocale(LC_ALL, "C.UTF-8");
    ASSERT_GT(MB_CUR_MAX, 1u) << "no UTF-8 locale available";
}

struct MatchCase {
    const char* mask;
    const char* name;
    bool matches;
};

TEST(Mask, MatchTable)
{
    UseUtf8Locale();
    const MatchCase cases[] = {
        {"*.avi", "CLIP.AVI", true},
        {"*.avi", "clip.avi", true},
        {"*.avi", "clip.avi.txt", false},
        {"*.mp*g", "a.mpg", true},
        {"*.mp*g", "a.mpeg", true},
        {"*.mp*g", "a.mpeg4", false},
        {"*.*", "README", false},
        {"*.*", "a.b", true},
        {"*.", "abc.", true},
        {"*.", "abc", false},
        {"*.", "a.b", false},
        {"[A-C]?" "?-[0-9][0-9]_?*.txt", "afg-01_Hitchhiker3.txt", true},
        {"[A-C]?" "?-[0-9][0-9]_?*.txt", "Bar-42_F.txt", true},
        {"[A-C]?" "?-[0-9][0-9]_?*.txt", "boo-2a_new.txt", false},
        {"[!a]*", "b.txt", true},
        {"[!a]*", "a.txt", false},
        {"[!a]*", "A.TXT", false},
        // "?" after a star is dropped.
        {"*?", "x", true},
        {"*?", "abc", true},
        {"*??a", "a", true},
        {"a?", "ab", true},
        {"a?", "a", false},
        {"a?", "abc", false},
        // Runs of stars are one star.
        {"a***b", "ab", true},
        {"a***b", "axxb", true},
        // Set details: ranges, the kept range start, "]" as a range end,
        // stars and question marks as members, upper-cased members.
        {"[a-c-e]", "d", true},
        {"[a-c-e]", "E", true},
        {"[a-c-e]", "f", false},
        {"[c-a]", "c", true},
        {"[c-a]", "b", false},
        {"[a-]]", "[", true},  // 'A' to ']' includes '['
        {"[a-]]", "q", true},
        {"[a-]]", "^", false},
        {"[*?]", "*", true},
        {"[*?]", "a", false},
        {"[a-z]", "Q", true},
        {"[a-z]", "q", true},
        {"[!a-z]", "q", false},
        {"[!a-z]", "1", true},
        // Special characters outside sets stand for themselves.
        {"a]!-", "A]!-", true},
        {"a]!-", "a]!", false},
        // Only ASCII letters ignore case.
        {"*é*", "café", true},
        {"*é*", "CAFÉ", false},
        // Multibyte characters: whole-character literals; "?" and sets take
        // one character each.
        {"*中*", "a中b", true},
        {"*中", "中", true},
        {"*中", "中x", false},
        {"?中", "中中", true},
        {"???中", "中中", false},
        {"中?", "中x", true},
        {"??.jpg", "海滩.jpg", true},
        {"?.jpg", "海滩.jpg", false},
        {"*?滩.jpg", "海滩.jpg", true},
        // Invalid UTF-8 in a name: each stray byte is one character.
        {"*中", "\xE4\xB8\xE4\xB8\xAD", true},
        {"??中", "\xE4\xB8\xE4\xB8\xAD", true},
        {"*é", "\xC3\xC3\xA9", true},
        {"*é", "\xC3\xA9\xA9", false},
        {"?", "\xC3", true},
        // Sets over characters, ranges by code point; ASCII letters alone ignore case.
        {"[海沙]滩.jpg", "海滩.jpg", true},
        {"[海沙]滩.jpg", "沙滩.jpg", true},
        {"[海沙]滩.jpg", "湖滩.jpg", false},
        {"[!海]滩.jpg", "沙滩.jpg", true},
        {"[!海]滩.jpg", "海滩.jpg", false},
        {"[一-龥]", "中", true},
        {"[一-龥]", "a", false},
        {"[aé]", "a", true},
        {"[aé]", "é", true},
        {"[aé]", "É", false},
        {"[éa-c]", "b", true},
        {"[a-é]", "z", true},
        {"[a-é]", "é", true},
        {"[é]", "\xE9", false},  // a stray byte is no character
        {"[\xE9]", "\xE9", true},
        // A lead byte without its trailing byte is an ordinary byte.
        {"\xC3", "\xC3", true},
        {"x\xC3*", "X\xC3zz", true},
        // Whole names only.
        {"abc", "abcd", false},
        {"abc", "ABC", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const MatchCase& c : cases) {
        const TMask mask(c.mask);
        EXPECT_EQ(mask.Matches(c.name), c.matches) << "mask \"" << c.mask << "\" name \"" << c.name << "\"";
    }
}

struct InvalidCase {
    std::string mask;
    int position;
};

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(Mask, InvalidMasksAndFaultPositions)
{
    UseUtf8Locale();
    const InvalidCase cases[] = {
        {"[", 2},                       // text ends before "]"
        {"[]", 2},                      // empty set
        {"[!]", 3},                     // negated empty set
        {"[-a]", 2},                    // "-" before any character
        {"[!-a]", 3},
        {"[a-]", 5},                    // "]" is the range end, so the set stays open
        {"*.[ab", 6},
        {"[é", 3},                      // positions count characters, not bytes
        {"[海-沙", 5},
        {"照片[", 4},
        {"ok[", 4},
        {Repeat("*a", 31), 62},         // the 31st star element is the last "a"
        {Repeat("*a", 30) + "*", 62},   // the end counts when the mask ends in "*"
        {Repeat("*[a]", 31), 122},    // the "[" of the 31st set
    };
    for (const InvalidCase& c : cases) {
        EXPECT_FALSE(IsValidMask(c.mask)) << c.mask;
        try {
            TMask mask(c.mask);
            ADD_FAILURE() << "no exception for " << c.mask;
        } catch (const EMaskException& e) {
            EXPECT_EQ(e.Mask(), c.mask);
            EXPECT_EQ(e.Position(), c.position) << c.mask;
            EXPECT_NE(std::string(e.what()).find(c.mask), std::string::npos) << e.what();
        }
    }
}

TEST(Mask, ValidMasksIncludingTheStarLimit)
{
    UseUtf8Locale();
    const std::string valid[] = {
        "[a-c-e]", "[a-]]", "[a--]", "*", "?", "*.*", "[!a]*", "a]!-",
        Repeat("*a", 30),               // exactly 30 star elements
        Repeat("*a", 29) + "*",         // 29 letters and the end
        Repeat("*a", 30) + "?",         // "?" after "a" is no star element
        Repeat("*a", 30) + "*?",        // ...but this would be 31
    };
    for (std::size_t i = 0; i + 1 < std::size(valid); ++i)
        EXPECT_TRUE(IsValidMask(valid[i])) << valid[i];
    EXPECT_FALSE(IsValidMask(valid[std::size(valid) - 1]));
}

TEST(Mask, ThirtyStarsAgainstALongNearMissAnswers)
{
    UseUtf8Locale();
    // Full backtracking would try every way of spreading 29 stars over 250
    // bytes (about 1e37 ways) before giving up.
    const TMask mask(Repeat("*a", 29) + "*b");
    const std::string nearMiss(250, 'a');
    EXPECT_FALSE(mask.Matches(nearMiss));
    EXPECT_TRUE(mask.Matches(nearMiss + "b"));
    const TMask sets(Repeat("*[a]", 29) + "*中");
    EXPECT_FALSE(sets.Matches(Repeat("a", 200) + "\xE4\xB8"));
    EXPECT_TRUE(sets.Matches(Repeat("a", 200) + "中"));
    // The near miss in a middle segment, which is retried at every place.
    const TMask middle(Repeat("*a", 28) + "*aaaaaaaab*");
    EXPECT_FALSE(middle.Matches(nearMiss));
    EXPECT_TRUE(middle.Matches(nearMiss + "b" + nearMiss));
}

// A straightforward reading of the mask language, working on the mask text
// itself with full backtracking over every star. Slow, but obviously right.
std::size_t Utf8Length(const std::string& s, std::size_t at)
{
    const unsigned char lead = static_cast<unsigned char>(s[at]);
    std::size_t len = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
    if (at + len > s.size())
        return 1;
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char b = static_cast<unsigned char>(s[at + k]);
        if (b < 0x80 || b > 0xBF)
            return 1;
    }
    return len;
}

unsigned char Up(char c)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return b >= 'a' && b <= 'z' ? b - 32 : b;
}

// A character of a text as a set compares it: ASCII upper-cased, a UTF-8
// character as its code point, a stray byte apart from every character.
long CharValueAt(const std::string& s, std::size_t at)
{
    const std::size_t len = Utf8Length(s, at);
    const unsigned char b = static_cast<unsigned char>(s[at]);
    if (len == 1)
        return b < 0x80 ? Up(s[at]) : 0x110000 + b;
    long cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
    return cp;
}

struct RefSet {
    std::vector<std::pair<long, long>> ranges;
    bool negated = false;
    std::size_t end = 0;  // index after "]"
    bool Has(long v) const
    {
        for (const auto& [lo, hi] : ranges)
            if (v >= lo && v <= hi)
                return true;
        return false;
    }
};

std::optional<RefSet> RefParseSet(const std::string& m, std::size_t i)
{
    RefSet set;
    ++i;
    if (i < m.size() && m[i] == '!') {
        set.negated = true;
        ++i;
    }
    long start = -1;
    while (true) {
        if (i >= m.size())
            return std::nullopt;
        if (m[i] == ']')
            break;
        if (m[i] == '-') {
            if (start < 0 || i + 1 >= m.size())
                return std::nullopt;
            const long end = CharValueAt(m, i + 1);
            if (end >= start)
                set.ranges.emplace_back(start, end);
            i += 1 + Utf8Length(m, i + 1);
        } else {
            start = CharValueAt(m, i);
            set.ranges.emplace_back(start, start);
            i += Utf8Length(m, i);
        }
    }
    if (set.ranges.empty())
        return std::nullopt;
    set.end = i + 1;
    return set;
}

// nullopt: the mask is invalid.
std::optional<bool> RefMatch(const std::string& m, std::size_t i, const std::string& s, std::size_t p)
{
    if (i == m.size())
        return p == s.size();
    if (m[i] == '*') {
        std::size_t j = i;
        while (j < m.size() && (m[j] == '*' || m[j] == '?'))
            ++j;
        std::optional<bool> result = false;
        for (std::size_t q = p; q <= s.size(); q += q < s.size() ? Utf8Length(s, q) : 1) {
            result = RefMatch(m, j, s, q);
            if (!result || *result)
                return result;
        }
        return result;
    }
    if (m[i] == '?')
        return p < s.size() ? RefMatch(m, i + 1, s, p + Utf8Length(s, p)) : std::optional<bool>(false);
    if (m[i] == '[') {
        const std::optional<RefSet> set = RefParseSet(m, i);
        if (!set)
            return std::nullopt;
        if (p >= s.size() || set->Has(CharValueAt(s, p)) == set->negated)
            return false;
        return RefMatch(m, set->end, s, p + Utf8Length(s, p));
    }
    const std::size_t len = Utf8Length(m, i);
    if (len > 1) {
        if (p >= s.size() || Utf8Length(s, p) != len || s.compare(p, len, m, i, len) != 0)
            return false;
        return RefMatch(m, i + len, s, p + len);
    }
    if (p >= s.size() || Utf8Length(s, p) != 1 || Up(s[p]) != Up(m[i]))
        return false;
    return RefMatch(m, i + 1, s, p + 1);
}

// The reference stops at the first invalid set it reaches; for the verdict
// on validity it has to look at the whole mask.
bool RefValid(const std::string& m)
{
    for (std::size_t i = 0; i < m.size();) {
        if (m[i] == '[') {
            const std::optional<RefSet> set = RefParseSet(m, i);
            if (!set)
                return false;
            i = set->end;
        } else {
            i += Utf8Length(m, i);
        }
    }
    return true;
}

TEST(Mask, AgreesWithBacktrackingReferenceOnRandomMasks)
{
    UseUtf8Locale();
    std::mt19937 rng(20261212);
    const std::vector<std::string> maskPieces = {
        "a", "A", "b", ".", "?", "*", "*", "é", "中", "\xC3", "\xA9", "-", "!", "]",
        "[ab]", "[!a]", "[a-c]", "[é-a]", "[aé]", "[!é]", "[a-c-b]", "[b-a]", "[a-]]", "[", "[-a]",
    };
    const std::vector<std::string> namePieces = {
        "a", "A", "b", "B", "c", ".", "é", "中", "\xC3", "\xA9", "\xB8", "\xE4", "-", "]",
    };
    auto pick = [&](const std::vector<std::string>& from, int maxCount) {
        std::string out;
        const int count = std::uniform_int_distribution<int>(0, maxCount)(rng);
        for (int k = 0; k < count; ++k)
            out += from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
        return out;
    };
    int compared = 0;
    int matched = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::string maskText = pick(maskPieces, 7);
        const bool valid = RefValid(maskText);
        ASSERT_EQ(IsValidMask(maskText), valid) << maskText;
        if (!valid)
            continue;
        const TMask mask(maskText);
        for (int k = 0; k < 25; ++k) {
            const std::string name = pick(namePieces, 9);
            const std::optional<bool> expected = RefMatch(maskText, 0, name, 0);
            ASSERT_TRUE(expected.has_value());
            ASSERT_EQ(mask.Matches(name), *expected) << "mask \"" << maskText << "\" name \"" << name << "\"";
            ++compared;
            matched += *expected;
        }
    }
    // Enough of both answers for the comparison to mean something.
    EXPECT_GT(compared, 40000);
    EXPECT_GT(matched, 2000);
}

TEST(MaskList, LoadsCheckedTextsAndMatchesAny)
{
    UseUtf8Locale();
    TMaskList list;
    list.LoadChecked({});
    EXPECT_EQ(list.Count(), 0u);  // all items unchecked: nothing loaded
    EXPECT_FALSE(list.MatchesAny("a.txt"));

    list.LoadChecked({"*.txt", "*.doc"});
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_TRUE(list.MatchesAny("A.TXT"));
    EXPECT_TRUE(list.MatchesAny("b.doc"));
    EXPECT_FALSE(list.MatchesAny("c.pdf"));

    // Loading again replaces, it does not add.
    list.LoadChecked({"*.pdf"});
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_FALSE(list.MatchesAny("a.txt"));

    // An invalid text throws and leaves no partial list behind.
    EXPECT_THROW(list.LoadChecked({"*.txt", "[", "*.doc"}), EMaskException);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_FALSE(list.MatchesAny("a.txt"));
}

}  // namespace
}  // namespace qx
