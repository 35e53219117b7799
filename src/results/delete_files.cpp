#include "results/delete_files.h"

#include "results/file_failures.h"
#include "results/groups.h"
#include "results/single_entries.h"

namespace qx {

namespace {

// Ends the file operations' run however the loop ends.
class RunScope {
public:
    explicit RunScope(FileOps& ops) : ops_(ops) {}
    ~RunScope() { ops_.EndRun(); }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    FileOps& ops_;
};

// The kept copies a group offers: its unchecked rows. Rows are not checked
// or unchecked while the loop runs, so they are found once per group.
struct KeptCopies {
    bool Found = false;
    std::vector<std::size_t> Rows;
    std::vector<bool> Gone;     // changed or unreadable: not tried again
    std::size_t Preferred = 0;  // the one that served last
};

bool TryAnother(int err) { return KeptCopyFailure(err) || err == kInUseByAnotherRun; }

// Deletes the checked row `index` against a kept copy of its group; 0 or
// the reason it stays.
int DeleteAgainstKeptCopy(RowsView rows, std::size_t index, KeptCopies& kept, FileOps& ops,
                          Removal removal)
{
    const ResultRow& row = rows[index];
    int err = kKeptCopyChanged;
    const std::size_t n = kept.Rows.size();
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t k = (kept.Preferred + t) % n;
        if (kept.Gone[k])
            continue;
        const ResultRow& copy = rows[kept.Rows[k]];
        err = ops.DeleteDuplicate(row.FullPath(), ListedIdentity(row), copy.FullPath(), ListedIdentity(copy), removal);
        if (err == 0) {
            kept.Preferred = k;
            return 0;
        }
        if (err == kKeptCopyChanged || err == kKeptCopyUnreadable)
            kept.Gone[k] = true;
        if (!TryAnother(err))
            return err;
    }
    return err;
}

}  // namespace

FileRunOutcome DeleteCheckedFiles(ResultList& list, FileOpsUi& ui, FileOps& ops,
                                  const std::vector<std::string>& systemFolders, Removal removal)
{
    FileRunOutcome outcome;
    const char* confirm = removal == Removal::Trash ? kFmtTrashConfirm : kFmtDeleteConfirm;
    const auto system =
        ConfirmCheckedRun(list, ui, {kMsgDeleteAllCopies, kMsgDeleteNothingChecked, confirm}, systemFolders);
    if (!system)
        return outcome;

    outcome.Ran = true;
    RunProgress progress(ui, Tr("Quorvix", kStatusDeleting), Animation::DeleteFile, list.CheckedCount());

    // Deleted rows are dropped together after the loop; until then they
    // only carry a mark, and the groups stay as the user saw them. The loop
    // lets no message through, so nobody sees the list meanwhile, and
    // dropping them one by one would cost time quadratic in the length of
    // the list.
    RowsView rows = list.Rows();
    const std::vector<RowGroup> groups = GroupsOf(rows);
    const std::vector<std::size_t> groupOf = GroupIndexOfRows(groups, rows.size());
    std::vector<KeptCopies> kept(groups.size());
    std::vector<bool> deleted(rows.size(), false);
    std::vector<FileFailure> failures;
    bool keptCopyFailed = false;
    {
        RunScope scope(ops);
        for (auto i = NextCheckedRow(rows, 0, *system, outcome.Skipped); i;
             i = NextCheckedRow(rows, *i + 1, *system, outcome.Skipped)) {
            const ResultRow& row = rows[*i];
            KeptCopies& copies = kept[groupOf[*i]];
            if (!copies.Found) {
                const RowGroup& group = groups[groupOf[*i]];
                for (std::size_t r = group.Begin; r < group.End; ++r)
                    if (!rows[r].Checked)
                        copies.Rows.push_back(r);
                copies.Gone.assign(copies.Rows.size(), false);
                copies.Found = true;
            }
            // A group without an unchecked row had every copy checked, and
            // the user confirmed deleting them all when warned about it.
            const int err = copies.Rows.empty() ? ops.DeleteListed(row.FullPath(), ListedIdentity(row), removal)
                                                : DeleteAgainstKeptCopy(rows, *i, copies, ops, removal);
            if (err == 0) {
                deleted[*i] = true;
                ++outcome.Done;
            } else {
                ++outcome.Failed;
                failures.push_back({row.FullPath(), err});
                keptCopyFailed = keptCopyFailed || KeptCopyFailure(err);
            }
            progress.Step();
        }
    }

    if (outcome.Done > 0)
        RemoveRowsKeepingGroups(list, deleted, ui);
    std::string summary(Tr("Quorvix", kMsgSomeNotDeleted));
    if (keptCopyFailed)
        summary += "\r\n" + std::string(Tr("Quorvix", kMsgKeptCopyLine));
    EndCheckedRun(list, ui, failures.empty(), FailureMessage(summary, failures));
    return outcome;
}

}  // namespace qx
