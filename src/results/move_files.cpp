/*
 * Moves the checked files below a chosen folder and rebuilds each file's folder path beneath it.
 * MoveCommand asks the shared opening questions and then for the destination. MoveCheckedFiles
 * checks the free space and walks the checked rows, calling FileOps::MoveListed for each one.
 * Moved rows are marked and dropped in batches, and the loop index is shifted back by the number
 * dropped so that the walk goes on at the right row. Failures about write access ask once whether
 * to go on, while a full disk or an abort ends the walk.
 */
#include "results/move_files.h"

#include "results/file_failures.h"
#include "platform/errno_map.h"
#include "platform/format_text.h"
#include "results/single_entries.h"
#include "search/abort_flag.h"

namespace qx {

std::string RelativeFolderOf(const std::string& sourceFolder)
{
    // Leading slashes are stripped so that the source folder can be appended below the
    // destination; "/" alone gives an empty string.
    std::size_t start = sourceFolder.find_first_not_of('/');
    return start == std::string::npos ? std::string() : sourceFolder.substr(start);
}

std::string TargetFolderFor(const std::string& destination, const std::string& sourceFolder)
{
    std::string target = destination;
    if (target.empty() || target.back() != '/')
        target += '/';
    // Example: destination "/backup" and source "/home/a" give "/backup/home/a/".
    target += RelativeFolderOf(sourceFolder);
    if (target.back() != '/')
        target += '/';
    return target;
}

bool CheckFreeSpace(const std::string& destination, std::uint64_t checkedSize, bool& writeAllowed,
                    FileOpsUi& ui, FileOps& ops)
{
    auto available = ops.AvailableBytes(destination);
    // When the free space cannot be found, the move goes ahead without asking.
    if (!available)
        return true;
    // Zero bytes free is treated as no write access. A yes is kept in writeAllowed, so the loop
    // does not ask the same question again.
    if (*available == 0) {
        writeAllowed = ui.Notice(kMsgNoWriteAccess, MsgKind::Question) == Reply::Yes;
        return writeAllowed;
    }
    if (checkedSize <= *available)
        return true;
    // Sizes are shown in kB by shifting right 10 bits. With 5 MiB checked and 2 MiB free, the
    // message shows 2048, 5120 and a shortfall of 3072.
    const std::uint64_t shortfall = checkedSize - *available;
    return ui.Notice(FormatText(Tr("Quorvix", kFmtLowSpace), static_cast<unsigned long long>(*available >> 10),
                                static_cast<unsigned long long>(checkedSize >> 10),
                                static_cast<unsigned long long>(shortfall >> 10)),
                     MsgKind::Question) == Reply::Yes;
}

FileRunOutcome MoveCheckedFiles(ResultList& list, FileOpsUi& ui, FileOps& ops,
                                const std::string& chosen, const SystemFolderChoice& system)
{
    FileRunOutcome outcome;
    if (chosen.empty())
        return outcome;
    const std::string destination = chosen.back() == '/' ? chosen : chosen + '/';
    bool writeAllowed = false;
    // The checked rows are recounted first, so the size compared and the bar's step count match
    // the marks as they stand now.
    list.RecountChecked();
    const std::uint32_t checkedCount = list.CheckedCount();
    if (!CheckFreeSpace(destination, list.CheckedSize(), writeAllowed, ui, ops))
        return outcome;

    outcome.Ran = true;
    RunProgress progress(ui, FormatText(Tr("Quorvix", kFmtStatusMoving), chosen.c_str()), Animation::CopyFiles, checkedCount);

    // Moved rows carry a mark until they are dropped together; before any
    // box inside the loop they are dropped, so that the list the box shows
    // over is the true one.
    const RowsView rows = list.Rows();
    std::vector<bool> moved(rows.size(), false);
    std::size_t pending = 0;
    std::size_t i = 0;
    auto dropMoved = [&] {
        if (pending == 0)
            return;
        RemoveRowsKeepingGroups(list, moved, ui);
        // Every dropped row lay before i, so i moves back by their number and stays on the current
        // row. Example: at i = 10 with 3 rows moved, i becomes 7, and the walk resumes at 8.
        i -= pending;
        pending = 0;
        moved.assign(rows.size(), false);
    };

    bool allMoved = true;
    std::vector<FileFailure> failures;
    for (auto next = NextCheckedRow(rows, 0, system, outcome.Skipped); next;
         next = NextCheckedRow(rows, i + 1, system, outcome.Skipped)) {
        i = *next;
        const ResultRow& row = rows[i];
        // The folders below the destination are made as part of the move,
        // one level at a time, so that no link on the way is ever followed.
        const int err = ops.MoveListed(row.FullPath(), ListedIdentity(row), destination, RelativeFolderOf(row.Folder));
        if (err == 0) {
            moved[i] = true;
            ++pending;
            ++outcome.Done;
        } else {
            ++outcome.Failed;
            failures.push_back({row.FullPath(), err});
            // The errno value is mapped to the program's error codes, so the different kinds of
            // write-access failure are handled alike.
            switch (ErrnoToCode(err)) {
            case kErrAccessDenied:
            case kErrWriteProtect:
            case kErrNotReady:
            case kErrWriteFault:
                allMoved = false;
                // Only the first failure of this kind asks. After a yes, later ones are just
                // counted as failures.
                if (!writeAllowed) {
                    dropMoved();
                    if (ui.Notice(kMsgNoWriteAccess, MsgKind::Question) == Reply::Yes) {
                        writeAllowed = true;
                    } else {
                        // A refusal stops the walk and leaves nothing to report: allMoved is set
                        // and the list is cleared, so no failure warning follows.
                        AbortFlag = true;
                        allMoved = true;
                        failures.clear();
                    }
                }
                break;
            case kErrDiskFull: {
                dropMoved();
                // The recount comes after the moved rows are gone, so the message gives the kB
                // that are still waiting to be moved.
                list.RecountChecked();
                const std::uint64_t left = list.CheckedSize();
                ui.Notice(FormatText(Tr("Quorvix", kFmtDiskFull), static_cast<unsigned long long>(left >> 10)),
                          MsgKind::Error);
                // With AbortFlag set, the next NextCheckedRow call returns nothing and the loop
                // ends.
                AbortFlag = true;
                break;
            }
            case kErrRequestAborted: AbortFlag = true; break;
            default: allMoved = false; break;
            }
        }
        progress.Step();
    }
    // Rows moved since the last box are dropped before EndCheckedRun cleans up the list.
    dropMoved();

    EndCheckedRun(list, ui, allMoved, FailureMessage(Tr("Quorvix", kMsgSomeNotMoved), failures));
    return outcome;
}

FileRunOutcome MoveCommand(ResultList& list, FileOpsUi& ui, FileOps& ops,
                           const std::vector<std::string>& systemFolders)
{
    // All the confirmations come before the folder dialog, so stopping at any question means the
    // dialog never opens.
    const auto system = ConfirmCheckedRun(list, ui, {kMsgMoveAllCopies, kMsgMoveNothingChecked, kFmtMoveConfirm},
                                          systemFolders);
    if (!system)
        return {};

    auto chosen = ui.ChooseDestination();
    if (!chosen)
        return {};
    // Only an absolute path names a folder; anything else would land the
    // files somewhere relative to wherever the program happens to run.
    if (chosen->empty() || chosen->front() != '/') {
        ui.Notice(kMsgInvalidFolder, MsgKind::Error);
        return {};
    }
    return MoveCheckedFiles(list, ui, ops, *chosen, *system);
}

}  // namespace qx
