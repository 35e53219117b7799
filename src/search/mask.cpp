#include "search/mask.h"
#include "platform/tr_text.h"
#include "platform/format_text.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <utility>

namespace qx {
namespace {

using Element = TMask::Element;
using Kind = Element::Kind;

constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

// Only ASCII letters are folded: other bytes may be parts of multibyte
// characters, whose case the mask language leaves alone.
inline unsigned char UpperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Length in bytes of the character starting at `at`: more than 1 only for a
// complete multibyte character of the current LC_CTYPE. Bytes that do not
// start a valid character (a stray continuation byte, a cut-off sequence)
// stand for themselves, one byte each.
std::size_t CharLength(std::string_view text, std::size_t at)
{
    if (static_cast<unsigned char>(text[at]) < 0x80)
        return 1;  // ASCII is one character in every locale the program runs in
    std::mbstate_t state{};
    const std::size_t r = std::mbrlen(text.data() + at, text.size() - at, &state);
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r <= 1)
        return 1;
    return r;
}

// The wide character of the multibyte character at `at` (`length` bytes).
wchar_t WideAt(const unsigned char* text, std::size_t length)
{
    std::mbstate_t state{};
    wchar_t wc = 0;
    std::mbrtowc(&wc, reinterpret_cast<const char*>(text), length, &state);
    return wc;
}

// The one-based position, in characters, of the byte at `at`.
int CharPosition(std::string_view text, std::size_t at)
{
    int position = 1;
    for (std::size_t i = 0; i < at && i < text.size(); i += CharLength(text, i))
        ++position;
    if (at > text.size())
        position += static_cast<int>(at - text.size());
    return position;
}

std::string FaultText(const std::string& mask, int position, std::string_view reason)
{
    std::string text = "'" + mask + "' is an invalid mask at position " + std::to_string(position);
    if (!reason.empty()) {
        text += ": ";
        text += reason;
    }
    return text;
}

// Adds the characters from `lo` to `hi` to a set: one-byte characters (and
// stray bytes) to its bitset, multibyte characters as a range of wide
// characters.
void AddRange(Element& set, wchar_t lo, wchar_t hi)
{
    if (hi < lo)
        return;  // a range whose end lies below its start adds nothing
    for (wchar_t b = lo; b <= hi && b < 0x80; ++b)
        set.members.set(static_cast<std::size_t>(b));
    if (hi >= 0x80)
        set.wideMembers.emplace_back(std::max<wchar_t>(lo, 0x80), hi);
}

// A byte that starts no character stands for itself, apart from every
// character (beyond the last one Unicode has).
constexpr wchar_t kStrayByteBase = 0x110000;

// One character of a set as the set compares it: ASCII upper-cased (a-z), a
// multibyte character as its wide character, a stray byte apart.
wchar_t CharValue(const unsigned char* bytes, std::size_t length)
{
    if (length > 1)
        return WideAt(bytes, length);
    return bytes[0] < 0x80 ? static_cast<wchar_t>(UpperAscii(bytes[0])) : kStrayByteBase + bytes[0];
}

wchar_t SetValue(std::string_view mask, std::size_t at, std::size_t length)
{
    return CharValue(reinterpret_cast<const unsigned char*>(mask.data() + at), length);
}

// Reads the set whose "[" is at `open`; returns the index just past its "]".
std::size_t ParseSet(std::string_view mask, std::size_t open, Element& set)
{
    const std::size_t n = mask.size();
    auto fail = [&](std::size_t at, std::string_view reason) {
        throw EMaskException(std::string(mask), CharPosition(mask, at), reason);
    };
    set.kind = Kind::Set;
    set.length = 1;
    std::size_t i = open + 1;
    if (i < n && mask[i] == '!') {
        set.negated = true;
        ++i;
    }
    bool haveRangeStart = false;
    wchar_t rangeStart = 0;
    bool any = false;
    for (;;) {
        if (i >= n)
            fail(n, "the set is not closed with ']'");
        const unsigned char c = static_cast<unsigned char>(mask[i]);
        if (c == ']')
            break;
        if (c == '-') {
            if (!haveRangeStart)
                fail(i, "'-' comes before any character of the set");
            ++i;
            if (i >= n)
                fail(n, "the set is not closed with ']'");
            // The character after "-" is taken whatever it is, even "]".
            const std::size_t endLength = CharLength(mask, i);
            const wchar_t rangeEnd = SetValue(mask, i, endLength);
            i += endLength;
            AddRange(set, rangeStart, rangeEnd);
            any = any || rangeEnd >= rangeStart;
            // The range start stays: "a-c-e" is "a-e".
            continue;
        }
        const std::size_t length = CharLength(mask, i);
        rangeStart = SetValue(mask, i, length);
        haveRangeStart = true;
        AddRange(set, rangeStart, rangeStart);
        any = true;
        i += length;
    }
    if (!any)
        fail(i, "the set has no member");
    return i + 1;
}

// Where each character of a name begins: unit u is bytes [at[u], at[u + 1]).
// File names fit the buffer on the stack; longer texts take the vector.
class NameUnits {
public:
    explicit NameUnits(std::string_view name)
    {
        std::size_t* at = fixed_;
        if (name.size() + 1 > kFixed) {
            heap_.resize(name.size() + 1);
            at = heap_.data();
        }
        std::size_t count = 0;
        for (std::size_t i = 0; i < name.size(); i += CharLength(name, i))
            at[count++] = i;
        at[count] = name.size();
        at_ = at;
        count_ = count;
    }
    std::size_t Count() const { return count_; }
    std::size_t Start(std::size_t u) const { return at_[u]; }
    std::size_t Length(std::size_t u) const { return at_[u + 1] - at_[u]; }

private:
    static constexpr std::size_t kFixed = 512;
    std::size_t fixed_[kFixed];
    std::vector<std::size_t> heap_;
    const std::size_t* at_ = nullptr;
    std::size_t count_ = 0;
};

// Whether `e` matches character `pos` of the name (pos <= its count).
inline bool MatchesAt(const Element& e, const unsigned char* name, const NameUnits& units, std::size_t pos)
{
    const std::size_t count = units.Count();
    if (e.kind == Kind::EndOfName)
        return pos == count;
    if (pos >= count)
        return false;
    const unsigned char* at = name + units.Start(pos);
    const std::size_t length = units.Length(pos);
    switch (e.kind) {
    case Kind::Literal:
        return length == 1 && UpperAscii(at[0]) == e.bytes[0];
    case Kind::MultiByte:
        return length == e.byteLength && std::memcmp(at, e.bytes, length) == 0;
    case Kind::Any:
        return true;
    case Kind::Set: {
        if (length == 1 && at[0] < 0x80)
            return e.members[UpperAscii(at[0])] != e.negated;
        const wchar_t wc = CharValue(at, length);
        bool in = false;
        for (const auto& [lo, hi] : e.wideMembers)
            in = in || (wc >= lo && wc <= hi);
        return in != e.negated;
    }
    case Kind::EndOfName:
        break;
    }
    return false;
}

// The first character from `from` on where `e` matches, or kNowhere.
inline std::size_t FirstPlace(const Element& e, const unsigned char* name, const NameUnits& units, std::size_t from)
{
    const std::size_t count = units.Count();
    if (from > count)
        return kNowhere;
    if (e.kind == Kind::EndOfName)
        return count;
    if (e.kind == Kind::Any)
        return from < count ? from : kNowhere;
    for (std::size_t pos = from; pos + e.length <= count; ++pos)
        if (MatchesAt(e, name, units, pos))
            return pos;
    return kNowhere;
}

}  // namespace

EMaskException::EMaskException(std::string mask, int position)
    : EMaskException(std::move(mask), position, {})
{
}

EMaskException::EMaskException(std::string mask, int position, std::string_view reason)
    : std::runtime_error(FaultText(mask, position, reason)), mask_(std::move(mask)), position_(position)
{
}

TMask::TMask(std::string_view mask)
{
    const std::size_t n = mask.size();
    bool pendingStar = false;
    int starElements = 0;
    auto append = [&](Element e, std::size_t at) {
        if (pendingStar && ++starElements > kMaxStarElements)
            throw EMaskException(std::string(mask), CharPosition(mask, at),
                                 "more than 30 elements follow a '*'");
        e.starBefore = pendingStar;
        pendingStar = false;
        elements_.push_back(e);
    };

    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(mask[i]);
        Element e;
        if (c == '*') {
            pendingStar = true;  // a run of stars is one star
            ++i;
        } else if (c == '?') {
            // The language drops a "?" that follows a star: "*?" is "*" and
            // "*??a" is "*a".
            if (!pendingStar) {
                e.kind = Kind::Any;
                e.length = 1;
                append(e, i);
            }
            ++i;
        } else if (c == '[') {
            const std::size_t next = ParseSet(mask, i, e);
            append(e, i);
            i = next;
        } else if (const std::size_t charLength = CharLength(mask, i); charLength > 1) {
            e.kind = Kind::MultiByte;
            e.length = 1;
            e.byteLength = static_cast<std::uint8_t>(charLength);
            std::memcpy(e.bytes, mask.data() + i, charLength);
            append(e, i);
            i += charLength;
        } else {
            e.kind = Kind::Literal;
            e.length = 1;
            e.bytes[0] = UpperAscii(c);
            append(e, i);
            ++i;
        }
    }
    Element end;
    end.kind = Kind::EndOfName;
    end.length = 0;
    append(end, n);

    for (std::size_t k = 0; k < elements_.size(); ++k)
        if (elements_[k].starBefore)
            lastStar_ = k;
    if (lastStar_ != kNowhere)
        for (std::size_t k = lastStar_; k < elements_.size(); ++k)
            tailLength_ += elements_[k].length;
}

// Every element but the end matches exactly one character at a given
// place, so the stars split the mask into fixed-width segments. Placing each
// segment at the first place it fits never loses a match that a later place
// would have found (the rest of the name only gets longer), so on a failure
// only the most recent star needs to move on by one character; earlier stars
// never need revisiting. This gives the same answers as full backtracking
// over every star, in at most (name length x mask length) steps. The last
// segment is anchored at the end of the name and is tried there only.
bool TMask::Matches(std::string_view name) const noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const NameUnits units(name);
    const std::size_t size = units.Count();
    const std::size_t count = elements_.size();

    std::size_t elem = 0;
    std::size_t pos = 0;
    std::size_t starElem = kNowhere;  // first element of the current star segment
    std::size_t starPos = 0;          // where that segment is being tried

    while (elem < count) {
        const Element& e = elements_[elem];
        if (e.starBefore) {
            if (elem == lastStar_) {
                // Reached only going forward, with the earlier segments as far
                // left as they can be: moving them could not make room.
                if (size - pos < tailLength_)
                    return false;
                pos = size - tailLength_;
                for (; elem < count; ++elem) {
                    if (!MatchesAt(elements_[elem], bytes, units, pos))
                        return false;
                    pos += elements_[elem].length;
                }
                return true;
            }
            if (elem != starElem) {
                starElem = elem;
                starPos = pos;
            }
            const std::size_t place = FirstPlace(e, bytes, units, starPos);
            if (place == kNowhere)
                return false;
            starPos = place;
            pos = place + e.length;
            ++elem;
            continue;
        }
        if (MatchesAt(e, bytes, units, pos)) {
            pos += e.length;
            ++elem;
            continue;
        }
        if (starElem == kNowhere)
            return false;
        elem = starElem;
        ++starPos;
    }
    return true;
}

std::string InvalidMaskText(std::string_view mask)
{
    return FormatText(Tr("Quorvix", "\"%s\" is no valid mask. See help for\r\nmore information about the mask's syntax."), std::string(mask).c_str());
}

bool IsValidMask(std::string_view mask)
{
    try {
        TMask compiled(mask);
        return true;
    } catch (const EMaskException&) {
        return false;
    }
}

void TMaskList::LoadChecked(const std::vector<std::string>& checkedTexts)
{
    masks_.clear();
    std::vector<TMask> compiled;
    compiled.reserve(checkedTexts.size());
    for (const std::string& text : checkedTexts)
        compiled.emplace_back(text);
    masks_ = std::move(compiled);
}

bool TMaskList::MatchesAny(std::string_view name) const noexcept
{
    for (const TMask& mask : masks_)
        if (mask.Matches(name))
            return true;
    return false;
}

}  // namespace qx
