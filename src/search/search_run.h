// One search from the options to the outcome, for every front end (the
// window's Find button and quorvix-find): the checks in their order, the
// walk, the too-few-files test and the comparison. What the user sees and
// answers goes through the front end; status and rows through the host. A
// rule added here holds for both front ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_host.h"
#include "search/walk.h"

namespace qx {

// The options of one search, read from the window's controls or the command
// line.
struct SearchRequest {
    bool Name = false;
    bool Size = false;
    bool Date = false;
    bool Crc = false;
    // The folder list, the filters, the checked masks and whether the
    // detailed status is shown.
    WalkOptions Walk;
};

enum class CrcAnswer { AddSize, WithoutSize, Cancel };

enum class MaskListKind { Include, Exclude };

// A checked mask that does not compile.
struct InvalidMaskReport {
    std::string Text;  // the notice, ready to show
    std::string Mask;
    int Position = 0;  // one-based position of the fault in the mask
    MaskListKind List = MaskListKind::Include;
};

// Whoever started the search: tells the user why it cannot start, asks the
// one question, and switches between idle and busy. Texts arrive ready to
// show; how they are shown is the front end's business.
class SearchFrontEnd {
public:
    virtual ~SearchFrontEnd() = default;

    // The checks, in the order the run makes them.
    virtual void NoCriterion(std::string_view text) = 0;
    virtual CrcAnswer AskCrcWithoutSize(std::string_view text) = 0;
    virtual void EmptyFolderList(std::string_view text) = 0;
    // The folder checks look at the disk and may take a moment.
    virtual void CheckingFolders() {}
    // Every problem found, in order; the search does not start.
    virtual void FolderProblems(const std::vector<std::string>& texts) = 0;
    virtual void InvalidMask(const InvalidMaskReport& report) = 0;

    // The checks passed: enter the busy state. The run clears the abort flag
    // and sets the compare criteria right after.
    virtual void Starting() = 0;
    // The comparison begins (not called when it is skipped).
    virtual void Comparing() {}
    // Fewer than two files were collected; the run raises the abort flag.
    virtual void TooFewFiles(std::string_view text) = 0;
    // The file table is gone: return to idle.
    virtual void Finished() = 0;
    // Rows the run has listed, asked after Finished().
    virtual std::size_t ListedRowCount() = 0;
    // A complete run listed nothing.
    virtual void NoDuplicates(std::string_view text) = 0;
};

enum class SearchOutcome {
    NotStarted,  // a check stopped it; nothing changed
    Ran,         // walked (and compared, unless cancelled or too few files)
};

SearchOutcome RunSearch(SearchRequest request, SearchFrontEnd& front, SearchHost& host);

}  // namespace qx
