// Moving the files of the checked rows into a chosen folder, below which
// each file keeps its whole folder path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"
#include "results/delete_files.h"
#include "results/result_list.h"
#include "results/safety_checks.h"
#include "search/result_row.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr std::string_view kMsgMoveAllCopies =
    QX_TRANSLATE_NOOP("Quorvix", "In some cases you have checked all files of a pair. That means,\r\n"
    "if you continue, all existing copies of these files will be moved.\r\n\r\n"
    "Do you want to continue?");
inline constexpr std::string_view kMsgMoveNothingChecked =
    QX_TRANSLATE_NOOP("Quorvix", "No files are checked. You have to check the files you want to move.");
inline constexpr const char* kFmtMoveConfirm =
    QX_TRANSLATE_NOOP("Quorvix", "You're about to move %llu files with a total size of %llu kB.\r\n"
    "You will be asked where to move the files.\r\n"
    "The directory structure will be preserved,\r\n"
    "existing files won't be overwritten.\r\n\r\n"
    "Do you want to continue?");
inline constexpr std::string_view kMsgInvalidFolder =
    QX_TRANSLATE_NOOP("Quorvix", "The folder you've just chosen is invalid\r\n(e.g. a computername or an empty disk drive).");
inline constexpr const char* kFmtStatusMoving = QX_TRANSLATE_NOOP("Quorvix", "Status: moving checked files to \"%s\"...");
inline constexpr std::string_view kMsgNoWriteAccess =
    QX_TRANSLATE_NOOP("Quorvix", "It seems you are not allowed to write to the\r\nspecified destination directory. Continue anyway?");
inline constexpr const char* kFmtDiskFull =
    QX_TRANSLATE_NOOP("Quorvix", "The destination drive is full, no more files will be moved.\r\n"
    "Free up %llu kB of space and try again or choose a\r\n"
    "destination directory on a different volume.");
inline constexpr const char* kFmtLowSpace =
    QX_TRANSLATE_NOOP("Quorvix", "There is only %llu kB space available on the destination drive.\r\n"
    "The checked files are %llu kB in size. If you are not moving\r\n"
    "files within the same volume (e.g. from d:\\foo\\bar to d:\\backup)\r\n"
    "you will need to free up %llu kB of space first. Continue anyway?");
inline constexpr std::string_view kMsgSomeNotMoved =
    QX_TRANSLATE_NOOP("Quorvix", "Some files couldn't be moved. Possible reasons are:\r\n"
    "- an existing file would have been overwritten\r\n"
    "- there is no free space left on the destination drive\r\n"
    "- the destination drive is write protected");

// The folder path of a file of `sourceFolder` below the destination: the
// source folder without its leading '/'.
std::string RelativeFolderOf(const std::string& sourceFolder);

// The folder a file of `sourceFolder` goes to: the destination (ending in
// '/') followed by the source folder without its leading '/', so that
// /home/u/music/rock/ moved to /backup/ becomes /backup/home/u/music/rock/.
std::string TargetFolderFor(const std::string& destination, const std::string& sourceFolder);

// Whether the move may go on as far as the free space of `destination` is
// concerned; asks when the checked files may not fit. Sets `writeAllowed`
// when the user said Yes to the no-write-access question.
bool CheckFreeSpace(const std::string& destination, std::uint64_t checkedSize, bool& writeAllowed,
                    FileOpsUi& ui, FileOps& ops);

// The move into `chosen` (as the folder dialog gave it) once every question
// before it has been answered.
FileRunOutcome MoveCheckedFiles(ResultList& list, FileOpsUi& ui, FileOps& ops,
                                const std::string& chosen, const SystemFolderChoice& system);

// The Move command: the checks and questions, the destination, then the move.
FileRunOutcome MoveCommand(ResultList& list, FileOpsUi& ui, FileOps& ops,
                           const std::vector<std::string>& systemFolders);

}  // namespace qx
