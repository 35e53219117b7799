#include "results/delete_files.h"

#include "results/single_entries.h"

namespace qx {

bool KeptCopyRemains(const std::vector<ResultRow>& rows, std::size_t index, FileOps& ops)
{
    const std::uint8_t parity = rows[index].Parity;
    std::size_t first = index;
    while (first > 0 && rows[first - 1].Parity == parity)
        --first;
    bool anyUnchecked = false;
    for (std::size_t j = first; j < rows.size() && rows[j].Parity == parity; ++j) {
        if (rows[j].Checked)
            continue;
        anyUnchecked = true;
        if (ops.CheckListed(rows[j].FullPath(), ListedIdentity(rows[j])) == 0)
            return true;
    }
    return !anyUnchecked;
}

FileRunOutcome DeleteCheckedFiles(ResultList& list, FileOpsUi& ui, FileOps& ops,
                                  const std::vector<std::string>& systemFolders)
{
    FileRunOutcome outcome;
    const auto system = ConfirmCheckedRun(
        list, ui, {kMsgDeleteAllCopies, kMsgDeleteNothingChecked, kFmtDeleteConfirm}, systemFolders);
    if (!system)
        return outcome;

    outcome.Ran = true;
    RunProgress progress(ui, kStatusDeleting, Animation::DeleteFile, list.CheckedCount());

    // Deleted rows are dropped together after the loop; until then they
    // only carry a mark, and the groups stay as the user saw them for the
    // kept-copy test. The loop lets no message through, so nobody sees the
    // list meanwhile, and dropping them one by one would cost time
    // quadratic in the length of the list.
    const std::vector<ResultRow>& rows = list.Rows();
    std::vector<bool> deleted(rows.size(), false);
    bool allDeleted = true;
    for (auto i = NextCheckedRow(rows, 0, *system, outcome.Skipped); i;
         i = NextCheckedRow(rows, *i + 1, *system, outcome.Skipped)) {
        const ResultRow& row = rows[*i];
        if (KeptCopyRemains(rows, *i, ops) && ops.DeleteListed(row.FullPath(), ListedIdentity(row)) == 0) {
            deleted[*i] = true;
            ++outcome.Done;
        } else {
            allDeleted = false;
            ++outcome.Failed;
        }
        progress.Step();
    }

    if (outcome.Done > 0)
        RemoveRowsKeepingGroups(list, deleted, ui);
    EndCheckedRun(list, ui, allDeleted, kMsgSomeNotDeleted);
    return outcome;
}

}  // namespace qx
