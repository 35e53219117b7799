#include "search/match_lower.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace qx {

namespace {

// Appends the lower-case form of `wc`, or `original` when the lower-case
// character has no encoding in the charset.
void AppendLower(std::string& out, wchar_t wc, std::string_view original)
{
    const wchar_t lower = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc)));
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t n = std::wcrtomb(buffer, lower, &state);
    if (n == static_cast<std::size_t>(-1))
        out.append(original);
    else
        out.append(buffer, n);
}

}  // namespace

LocaleLowerCaser::LocaleLowerCaser()
{
    for (int c = 1; c < 128; ++c) {
        const char byte = static_cast<char>(c);
        std::mbstate_t state{};
        wchar_t wc = 0;
        // Only a byte that is a whole character on its own may use the table.
        if (std::mbrtowc(&wc, &byte, 1, &state) == 1) {
            AppendLower(singleByte_[c], wc, std::string_view(&byte, 1));
            singleByteValid_[c] = true;
        }
    }
}

std::string LocaleLowerCaser::operator()(std::string_view text) const
{
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state{};
    std::size_t k = 0;
    while (k < text.size()) {
        const unsigned char byte = static_cast<unsigned char>(text[k]);
        if (byte < 128 && byte != 0 && singleByteValid_[byte]) {
            out += singleByte_[byte];
            ++k;
            continue;
        }
        wchar_t wc = 0;
        const std::size_t n = std::mbrtowc(&wc, text.data() + k, text.size() - k, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
            // Not a valid (or complete) character: keep the byte and start afresh.
            out += static_cast<char>(byte);
            state = std::mbstate_t{};
            ++k;
            continue;
        }
        AppendLower(out, wc, text.substr(k, n));
        k += n;
    }
    return out;
}

}  // namespace qx
