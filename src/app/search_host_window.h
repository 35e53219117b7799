// The window's side of a search: status texts, percentage, progress bar,
// animation, result rows, and the throttled message-loop step.
#pragma once

#include <QElapsedTimer>
#include <string>
#include <vector>

#include "platform/tr_text.h"
#include "search/search_host.h"

namespace qx {

class TForm1;

// The walk's count at the right of the status line ("%1 files found").
inline constexpr const char* kFmtFilesFound = QX_TRANSLATE_NOOP("Quorvix", "已找到 %1 个文件");

// Status texts, the percentage and the progress reach the controls at each
// message-loop step rather than at every call: the controls are painted only
// there anyway, and a search updates them once per file. Likewise rows are
// collected and handed to the list in batches.
class WindowSearchHost final : public SearchHost {
public:
    explicit WindowSearchHost(TForm1& form);
    ~WindowSearchHost() override;

    // How often the message loop may run at most.
    static constexpr int kStepMs = 15;
    // How often found rows are handed to the list at most: each hand-over
    // repaints the list, which costs far more than a step, and ten updates
    // a second look just as live.
    static constexpr int kRowFlushMs = 100;
    // How often the status line, percentage and bar show new values at
    // most: measuring, shortening and drawing the path of the status line
    // is most of what the window's search costs beyond the command line's,
    // and nobody reads more than twenty lines a second.
    static constexpr int kTextFlushMs = 50;

    void SetStatus(std::string_view text) override;
    std::string FitPath(std::string_view path, PathSlot slot) override;
    void SetPercentText(std::string_view text) override;
    void SetProgress(int position, int maximum) override;
    void ReadAheadProgress(std::uint64_t done, std::uint64_t total) override;
    void FilesFound(std::size_t count) override;
    void SetAnimation(Animation clip) override;
    void ProcessMessages() override;
    void WhileWaiting() override;
    void AppendRow(ResultRow&& row) override;

    // Hands everything pending to the controls and the list.
    void Flush();
    // Hands the texts and the progress to the controls, and the rows to the
    // list if they have waited long enough.
    void FlushStep();
    // Forgets a status text not yet shown (Cancel has just put its own).
    void DropPendingStatus() { statusPending_ = false; }

    // Fits `path` into `room` pixels of the status line's font.
    std::string Shorten(std::string_view path, int room) const;

private:
    void FlushTexts();

    TForm1& form_;
    QElapsedTimer sinceStep_;
    QElapsedTimer sinceRowFlush_;
    QElapsedTimer sinceTextFlush_;

    bool statusPending_ = false;
    std::string status_;
    std::string fitPath_;  // the last path asked to be fitted, still unshortened
    PathSlot fitSlot_ = PathSlot::Walk;

    bool percentPending_ = false;
    std::string percent_;
    bool progressPending_ = false;
    int position_ = 0;
    int maximum_ = 100;

    // The walk's count of files, shown at the end of the status line while
    // the folders are walked.
    bool walking_ = false;
    std::size_t found_ = 0;
    // The reading ahead of the comparison; once heard of, the bar and the
    // percentage show it together with the references passed.
    std::uint64_t readDone_ = 0;
    std::uint64_t readTotal_ = 0;
    int shownProgress_ = 0;  // in ten-thousandths; the bar never goes back

    std::vector<ResultRow> rows_;
};

}  // namespace qx
