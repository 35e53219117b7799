#include "results/safety_checks.h"

#include "results/groups.h"

#include <cwchar>
#include <cwctype>

namespace qx {

std::optional<std::size_t> FindFullyCheckedGroup(RowsView rows)
{
    // Every group counts, a lone row at the very end of the list too: the
    // delete relies on this warning for every group it may empty.
    for (const RowGroup& group : GroupsOf(rows)) {
        bool allChecked = true;
        for (std::size_t i = group.Begin; i < group.End && allChecked; ++i)
            allChecked = rows[i].Checked;
        if (allChecked)
            return group.Begin;
    }
    return std::nullopt;
}

bool FindFullyCheckedGroup(RowsView rows, FileOpsUi& ui)
{
    auto first = FindFullyCheckedGroup(rows);
    if (first)
        ui.RevealRow(*first);
    return first.has_value();
}

namespace {

// The text as wide characters of the current locale; nothing when it is not
// valid in the locale's charset (a cut through a character, say).
std::optional<std::wstring> Widen(std::string_view text)
{
    std::wstring out;
    std::mbstate_t state{};
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        wchar_t wc = 0;
        std::size_t n = std::mbrtowc(&wc, p, left, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2))
            return std::nullopt;
        if (n == 0)
            n = 1;  // an embedded NUL byte
        out.push_back(wc);
        p += n;
        left -= n;
    }
    return out;
}

}  // namespace

bool StartsWithFolder(std::string_view path, std::string_view prefix)
{
    if (prefix.empty() || path.size() < prefix.size())
        return false;
    std::string_view head = path.substr(0, prefix.size());
    if (head == prefix)
        return true;
    auto a = Widen(head);
    auto b = Widen(prefix);
    if (!a || !b || a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i)
        if (std::towlower(static_cast<wint_t>((*a)[i])) != std::towlower(static_cast<wint_t>((*b)[i])))
            return false;
    return true;
}

bool UnderAnyFolder(std::string_view path, const std::vector<std::string>& prefixes)
{
    for (const std::string& prefix : prefixes)
        if (StartsWithFolder(path, prefix))
            return true;
    return false;
}

SystemFolderChoice ConfirmSystemFolders(RowsView rows, FileOpsUi& ui,
                                        const std::vector<std::string>& folders)
{
    SystemFolderChoice choice;
    for (const std::string& folder : folders)
        if (!folder.empty())
            choice.Prefixes.push_back(folder.back() == '/' ? folder : folder + '/');

    for (std::size_t i = rows.size(); i-- > 0;) {
        if (!rows[i].Checked || !UnderAnyFolder(rows[i].Folder, choice.Prefixes))
            continue;
        switch (ui.AskSystemFolders(kMsgSystemFolders)) {
        case Reply::Yes: choice.Skip = true; break;
        case Reply::No: break;
        default: choice.Proceed = false; break;
        }
        break;
    }
    return choice;
}

}  // namespace qx
