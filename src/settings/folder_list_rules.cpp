#include "settings/folder_list_rules.h"

#include <cwchar>
#include <cwctype>

namespace qx {

namespace {

// Lower-cases a multibyte text character by character; a byte that starts
// no valid character is passed on unchanged, so that a failed conversion
// never alters a name.
std::string MapLower(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::mbstate_t state{};
    std::size_t i = 0;
    while (i < text.size()) {
        wchar_t wc = 0;
        std::size_t n = std::mbrtowc(&wc, text.data() + i, text.size() - i, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
            // Invalid, truncated or an embedded NUL: keep the byte itself.
            out.push_back(text[i]);
            state = std::mbstate_t{};
            ++i;
            continue;
        }
        char buf[MB_LEN_MAX];
        std::mbstate_t outState{};
        std::size_t m = std::wcrtomb(buf, static_cast<wchar_t>(std::towlower(static_cast<wint_t>(wc))), &outState);
        if (m == static_cast<std::size_t>(-1))
            out.append(text.data() + i, n);
        else
            out.append(buf, m);
        i += n;
    }
    return out;
}

}  // namespace

std::string AnsiLowerCase(std::string_view text)
{
    return MapLower(text);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    return MapLower(a) == MapLower(b);
}

bool PassesPathFormTest(std::string_view path)
{
    return path.size() >= 2 && path[0] == '/' && path[1] != '/';
}

std::string FormatNotice(const char* format, std::string_view first, std::string_view second)
{
    std::string out;
    int used = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out.append(used == 0 ? first : second);
            ++used;
            ++p;
        } else {
            out.push_back(*p);
        }
    }
    return out;
}

AddFolderDecision DecideAddFolder(const std::vector<FolderItem>& listed, const std::string& newPath)
{
    AddFolderDecision d;
    if (newPath.empty()) {
        d.Notices.push_back({MsgKind::Error, kMsgInvalidFolderChoice});
        return d;
    }
    for (const FolderItem& entry : listed) {
        if (SameTextIgnoringCase(entry.Path, newPath)) {
            d.Notices.push_back({MsgKind::Information, FormatNotice(kFmtFolderAlreadyListed, newPath)});
            return d;
        }
    }
    bool checked = true;
    for (const FolderItem& entry : listed) {
        if (entry.Recursive && IsSubFolder(newPath, entry.Path)) {
            d.Notices.push_back({MsgKind::Error, FormatNotice(kFmtInsideCheckedFolder, newPath, entry.Path)});
            return d;
        }
        // Only the first listed folder inside the new one is named; one is
        // enough to explain why the new entry goes in without subfolders.
        if (checked && IsSubFolder(entry.Path, newPath)) {
            d.Notices.push_back({MsgKind::Information, FormatNotice(kFmtListedFolderInside, entry.Path, newPath)});
            checked = false;
        }
    }
    d.Append = true;
    d.Checked = checked;
    return d;
}

}  // namespace qx
