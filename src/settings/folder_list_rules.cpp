/*
 * Decides, as data, whether a chosen folder may be appended to the search list and which notices
 * explain the decision; names are compared with the locale's lower case. FormatNotice fills the %s
 * inserts of the translated texts.
 */
#include "settings/folder_list_rules.h"

#include "search/match_lower.h"

namespace qx {

std::string AnsiLowerCase(std::string_view text)
{
    return LocaleLowerCaser()(text);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    const LocaleLowerCaser lower;
    return lower(a) == lower(b);
}

std::string FormatNotice(const char* format, std::string_view first, std::string_view second)
{
    std::string out;
    int used = 0;
    for (const char* p = format; *p; ++p) {
        // The first "%s" takes `first` and every later one takes `second`; a '%' before any other
        // byte is copied as it is.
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
        // An entry that differs from the new path only in letter case counts as already listed,
        // and nothing is appended.
        if (SameTextIgnoringCase(entry.Path, newPath)) {
            d.Notices.push_back({MsgKind::Information, FormatNotice(Tr("Quorvix", kFmtFolderAlreadyListed), newPath)});
            return d;
        }
    }
    bool checked = true;
    for (const FolderItem& entry : listed) {
        // Only recursive entries refuse a folder inside them; one inside an unchecked entry may be
        // added.
        if (entry.Recursive && IsSubFolder(newPath, entry.Path)) {
            d.Notices.push_back({MsgKind::Error, FormatNotice(Tr("Quorvix", kFmtInsideCheckedFolder), newPath, entry.Path)});
            return d;
        }
        // Only the first listed folder inside the new one is named; one is
        // enough to explain why the new entry goes in without subfolders.
        if (checked && IsSubFolder(entry.Path, newPath)) {
            // An information notice pushed here stays in the decision even when a later entry
            // returns an error.
            d.Notices.push_back({MsgKind::Information, FormatNotice(Tr("Quorvix", kFmtListedFolderInside), entry.Path, newPath)});
            checked = false;
        }
    }
    d.Append = true;
    // With "/a/b" listed, adding "/a" appends "/a" unchecked, so the files in "/a/b" are not
    // searched twice.
    d.Checked = checked;
    return d;
}

}  // namespace qx
