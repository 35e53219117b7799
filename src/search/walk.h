// The folder walk: collects the files of the folder list into the file table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/file_table.h"
#include "search/folder_read_ahead.h"
#include "search/run_checks.h"
#include "search/search_host.h"
#include "platform/tr_text.h"

namespace qx {

enum class SizeLimitOp { Less = 0, Greater = 1, Equal = 2 };  // item index of the operator list

struct WalkOptions {
    std::vector<FolderItem> Folders;  // in list order; Recursive = include subfolders
    bool SkipHidden = false;
    bool SkipSystem = false;
    bool LimitSize = false;
    SizeLimitOp LimitOp = SizeLimitOp::Less;
    std::int64_t LimitValue = 0;  // 0 ... 2147483647
    int LimitUnit = 0;            // 0 B, 1 kB, 2 MB
    // Texts of the checked masks, in list order. An empty list is not built
    // and does not filter.
    std::vector<std::string> IncludeMasks;
    std::vector<std::string> ExcludeMasks;
    bool DetailedStatus = true;   // false when "no detailed status" is ticked
    ReadAheadOptions ReadAhead;
};

inline constexpr std::string_view kStatusWalkStart = QX_TRANSLATE_NOOP("Quorvix", "状态:正在创建文件列表");
inline constexpr std::string_view kStatusWalkPrefix = QX_TRANSLATE_NOOP("Quorvix", "状态:正在创建文件列表...");
inline constexpr std::string_view kStatusPathLabel = QX_TRANSLATE_NOOP("Quorvix", "路径:");

// Fills `table` (cleared first). Throws EMaskException when a mask text does
// not compile; nothing is collected then.
void BuildFileList(const WalkOptions& options, FileTable& table, SearchHost& host);

}  // namespace qx
