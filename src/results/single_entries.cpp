#include "results/single_entries.h"

#include "results/groups.h"

namespace qx {

void RemoveRowsKeepingGroups(ResultList& list, const std::vector<bool>& remove, FileOpsUi& ui)
{
    const RowsView rows = list.Rows();
    std::vector<std::size_t> doomed;
    bool recoloured = false;
    bool anyKept = false;
    std::size_t group = 0;          // group number of the row looked at
    std::size_t lastKeptGroup = 0;  // group number of the last row kept
    std::uint8_t parity = 0;        // parity given to that group
    ResultRow previous;             // group number and parity of the row before, on entry
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows before this one may have been given a new parity already:
        // group boundaries come from the parities as they were.
        if (i > 0 && !SameGroup(rows[i], previous))
            ++group;
        previous.GroupId = rows[i].GroupId;
        previous.Parity = rows[i].Parity;
        if (remove[i]) {
            doomed.push_back(i);
            continue;
        }
        if (!anyKept)
            parity = rows[i].Parity;
        else if (group != lastKeptGroup)
            parity ^= 1;
        anyKept = true;
        lastKeptGroup = group;
        if (rows[i].Parity != parity) {
            list.SetParity(i, parity);
            recoloured = true;
        }
    }
    if (!doomed.empty())
        ui.RemoveRows(list, std::move(doomed));
    if (recoloured)
        ui.RowsRecoloured();
}

void RemoveSingleEntries(ResultList& list, FileOpsUi& ui)
{
    ui.SetStatus(Tr("Quorvix", kStatusLookingForSingles));
    if (list.Empty())
        return;

    const RowsView rows = list.Rows();
    std::vector<bool> single(rows.size(), false);
    bool any = false;
    for (const RowGroup& group : GroupsOf(rows)) {
        if (group.Size() == 1) {
            single[group.Begin] = true;
            any = true;
        }
    }
    if (!any)
        return;
    if (ui.Notice(kMsgRemoveSingles, MsgKind::Question) != Reply::Yes)
        return;

    ui.SetStatus(Tr("Quorvix", kStatusRemovingSingles));
    ui.ProcessMessages();
    ui.SetBusyCursor(true);
    ui.BeginRowsChange();
    RemoveRowsKeepingGroups(list, single, ui);
    ui.EndRowsChange();
    ui.SetBusyCursor(false);
}

}  // namespace qx
