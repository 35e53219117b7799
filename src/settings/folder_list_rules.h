// What adding a folder to the search list decides, as plain data: the
// notices to show (in order) and whether and how the folder is appended.
// The window only runs the dialog, shows the notices and edits the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/message_service.h"
#include "search/run_checks.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr const char* kMsgInvalidFolderChoice =
    QX_TRANSLATE_NOOP("Quorvix", "您刚才选择的文件夹是无效的（例如计算机名或一个空磁盘驱动器）.\r\n");
inline constexpr const char* kFmtInsideCheckedFolder =
    QX_TRANSLATE_NOOP("Quorvix", "你刚才选择的(\"%s\")是子目录文件夹\"%s\",已经在列表中.所以新的文件夹将会被扫瞄两次.");
inline constexpr const char* kFmtListedFolderInside =
    QX_TRANSLATE_NOOP("Quorvix", "列表中的文件夹 (\"%s\")是您刚才已选择的(\"%s\").文件夹中的子目录,如果你不删除它你将无法再次搜索.");

struct FolderNotice {
    MsgKind Kind;
    std::string Text;
};

struct AddFolderDecision {
    bool Append = false;  // false: the list stays as it is
    bool Checked = false; // check mark of the appended entry (include subfolders)
    std::vector<FolderNotice> Notices;
};

// Decides the addition of `newPath` (as the folder dialog returned it) to a
// folder list holding `listed`.
AddFolderDecision DecideAddFolder(const std::vector<FolderItem>& listed, const std::string& newPath);

// Equality of two list entries as the list's own search sees it: letter case
// ignored (the locale's wide-character case mapping).
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// The locale's lower case of a byte string (multibyte characters of the
// current LC_CTYPE); bytes that form no character are kept as they are.
std::string AnsiLowerCase(std::string_view text);

// Formats a message with up to two "%s" inserts.
std::string FormatNotice(const char* format, std::string_view first, std::string_view second = {});

}  // namespace qx
