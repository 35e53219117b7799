// Deleting the files of the checked rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"
#include "results/checked_run.h"
#include "results/result_list.h"
#include "results/safety_checks.h"
#include "search/result_row.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr std::string_view kMsgDeleteAllCopies =
    QX_TRANSLATE_NOOP("Quorvix", "In some cases you have checked all files of a pair. That means,\n\r"
    "if you continue, all existing copies of these files will be deleted,\n\r"
    "not only duplicates. In general, this is not what you want!\r\n\r\n"
    "Do you really want to continue?");
inline constexpr std::string_view kMsgDeleteNothingChecked = QX_TRANSLATE_NOOP("Quorvix", "没有文件被选中.你可以查看要删除的文件.");
inline constexpr const char* kFmtDeleteConfirm =
    QX_TRANSLATE_NOOP("Quorvix", "You're about to delete %llu files with a total size of %llu kB.\r\n"
    "Warning: The files are deleted directly, not moved to the Recycle Bin.\n\r\r\n"
    "If you're not perfectly sure the files can be deleted, it is recommended\r\n"
    "to move them to a backup folder to delete them later or restore them.\r\n\r\n"
    "Do you really want to continue?");
// The confirmation when deleted files go to the trash instead.
inline constexpr const char* kFmtTrashConfirm = QX_TRANSLATE_NOOP("Quorvix",
    "You're about to move %llu files with a total size of %llu kB to the trash.\r\n"
    "They can be restored from the trash until it is emptied.\r\n\r\n"
    "Do you really want to continue?");
inline constexpr std::string_view kStatusDeleting = QX_TRANSLATE_NOOP("Quorvix", "状态:删除选中的文件...");
inline constexpr std::string_view kMsgSomeNotDeleted = QX_TRANSLATE_NOOP("Quorvix", "一些文件无法被删除.");
inline constexpr std::string_view kMsgKeptCopyLine = QX_TRANSLATE_NOOP("Quorvix", "- a kept copy was changed or removed after the search");

// The Delete command: the checks and questions, then the delete loop, the
// summary, the clean-up of single rows, back to idle. A checked file is
// deleted only while an unchecked row of its group is still the listed file
// with exactly the same bytes (FileOps::DeleteDuplicate); only a group with
// every row checked, which the user was warned about and confirmed, goes
// without a kept copy. A file that cannot go stays, and the message after
// the loop names it with its reason.
// `systemFolders` are the folders the system-folder question is about.
// With Removal::Trash the files go to the desktop's trash, guarded the
// same way; only the confirmation says so.
FileRunOutcome DeleteCheckedFiles(ResultList& list, FileOpsUi& ui, FileOps& ops,
                                  const std::vector<std::string>& systemFolders, Removal removal = Removal::Unlink);

}  // namespace qx
