// What the Delete and Move commands have in common: their opening questions,
// the walk over the checked rows, and the status area while they run. Their
// failure handling differs and stays with each command.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"
#include "results/result_list.h"
#include "search/result_row.h"
#include "results/safety_checks.h"

namespace qx {

// What one run did, for the caller's and the tests' information.
struct FileRunOutcome {
    bool Ran = false;         // the loop ran (every confirmation passed)
    std::size_t Done = 0;     // files deleted or moved
    std::size_t Failed = 0;   // files tried that stayed
    std::size_t Skipped = 0;  // checked rows left out as system files
};

// The texts of a command's opening questions.
struct CheckedRunTexts {
    std::string_view AllCopies;       // a group has every copy checked
    std::string_view NothingChecked;  // nothing is checked
    const char* Confirm;              // the confirmation, given the count and the kB
};

// The opening questions, in their order: the warning about a group with
// every copy checked, the recount with the note when nothing is checked,
// the confirmation with the count and size, and the system-folder question.
// Nothing when one of them stops the command.
std::optional<SystemFolderChoice> ConfirmCheckedRun(ResultList& list, FileOpsUi& ui, const CheckedRunTexts& texts,
                                                    const std::vector<std::string>& systemFolders);

// The next checked row at or after `from` that the system-folder answer
// does not leave out; rows left out are counted in `skipped`. Nothing at the
// end of the rows, or as soon as AbortFlag is set (it is tested before each
// row).
std::optional<std::size_t> NextCheckedRow(RowsView rows, std::size_t from,
                                          const SystemFolderChoice& system, std::size_t& skipped);

// The end of a run: the command's warning once when not every file could be
// handled, the clean-up of single rows, back to idle.
void EndCheckedRun(ResultList& list, FileOpsUi& ui, bool allDone, std::string_view failureWarning);

// The identity of a row's file as the search listed it.
FileIdentity ListedIdentity(const ResultRow& row);

// "position × 100 div maximum" followed by "%".
std::string PercentText(std::uint64_t position, std::uint64_t maximum);

// The status area of a running loop: entering the busy state shows the
// status text, the clip and an empty bar of `count` steps; each Step
// advances the bar and the percentage.
class RunProgress {
public:
    RunProgress(FileOpsUi& ui, std::string_view status, Animation clip, std::uint32_t count);
    void Step();

private:
    FileOpsUi& ui_;
    std::uint32_t count_;
    std::uint64_t position_ = 0;
};

}  // namespace qx
