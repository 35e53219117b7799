// The marking commands of the results page: they only set and clear check
// marks (and keep the counters of the list); they never touch files or move
// rows.
#pragma once

#include <cstddef>
#include <vector>

#include "results/result_list.h"
#include "platform/tr_text.h"

namespace qx {

// The warning of the selection commands when nothing is selected.
inline constexpr const char* kNoFileSelected = QX_TRANSLATE_NOOP("Quorvix", "没有文件被选中.");

enum class MarkingCommand {
    CheckAll,         // every row checked
    CheckNone,        // every row unchecked
    CheckSelected,    // every selected row checked
    UncheckSelected,  // every selected row unchecked
    CheckFirst,       // every row but the last of each group checked
    CheckLast,        // every row but the first of each group checked
};

// Checks every row and sets the counters to exact values.
void CheckAllEntries(ResultList& list);
// Unchecks every row; the counters end at 0.
void UncheckAllEntries(ResultList& list);
// Checks (unchecks) the given rows, in the given order.
void CheckEntries(ResultList& list, const std::vector<std::size_t>& rows);
void UncheckEntries(ResultList& list, const std::vector<std::size_t>& rows);
// Checks every row that the next row continues the group of: all copies but
// the last of each group. Marks already set stay set.
void CheckAllButLastOfGroups(ResultList& list);
// Checks every row that continues the group of the previous row: all copies
// but the first of each group. Marks already set stay set.
void CheckAllButFirstOfGroups(ResultList& list);

// Whether the command works on the selected rows (and so needs some).
bool NeedsSelection(MarkingCommand command);

// Runs one command; `selected` holds the selected rows in list order and is
// used only by the two selection commands.
void ApplyMarking(ResultList& list, MarkingCommand command,
                  const std::vector<std::size_t>& selected);

}  // namespace qx
