#include "results/delete_files.h"

#include "results/single_entries.h"
#include "search/abort_flag.h"

namespace qx {

FileIdentity ListedIdentity(const ResultRow& row)
{
    return FileIdentity{row.Dev, row.Ino, row.Size, row.MtimeNs};
}

std::string PercentText(std::uint64_t position, std::uint64_t maximum)
{
    return std::to_string(maximum ? position * 100 / maximum : 0) + "%";
}

FileRunOutcome DeleteCheckedFiles(ResultList& list, FileOpsUi& ui, FileOps& ops,
                                  const std::vector<std::string>& systemFolders)
{
    FileRunOutcome outcome;
    if (FindFullyCheckedGroup(list.Rows(), ui) && ui.Notice(kMsgDeleteAllCopies, NoticeKind::Question) != Reply::Yes)
        return outcome;

    list.RecountChecked();
    const std::uint32_t checkedCount = list.CheckedCount();
    if (checkedCount == 0) {
        ui.Notice(kMsgDeleteNothingChecked, NoticeKind::Information);
        return outcome;
    }
    if (ui.Notice(FormatText(kFmtDeleteConfirm, static_cast<unsigned long long>(checkedCount),
                             static_cast<unsigned long long>(list.CheckedSize() >> 10)),
                  NoticeKind::Question) != Reply::Yes)
        return outcome;

    const SystemFolderChoice system = ConfirmSystemFolders(list.Rows(), ui, systemFolders);
    if (!system.Proceed)
        return outcome;

    outcome.Ran = true;
    ui.SetFormState(true);
    // The window clears the flag on entering the busy state; cleared here as
    // well so that the loop never starts with a stale one, whoever drives it.
    AbortFlag = false;
    ui.SetStatus(kStatusDeleting);
    ui.SetAnimation(Animation::DeleteFile);
    ui.SetProgress(0, static_cast<int>(checkedCount));

    // Deleted rows are dropped together after the loop; until then they
    // only carry a mark. The loop lets no message through, so nobody sees
    // the list meanwhile, and dropping them one by one would cost time
    // quadratic in the length of the list.
    const std::vector<ResultRow>& rows = list.Rows();
    std::vector<bool> deleted(rows.size(), false);
    bool allDeleted = true;
    std::uint64_t position = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (AbortFlag)
            break;
        const ResultRow& row = rows[i];
        if (!row.Checked)
            continue;
        if (system.Skip && UnderAnyFolder(row.Folder, system.Prefixes)) {
            ++outcome.Skipped;
            continue;
        }
        if (ops.DeleteListed(row.FullPath(), ListedIdentity(row)) == 0) {
            deleted[i] = true;
            ++outcome.Done;
        } else {
            allDeleted = false;
            ++outcome.Failed;
        }
        ++position;
        ui.SetProgress(static_cast<int>(position), static_cast<int>(checkedCount));
        ui.SetPercentText(PercentText(position, checkedCount));
    }

    if (outcome.Done > 0)
        RemoveRowsKeepingGroups(list, deleted, ui);
    if (!allDeleted)
        ui.Notice(kMsgSomeNotDeleted, NoticeKind::Warning);
    RemoveSingleEntries(list, ui);
    ui.SetFormState(false);
    return outcome;
}

}  // namespace qx
