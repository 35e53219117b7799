#include "search/search_run.h"

#include <optional>

#include "search/abort_flag.h"
#include "search/file_table.h"
#include "search/mask.h"
#include "search/matching.h"
#include "search/run_checks.h"

namespace qx {

namespace {

// The first checked mask that does not compile, include list first. The
// walk would throw on it after the window had gone busy; checking here
// turns it into one more reason not to start.
std::optional<InvalidMaskReport> FirstInvalidMask(const WalkOptions& walk)
{
    const std::pair<const std::vector<std::string>*, MaskListKind> lists[] = {
        {&walk.IncludeMasks, MaskListKind::Include},
        {&walk.ExcludeMasks, MaskListKind::Exclude},
    };
    for (const auto& [masks, kind] : lists) {
        for (const std::string& mask : *masks) {
            try {
                TMask compiled(mask);
            } catch (const EMaskException& e) {
                return InvalidMaskReport{InvalidMaskText(mask), mask, e.Position(), kind};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

SearchOutcome RunSearch(SearchRequest request, SearchFrontEnd& front, SearchHost& host)
{
    // At least one criterion.
    if (!request.Name && !request.Size && !request.Date && !request.Crc) {
        front.NoCriterion(kMsgNoCriterion);
        return SearchOutcome::NotStarted;
    }

    // A checksum without the size is a poor test; offer to add the size.
    if (request.Crc && !request.Size) {
        switch (front.AskCrcWithoutSize(kMsgCrcWithoutSize)) {
        case CrcAnswer::Cancel:
            return SearchOutcome::NotStarted;
        case CrcAnswer::AddSize:
            request.Size = true;
            break;
        case CrcAnswer::WithoutSize:
            break;
        }
    }

    // Nothing to search.
    if (request.Walk.Folders.empty()) {
        front.EmptyFolderList(kMsgEmptyFolderList);
        return SearchOutcome::NotStarted;
    }

    // Folders that exist, none scanned twice, and masks that compile.
    front.CheckingFolders();
    const std::vector<std::string> problems = SearchFolderProblems(request.Walk.Folders);
    if (!problems.empty()) {
        front.FolderProblems(problems);
        return SearchOutcome::NotStarted;
    }
    if (std::optional<InvalidMaskReport> invalid = FirstInvalidMask(request.Walk)) {
        front.InvalidMask(*invalid);
        return SearchOutcome::NotStarted;
    }

    front.Starting();
    AbortFlag = false;
    CompareCriteria = CriteriaFrom(request.Name, request.Size, request.Date, request.Crc);

    {
        FileTable table;
        BuildFileList(request.Walk, table, host);

        // Compare, unless cancelled or there is too little to compare.
        if (!AbortFlag) {
            if (std::optional<std::string> tooFew = TooFewFilesMessage(table.FileCount())) {
                front.TooFewFiles(*tooFew);
                AbortFlag = true;
            } else {
                host.SetAnimation(Animation::FindFile);
                front.Comparing();
                MatchOptions match;
                match.Criteria = CompareCriteria;
                match.DetailedStatus = request.Walk.DetailedStatus;
                match.ShowCrc = request.Crc;
                match.StepBeforeEachRead = host.StepBeforeEachRead();
                FindDuplicates(table, match, host);
            }
        }
        // The table belongs to this run only: it goes before the window is idle.
    }

    front.Finished();
    if (!AbortFlag && front.ListedRowCount() == 0)
        front.NoDuplicates(kMsgNoDuplicates);
    return SearchOutcome::Ran;
}

}  // namespace qx
