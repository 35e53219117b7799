// quorvix-find's side of the engine: result rows go to standard output, the
// progress to a live status line on a terminal's standard error.
#pragma once

#include <string>

#include "cli/result_writer.h"
#include "cli/terminal_status.h"
#include "search/search_host.h"

namespace qx::cli {

class CliHost final : public SearchHost {
public:
    CliHost(int outFd, int statusFd);

    // The engine builds detailed status texts (with paths) only when they
    // are shown somewhere.
    bool WantsStatus() const { return status_.Enabled(); }
    void BeginCompare() { comparing_ = true; }

    std::string FitPath(std::string_view path, PathSlot slot) override;
    void SetPercentText(std::string_view text) override { percent_ = text; }
    // Called after every reference of the comparison: a group that the
    // reference formed is complete then and is written out at once, not
    // when the next group starts (which may be a long read away).
    void SetProgress(int position, int maximum) override;
    void ProcessMessages() override;
    void WhileWaiting() override { ProcessMessages(); }
    void AppendRow(ResultRow&& row) override;
    // No message loop here: the status line is redrawn per reference and
    // per row, which is often enough.
    bool StepBeforeEachRead() const override { return false; }

    // Writes out the rows still buffered and removes the status line.
    bool Finish();
    ResultWriter& Writer() { return writer_; }

private:
    void Redraw();

    TerminalStatus status_;
    bool outputIsStatusTerminal_;
    ResultWriter writer_;
    bool comparing_ = false;
    std::string path_;
    std::string percent_;
};

}  // namespace qx::cli
