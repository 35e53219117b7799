#include "search/mask.h"
#include "platform/tr_text.h"
#include "platform/format_text.h"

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
    std::mbstate_t state{};
    const std::size_t r = std::mbrlen(text.data() + at, text.size() - at, &state);
    if (r == static_cast<std::size_t>(-1) || r == static_cast<std::size_t>(-2) || r <= 1)
        return 1;
    return r;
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

// Reads the set whose "[" is at `open`; returns the index just past its "]".
std::size_t ParseSet(std::string_view mask, std::size_t open, Element& set)
{
    const std::size_t n = mask.size();
    auto fail = [&](std::size_t at, std::string_view reason) {
        throw EMaskException(std::string(mask), static_cast<int>(at + 1), reason);
    };
    set.kind = Kind::Set;
    set.length = 1;
    std::size_t i = open + 1;
    if (i < n && mask[i] == '!') {
        set.negated = true;
        ++i;
    }
    bool haveRangeStart = false;
    unsigned char rangeStart = 0;
    for (;;) {
        if (i >= n)
            fail(n, "the set is not closed with ']'");
        const unsigned char c = static_cast<unsigned char>(mask[i]);
        if (c == ']')
            break;
        const std::size_t charLength = CharLength(mask, i);
        if (charLength > 1) {
            // A set tests single bytes, so a multibyte character cannot be a member.
            i += charLength;
            continue;
        }
        if (c == '-') {
            if (!haveRangeStart)
                fail(i, "'-' comes before any character of the set");
            ++i;
            if (i >= n)
                fail(n, "the set is not closed with ']'");
            // The character after "-" is taken whatever it is, even "]". If
            // it is multibyte, its first byte ends the range and the rest of
            // it is consumed, so its trailing bytes do not become members.
            const unsigned char rangeEnd = UpperAscii(static_cast<unsigned char>(mask[i]));
            i += CharLength(mask, i);
            for (unsigned b = rangeStart; b <= rangeEnd; ++b)
                set.members.set(b);
            // The range start stays: "a-c-e" is "a-e".
            continue;
        }
        rangeStart = UpperAscii(c);
        haveRangeStart = true;
        set.members.set(rangeStart);
        ++i;
    }
    if (set.members.none())
        fail(i, "the set has no member");
    return i + 1;
}

// Whether `e` matches at `pos` (pos <= name size).
inline bool MatchesAt(const Element& e, const unsigned char* name, std::size_t size, std::size_t pos)
{
    switch (e.kind) {
    case Kind::Literal:
        return pos < size && UpperAscii(name[pos]) == e.bytes[0];
    case Kind::MultiByte:
        return size - pos >= e.length && std::memcmp(name + pos, e.bytes, e.length) == 0;
    case Kind::Any:
        return pos < size;
    case Kind::Set:
        return pos < size && e.members[UpperAscii(name[pos])] != e.negated;
    case Kind::EndOfName:
        return pos == size;
    }
    return false;
}

// The first position from `from` on where `e` matches, or kNowhere.
inline std::size_t FirstPlace(const Element& e, const unsigned char* name, std::size_t size, std::size_t from)
{
    if (from > size)
        return kNowhere;
    if (e.kind == Kind::EndOfName)
        return size;
    if (e.kind == Kind::Any)
        return from < size ? from : kNowhere;
    for (std::size_t pos = from; pos + e.length <= size; ++pos)
        if (MatchesAt(e, name, size, pos))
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
            throw EMaskException(std::string(mask), static_cast<int>(at + 1),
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
            e.length = static_cast<std::uint8_t>(charLength);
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

// Every element but the end matches a fixed number of bytes at a given
// place, so the stars split the mask into fixed-width segments. Placing each
// segment at the first place it fits never loses a match that a later place
// would have found (the rest of the name only gets longer), so on a failure
// only the most recent star needs to move on by one byte; earlier stars never
// need revisiting. This gives the same answers as full backtracking over
// every star, in at most (name length x mask length) steps. The last segment
// is anchored at the end of the name and is tried there only.
bool TMask::Matches(std::string_view name) const noexcept
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t size = name.size();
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
                    if (!MatchesAt(elements_[elem], bytes, size, pos))
                        return false;
                    pos += elements_[elem].length;
                }
                return true;
            }
            if (elem != starElem) {
                starElem = elem;
                starPos = pos;
            }
            const std::size_t place = FirstPlace(e, bytes, size, starPos);
            if (place == kNowhere)
                return false;
            starPos = place;
            pos = place + e.length;
            ++elem;
            continue;
        }
        if (MatchesAt(e, bytes, size, pos)) {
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
