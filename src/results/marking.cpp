/*
 * Sets and clears check marks through ResultList. The whole-list commands write raw bits and set
 * the counters once. The other commands go row by row through CheckEntry and UncheckEntry, and
 * ApplyMarking picks the function for each command.
 */
#include "results/marking.h"

namespace qx {

void CheckAllEntries(ResultList& list)
{
    // Counted afresh while walking, so the counters are exact afterwards even
    // if they had drifted before.
    list.ResetCheckedCounters();
    std::uint32_t count = 0;
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        list.SetCheckBitRaw(i, true);
        ++count;
        // The size is summed in 64 bits, so many large files do not overflow it.
        size += static_cast<std::uint64_t>(list.Row(i).Size);
    }
    list.SetCheckedCounters(count, size);
}

void UncheckAllEntries(ResultList& list)
{
    for (std::size_t i = 0; i < list.Count(); ++i)
        list.SetCheckBitRaw(i, false);
    // Raw bit writes leave the counters alone, so they are reset once after the loop.
    list.ResetCheckedCounters();
}

void CheckEntries(ResultList& list, const std::vector<std::size_t>& rows)
{
    for (std::size_t i : rows)
        list.CheckEntry(i);
}

void UncheckEntries(ResultList& list, const std::vector<std::size_t>& rows)
{
    for (std::size_t i : rows)
        list.UncheckEntry(i);
}

void CheckAllButLastOfGroups(ResultList& list)
{
    const std::size_t count = list.Count();
    // The test i + 1 < count, rather than i < count - 1, keeps an empty list from wrapping round.
    // For a group in rows 4, 5 and 6, rows 4 and 5 get checked.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        if (SameGroup(list.Row(i + 1), list.Row(i)))
            list.CheckEntry(i);
    }
}

void CheckAllButFirstOfGroups(ResultList& list)
{
    const std::size_t count = list.Count();
    // Walks down from the last row to row 1. Because i-- > 1 tests before it decrements, an empty
    // list runs no step. For a group in rows 4, 5 and 6, rows 5 and 6 get checked.
    for (std::size_t i = count; i-- > 1;) {
        if (SameGroup(list.Row(i - 1), list.Row(i)))
            list.CheckEntry(i);
    }
}

bool NeedsSelection(MarkingCommand command)
{
    return command == MarkingCommand::CheckSelected || command == MarkingCommand::UncheckSelected;
}

void ApplyMarking(ResultList& list, MarkingCommand command,
                  const std::vector<std::size_t>& selected)
{
    switch (command) {
    case MarkingCommand::CheckAll: CheckAllEntries(list); break;
    case MarkingCommand::CheckNone: UncheckAllEntries(list); break;
    case MarkingCommand::CheckSelected: CheckEntries(list, selected); break;
    case MarkingCommand::UncheckSelected: UncheckEntries(list, selected); break;
    case MarkingCommand::CheckFirst: CheckAllButLastOfGroups(list); break;
    case MarkingCommand::CheckLast: CheckAllButFirstOfGroups(list); break;
    }
}

}  // namespace qx
