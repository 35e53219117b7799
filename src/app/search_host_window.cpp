/*
 * Buffers what a search reports (status text, path to fit, percentage, progress, read-ahead
 * totals, found count and result rows) in pending fields and hands it to the form's controls only
 * when the timers allow. WhileWaiting runs at most once per kStepMs; it calls FlushStep and then
 * lets Qt process events. FlushStep does a full Flush (texts plus rows) once kRowFlushMs have
 * passed, else only the texts once kTextFlushMs have passed. The constructor registers the host as
 * the form's activeHost_, and the destructor clears it and the trailer.
 */
#include "app/search_host_window.h"

#include <QCoreApplication>

#include "app/tform1.h"
#include "i18n/languages.h"
#include "controls/one_line_text.h"

#if __has_include("search/minimize_name.h")
#include "search/minimize_name.h"
#define QX_HAVE_MINIMIZE_NAME 1
#endif

namespace qx {

namespace {

// The explicit length lets a string_view that is not NUL-terminated convert correctly.
QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

WindowSearchHost::WindowSearchHost(TForm1& form) : form_(form)
{
    // All three timers start at construction, so the first step, row hand-over and text update
    // each wait their full interval.
    sinceStep_.start();
    sinceRowFlush_.start();
    sinceTextFlush_.start();
    rows_.reserve(1024);
    form_.activeHost_ = this;
}

WindowSearchHost::~WindowSearchHost()
{
    form_.activeHost_ = nullptr;
    form_.LabelStatus->SetTrailer({});
}

void WindowSearchHost::SetStatus(std::string_view text)
{
    status_.assign(text);
    statusPending_ = true;
    if (form_.observer_)
        form_.observer_->OnStatus(status_);
}

std::string WindowSearchHost::FitPath(std::string_view path, PathSlot slot)
{
    // Shortening needs text measuring; it is done only for the text that is
    // actually shown, at the next step (see Flush).
    fitPath_.assign(path);
    // The path is returned unshortened and remembered; FlushTexts later finds it at the end of
    // status_ and shortens it there.
    fitSlot_ = slot;
    return fitPath_;
}

void WindowSearchHost::SetPercentText(std::string_view text)
{
    percent_.assign(text);
    percentPending_ = true;
}

void WindowSearchHost::SetProgress(int position, int maximum)
{
    position_ = position;
    maximum_ = maximum;
    progressPending_ = true;
}

void WindowSearchHost::ReadAheadProgress(std::uint64_t done, std::uint64_t total)
{
    readDone_ = done;
    readTotal_ = total;
    progressPending_ = true;
}

void WindowSearchHost::FilesFound(std::size_t count)
{
    // An unchanged count sets no pending flag, so the trailer is not rebuilt.
    if (count == found_)
        return;
    found_ = count;
    statusPending_ = true;
}

void WindowSearchHost::SetAnimation(Animation clip)
{
    // walking_ decides whether FlushTexts shows the count as the status line's trailer.
    walking_ = clip == Animation::FindFolder;
    statusPending_ = true;
    form_.Animate1->SetClip(clip);
}

void WindowSearchHost::AppendRow(ResultRow&& row)
{
    // The observer sees the row before it is moved into the buffer.
    if (form_.observer_)
        form_.observer_->OnRow(row);
    rows_.push_back(std::move(row));
}

void WindowSearchHost::ProcessMessages()
{
    if (form_.observer_)
        form_.observer_->OnMessageStep();
    WhileWaiting();
}

void WindowSearchHost::WhileWaiting()
{
    // ProcessMessages also goes through this check, so the observer is called on every call but
    // Qt's event loop runs at most once per kStepMs.
    if (sinceStep_.elapsed() < kStepMs)
        return;
    FlushStep();
    QCoreApplication::processEvents();
    sinceStep_.restart();
}

std::string WindowSearchHost::Shorten(std::string_view path, int room) const
{
#ifdef QX_HAVE_MINIMIZE_NAME
    const QFontMetrics metrics = form_.LabelStatus->fontMetrics();
    // Measured as the label draws it, control characters stood in for.
    return MinimizeName(
        path, [&metrics](std::string_view t) { return metrics.horizontalAdvance(OneLineText(FromUtf8(t), true)); },
        room);
#else
    (void)room;
    // Without MinimizeName the path is shown whole and room goes unused.
    return std::string(path);
#endif
}

void WindowSearchHost::FlushStep()
{
    if (sinceRowFlush_.elapsed() >= kRowFlushMs)
        Flush();
    else if (sinceTextFlush_.elapsed() >= kTextFlushMs)
        FlushTexts();
}

void WindowSearchHost::Flush()
{
    FlushTexts();
    if (!rows_.empty()) {
        form_.AppendResultRows(std::move(rows_));
        // A moved-from vector is valid but unspecified, so it is emptied and given a fresh buffer
        // for the next batch.
        rows_.clear();
        rows_.reserve(1024);
    }
    sinceRowFlush_.restart();
}

void WindowSearchHost::FlushTexts()
{
    // Restarting first means every path through this method restarts the text timer.
    sinceTextFlush_.restart();
    if (statusPending_) {
        statusPending_ = false;
        form_.LabelStatus->SetTrailer(
            walking_ ? TrQ("Quorvix", kFmtFilesFound).arg(static_cast<qulonglong>(found_)) : QString());
        std::string shown = status_;
        // The status texts end in the path they were given to fit.
        if (!fitPath_.empty() && shown.size() >= fitPath_.size() &&
            shown.compare(shown.size() - fitPath_.size(), fitPath_.size(), fitPath_) == 0) {
            const StatusGeometry& g = form_.geometry_;
            const int offset = fitSlot_ == PathSlot::Walk  ? g.WalkPathOffset
                               : fitSlot_ == PathSlot::Crc ? g.CrcPathOffset
                                                           : g.ComparePathOffset;
            shown.resize(shown.size() - fitPath_.size());
            shown += Shorten(fitPath_, form_.LabelStatus->width() - offset - form_.LabelStatus->TrailerWidth());
        }
        form_.LabelStatus->setText(FromUtf8(shown));
    }
    if (readTotal_ > 0) {
        // The comparison reads ahead: the references alone would keep the
        // bar at the start while the first of them wait for the reading.
        if (percentPending_ || progressPending_) {
            percentPending_ = progressPending_ = false;
            // Progress is in ten-thousandths and never decreases; for example, 4567 shows as
            // "45%".
            shownProgress_ = std::max(shownProgress_, CombinedProgress(position_, maximum_, readDone_, readTotal_));
            form_.ProgressBar1->setMaximum(10000);
            form_.ProgressBar1->setValue(shownProgress_);
            form_.SetPercentText(QString::number(shownProgress_ / 100) + u'%');
        }
        return;
    }
    if (percentPending_) {
        percentPending_ = false;
        form_.SetPercentText(FromUtf8(percent_));
    }
    if (progressPending_) {
        progressPending_ = false;
        // A range of 0 to 0 would turn the bar into a busy indicator.
        form_.ProgressBar1->setMaximum(std::max(1, maximum_));
        // Example: with maximum 0 and position 3, the range becomes 0 to 1 and the value is
        // clamped to 1.
        form_.ProgressBar1->setValue(std::min(position_, std::max(1, maximum_)));
    }
}

}  // namespace qx
