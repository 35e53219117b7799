// The checks a search makes before it starts and the outcome texts it shows
// afterwards, as plain functions the window and quorvix-find share.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/file_table.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr std::string_view kMsgNoCriterion =
    QX_TRANSLATE_NOOP("Quorvix", "你必须选择至少一个做为标准,\r\n例如大小和CRC32.");
inline constexpr std::string_view kMsgCrcWithoutSize =
    QX_TRANSLATE_NOOP("Quorvix", "You have selected a CRC32 checksum comparison but no size comparison.\r\n"
    "This is NOT recommended. Two files are only identical in content if both\r\n"
    "their file size and their CRC32 checksum match.\r\n\r\n"
    "Do you want to include a size comparison?");
inline constexpr std::string_view kMsgEmptyFolderList =
    QX_TRANSLATE_NOOP("Quorvix", "目录列表是空的,请选择一个文件夹.你现在要填加文件夹吗?");
inline constexpr std::string_view kMsgOnlyOneFile = QX_TRANSLATE_NOOP("Quorvix", "只有一个文件.");
inline constexpr std::string_view kMsgNoFiles = QX_TRANSLATE_NOOP("Quorvix", "没有找到文件,也许你应当检查一下文件属性.");
inline constexpr std::string_view kMsgCannotGoOn = QX_TRANSLATE_NOOP("Quorvix", "未能再次搜索.");
inline constexpr std::string_view kMsgNoDuplicates = QX_TRANSLATE_NOOP("Quorvix", "没找到重复文件.");
inline constexpr std::string_view kMsgReallyAbort = QX_TRANSLATE_NOOP("Quorvix", "你真的想中止操作吗?");
inline constexpr std::string_view kStatusAborting = QX_TRANSLATE_NOOP("Quorvix", "aborting after current operation...");
// A folder that is already in the folder list (adding it again, or naming
// it twice on the command line).
inline constexpr const char* kFmtFolderAlreadyListed = QX_TRANSLATE_NOOP("Quorvix", "\"%s\"已在此列表中.");

// Whether `folder` lies inside `parent`: `parent` is a byte-exact prefix of
// `folder` and the character of `folder` after `parent` (less one trailing
// '/') is a '/'. "/data/old" lies inside "/data" and "/data/"; "/dataX" does
// not; "/data" does not lie inside itself, but "/data/" lies inside "/data/".
bool IsSubFolder(std::string_view folder, std::string_view parent);

// True when at least one of the check marks is set.
bool AnyItemChecked(const std::vector<bool>& checked);

struct FolderItem {
    std::string Path;
    bool Recursive = false;  // the check mark: include subfolders
};

enum class FolderProblemKind { Missing, InnerScannedTwice, OuterScannedTwice };

struct FolderProblem {
    FolderProblemKind Kind;
    std::string Message;  // the error text, ready to show
};

// The folder checks of Find, in the designed order: nesting conflicts
// between entries, then at most one missing folder, which ends the checks.
// `isDirectory` answers whether a path is an existing directory.
std::vector<FolderProblem> CheckFolderList(const std::vector<FolderItem>& folders,
                                           const std::function<bool(const std::string&)>& isDirectory);

// Every folder check a search makes before it starts, as texts ready to
// show, empty when the search may start. First CheckFolderList on the
// entries as listed; then no folder may be named twice (under two spellings
// or through a symbolic link); then the nesting checks again on the folders
// the links lead to. Each of these would let the walk collect a file twice,
// and a file listed as its own duplicate is one that a clean-up would delete
// for good.
std::vector<std::string> SearchFolderProblems(const std::vector<FolderItem>& folders);

// The criteria built from the four criteria options.
CompareCriteriaSet CriteriaFrom(bool name, bool size, bool date, bool crc);

// The information shown when fewer than two files were collected, or nothing
// when the comparison can run.
std::optional<std::string> TooFewFilesMessage(std::size_t fileCount);

}  // namespace qx
