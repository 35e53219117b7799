#include "controls/link_finder.h"

#include <algorithm>

namespace qx {

namespace {

constexpr std::u16string_view kPrefixes[] = {u"http://", u"https://", u"ftp://", u"www.", u"mailto:"};

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool IsWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'@' || c == u'.' || c == u'-';
}

// Characters a link cannot contain: spaces of every kind, controls, and
// the brackets and quotes that usually enclose one.
bool EndsLink(char16_t c)
{
    return c <= 0x20 || c == 0x7F || c == 0x00A0 || c == 0x2028 || c == 0x2029 || c == 0x3000 || c == 0xFFFC ||
           (c >= 0x2000 && c <= 0x200B) || c == u'<' || c == u'>' || c == u'"';
}

std::size_t PrefixAt(std::u16string_view text, std::size_t i)
{
    for (const std::u16string_view p : kPrefixes) {
        if (text.size() - i < p.size())
            continue;
        bool match = true;
        for (std::size_t k = 0; k < p.size() && match; ++k)
            match = Lower(text[i + k]) == p[k];
        if (match)
            return p.size();
    }
    return 0;
}

// Drops closing punctuation from the end; a ")" stays when the link opened
// one (as in https://example.org/a_(b)).
std::size_t TrimEnd(std::u16string_view link)
{
    // The brackets are counted once and then as they are dropped, so a link
    // ending in many of them costs no more than a short one.
    const auto opened = std::count(link.begin(), link.end(), u'(');
    auto closed = std::count(link.begin(), link.end(), u')');
    std::size_t n = link.size();
    while (n > 0) {
        const char16_t c = link[n - 1];
        if (c == u')') {
            if (opened >= closed)
                break;
            --closed;
        } else if (std::u16string_view(u".,;:!?'}]").find(c) == std::u16string_view::npos) {
            break;
        }
        --n;
    }
    return n;
}

}  // namespace

std::vector<TextRange> FindLinks(std::u16string_view text)
{
    std::vector<TextRange> links;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t prefix = (i == 0 || !IsWordChar(text[i - 1])) ? PrefixAt(text, i) : 0;
        if (prefix == 0) {
            ++i;
            continue;
        }
        std::size_t end = i + prefix;
        while (end < text.size() && !EndsLink(text[end]))
            ++end;
        const std::size_t length = TrimEnd(text.substr(i, end - i));
        if (length > prefix)
            links.push_back({i, length});
        i = std::max(end, i + 1);
    }
    return links;
}

}  // namespace qx
