// Clean-up after deleting or moving: rows whose group shrank to one row.
#pragma once

#include <string_view>
#include <vector>

#include "results/safety_checks.h"
#include "search/result_row.h"
#include "platform/tr_text.h"

namespace qx {

inline constexpr std::string_view kStatusLookingForSingles = QX_TRANSLATE_NOOP("Quorvix", "寻找单独文件项目...");
inline constexpr std::string_view kStatusRemovingSingles = QX_TRANSLATE_NOOP("Quorvix", "删除单个项结果...");
inline constexpr std::string_view kMsgRemoveSingles =
    QX_TRANSLATE_NOOP("Quorvix", "现在列表结果中留下一些单个文件(由于某些设置已有文件被删除或移动).\r\n你想从列表结果中删除这些项吗?");

// Removes the rows marked in `remove` (one mark per row) and gives the
// groups that remain alternating parities again, the first remaining group
// keeping its own. Groups are those of the list before the removal,
// so two groups that end up next to each other stay two groups. Check marks
// are kept.
void RemoveRowsKeepingGroups(ResultList& list, const std::vector<bool>& remove, FileOpsUi& ui);

// Asks once whether rows that are alone in their group are to be removed
// and removes them on Yes.
void RemoveSingleEntries(ResultList& list, FileOpsUi& ui);

}  // namespace qx
