// The window's side of the search run: the boxes and questions of Find, the
// busy cursor of the folder checks, and the switch between idle and busy.
#pragma once

#include "app/busy_cursor.h"
#include "app/search_host_window.h"
#include "search/search_run.h"

namespace qx {

class TForm1;

class WindowSearchFrontEnd final : public SearchFrontEnd {
public:
    explicit WindowSearchFrontEnd(TForm1& form);
    ~WindowSearchFrontEnd() override;

    WindowSearchHost& Host() { return host_; }

    void NoCriterion(std::string_view text) override;
    CrcAnswer AskCrcWithoutSize(std::string_view text) override;
    void EmptyFolderList(std::string_view text) override;
    void CheckingFolders() override;
    void FolderProblems(const std::vector<std::string>& texts) override;
    void InvalidMask(const InvalidMaskReport& report) override;
    void Starting() override;
    void TooFewFiles(std::string_view text) override;
    void Finished() override;
    std::size_t ListedRowCount() override;
    void NoDuplicates(std::string_view text) override;

private:
    TForm1& form_;
    WindowSearchHost host_;
    BusyCursorSwitch cursor_;  // on while the folders are checked
};

}  // namespace qx
