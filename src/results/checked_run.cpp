/*
 * Provides the shared steps of a run over the result list's checked rows. ConfirmCheckedRun asks
 * the user before anything starts, RunProgress puts the window into its busy state and moves the
 * bar, NextCheckedRow yields each row to act on, and EndCheckedRun warns on failure, removes
 * single entries and leaves the busy state. AbortFlag is cleared when progress starts and ends the
 * row search.
 */
#include "results/checked_run.h"

#include "platform/format_text.h"
#include "results/single_entries.h"
#include "search/abort_flag.h"

namespace qx {

std::optional<SystemFolderChoice> ConfirmCheckedRun(ResultList& list, FileOpsUi& ui, const CheckedRunTexts& texts,
                                                    const std::vector<std::string>& systemFolders)
{
    // When FindFullyCheckedGroup reports a group, any answer but Yes to the AllCopies question
    // ends the run.
    if (FindFullyCheckedGroup(list.Rows(), ui) && ui.Notice(texts.AllCopies, MsgKind::Question) != Reply::Yes)
        return std::nullopt;

    // Counts are refreshed before they are tested or shown, so the message matches the current
    // checks.
    list.RecountChecked();
    if (list.CheckedCount() == 0) {
        ui.Notice(texts.NothingChecked, MsgKind::Information);
        return std::nullopt;
    }
    // The size is shown in KiB by shifting right 10 bits, so 5,000,000 bytes shows as 4882.
    if (ui.Notice(FormatText(Tr("Quorvix", texts.Confirm), static_cast<unsigned long long>(list.CheckedCount()),
                             static_cast<unsigned long long>(list.CheckedSize() >> 10)),
                  MsgKind::Question) != Reply::Yes)
        return std::nullopt;

    SystemFolderChoice system = ConfirmSystemFolders(list.Rows(), ui, systemFolders);
    if (!system.Proceed)
        return std::nullopt;
    return system;
}

std::optional<std::size_t> NextCheckedRow(RowsView rows, std::size_t from,
                                          const SystemFolderChoice& system, std::size_t& skipped)
{
    for (std::size_t i = from; i < rows.size(); ++i) {
        if (AbortFlag)
            return std::nullopt;
        if (!rows[i].Checked)
            continue;
        // Rows under a folder the user chose to skip are counted in `skipped`, which the caller
        // must initialise, and the search moves on.
        if (system.Skip && UnderAnyFolder(rows[i].Folder, system.Prefixes)) {
            ++skipped;
            continue;
        }
        return i;
    }
    return std::nullopt;
}

void EndCheckedRun(ResultList& list, FileOpsUi& ui, bool allDone, std::string_view failureWarning)
{
    if (!allDone)
        ui.Notice(failureWarning, MsgKind::Warning);
    RemoveSingleEntries(list, ui);
    ui.SetFormState(false);
}

FileIdentity ListedIdentity(const ResultRow& row)
{
    return FileIdentity{row.Dev, row.Ino, row.Size, row.MtimeNs, row.FolderDev, row.FolderIno};
}

std::string PercentText(std::uint64_t position, std::uint64_t maximum)
{
    // The percentage is an integer rounded down, so 3 of 7 gives 42%; a zero maximum gives 0%
    // instead of dividing by zero.
    return std::to_string(maximum ? position * 100 / maximum : 0) + "%";
}

RunProgress::RunProgress(FileOpsUi& ui, std::string_view status, Animation clip, std::uint32_t count)
    : ui_(ui), count_(count)
{
    ui_.SetFormState(true);
    // The window clears the flag on entering the busy state; cleared here as
    // well so that the loop never starts with a stale one, whoever drives it.
    AbortFlag = false;
    ui_.SetStatus(status);
    ui_.SetAnimation(clip);
    // The bar starts at zero out of count, and each Step moves it forward by one.
    ui_.SetProgress(0, static_cast<int>(count_));
}

void RunProgress::Step()
{
    ++position_;
    ui_.SetProgress(static_cast<int>(position_), static_cast<int>(count_));
    ui_.SetPercentText(PercentText(position_, count_));
}

}  // namespace qx
