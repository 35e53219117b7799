#include "results/single_entries.h"

namespace qx {

void RemoveRowsKeepingGroups(std::vector<ResultRow>& rows, const std::vector<bool>& remove)
{
    std::size_t kept = 0;
    std::size_t group = 0;           // group number of the row being looked at
    std::size_t lastKeptGroup = 0;   // group number of the last row kept
    std::uint8_t parity = 0;         // parity given to that group
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0 && rows[i].Parity != rows[i - 1].Parity)
            ++group;
        if (remove[i])
            continue;
        if (kept == 0)
            parity = rows[i].Parity;
        else if (group != lastKeptGroup)
            parity ^= 1;
        lastKeptGroup = group;
        if (kept != i)
            rows[kept] = std::move(rows[i]);
        rows[kept].Parity = parity;
        ++kept;
    }
    rows.resize(kept);
}

void RemoveSingleEntries(std::vector<ResultRow>& rows, FileOpsUi& ui)
{
    ui.SetStatus(kStatusLookingForSingles);
    if (rows.empty())
        return;

    std::vector<bool> single(rows.size(), false);
    bool any = false;
    for (std::size_t start = 0; start < rows.size();) {
        std::size_t end = start + 1;
        while (end < rows.size() && rows[end].Parity == rows[start].Parity)
            ++end;
        if (end - start == 1) {
            single[start] = true;
            any = true;
        }
        start = end;
    }
    if (!any)
        return;
    if (ui.Notice(kMsgRemoveSingles, NoticeKind::Question) != Reply::Yes)
        return;

    ui.SetStatus(kStatusRemovingSingles);
    ui.ProcessMessages();
    ui.SetBusyCursor(true);
    ui.BeginRowsChange();
    RemoveRowsKeepingGroups(rows, single);
    ui.EndRowsChange();
    ui.SetBusyCursor(false);
}

}  // namespace qx
