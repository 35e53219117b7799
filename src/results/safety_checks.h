// The checks before checked files are deleted or moved: a group with every
// copy checked, and checked files inside system folders. Also the small
// interface through which delete and move talk to the window, so that every
// question can be answered by a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_kind.h"
#include "results/result_list.h"
#include "search/result_row.h"
#include "search/search_host.h"  // Animation
#include "platform/tr_text.h"

namespace qx {

enum class Reply { Ok, Yes, No, Cancel };

// What delete and move need from the window. Every call but the boxes has a
// do-nothing default.
class FileOpsUi {
public:
    virtual ~FileOpsUi() = default;

    // A box of the message service (Question: Yes/No; the others: OK).
    virtual Reply Notice(std::string_view text, MsgKind kind) = 0;
    // The system-folder question: its own box, caption "警告", warning icon,
    // Yes, No and Cancel.
    virtual Reply AskSystemFolders(std::string_view text) = 0;
    // Scrolls the row into view (one row height above the top) and gives it
    // the focus without changing the selection.
    virtual void RevealRow(std::size_t /*index*/) {}
    // The window's busy/idle switch.
    virtual void SetFormState(bool /*busy*/) {}
    // The busy cursor (arrow with hourglass) on or back to the default.
    virtual void SetBusyCursor(bool /*on*/) {}
    // Repainting of the rows suspended / resumed with the whole list
    // repainted.
    virtual void BeginRowsChange() {}
    virtual void EndRowsChange() {}
    // Removes rows of the list; the window does it through its list model so
    // that the view hears of it. `indices` are in increasing order.
    virtual void RemoveRows(ResultList& list, std::vector<std::size_t> indices) { list.RemoveRows(std::move(indices)); }
    // Group parities of rows have changed.
    virtual void RowsRecoloured() {}
    // The destination folder dialog of the move: nothing when cancelled, an
    // empty text when the choice is no file-system folder.
    virtual std::optional<std::string> ChooseDestination() { return std::nullopt; }

    // The status area while the loop runs.
    virtual void SetStatus(std::string_view /*text*/) {}
    virtual void SetPercentText(std::string_view /*text*/) {}
    virtual void SetProgress(int /*position*/, int /*maximum*/) {}
    virtual void SetAnimation(Animation /*clip*/) {}
    // One step of the message loop.
    virtual void ProcessMessages() {}
};

// The first row of the first group whose rows are all checked, a group of
// one row included.
std::optional<std::size_t> FindFullyCheckedGroup(RowsView rows);

// Same, and brings the group into view and focuses its first row.
bool FindFullyCheckedGroup(RowsView rows, FileOpsUi& ui);

// Whether `path` begins with the non-empty `prefix`, ignoring case in the
// current locale; lengths are in bytes.
bool StartsWithFolder(std::string_view path, std::string_view prefix);
bool UnderAnyFolder(std::string_view path, const std::vector<std::string>& prefixes);

inline constexpr std::string_view kCaptionSystemFolders = QX_TRANSLATE_NOOP("Quorvix", "警告");
inline constexpr std::string_view kMsgSystemFolders =
    QX_TRANSLATE_NOOP("Quorvix", "你必须检查您的Windows或程序文件的文件\r\n目录.删除这些文件可能会损害您的系统或安装\r\n"
    "软件,除非你完全知道自己在做什么.你愿意让Quorvix跳过这些文件吗(推荐)?\r\n"
    "(提示:一般来说,最好是只扫描您已收集的文件或者自己创建的文件.例如音乐文件,下载或\"我的文档\".)");

struct SystemFolderChoice {
    bool Proceed = true;                // false: the user cancelled
    bool Skip = false;                  // leave out checked rows under the prefixes
    std::vector<std::string> Prefixes;  // the system folders, each ending in '/'
};

// Asks once, when a checked row lies under a system folder, whether such
// rows are to be skipped. `folders` are the system folders without '/'.
SystemFolderChoice ConfirmSystemFolders(RowsView rows, FileOpsUi& ui,
                                        const std::vector<std::string>& folders);

}  // namespace qx
