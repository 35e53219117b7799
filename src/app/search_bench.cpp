#include "app/search_bench.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "app/tform1.h"
#include "controls/message_service.h"

namespace qx {

namespace {

// Confirms every question (Cancel's "really abort?") and acknowledges the rest.
class YesBoxer final : public MessageBoxer {
public:
    int Box(const QString&, const QString& text, unsigned flags) override
    {
        if ((flags & MB_BUTTONMASK) == MB_OK)
            std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return (flags & MB_BUTTONMASK) == MB_OK ? IDOK : IDYES;
    }
};

}  // namespace

int RunSearchBench(TForm1& form, const SearchBenchOptions& options)
{
    const int cancelAfterMs = options.CancelAfterMs;
    YesBoxer boxer;
    SetMessageBoxer(&boxer);
    form.show();
    form.CLBoxFo->AddEntry(options.Folder, true);
    form.CheckBoxStatus->setChecked(!options.DetailedStatus);
    form.CheckBoxSystem->setChecked(false);  // as quorvix-find, which skips nothing by default

    // A timer that should fire every 5 ms: the longest gap between two of
    // its ticks is how long input would have waited.
    QElapsedTimer sinceTick;
    qint64 longestWait = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, sinceTick.restart());
    });

    QElapsedTimer run;
    qint64 cancelledAt = -1;
    if (cancelAfterMs >= 0) {
        QTimer::singleShot(cancelAfterMs, [&] {
            form.ButtonCancel->click();
            cancelledAt = run.elapsed();
        });
    }
    sinceTick.start();
    ticker.start();
    run.start();
    form.ButtonRun->click();
    const qint64 total = run.elapsed();
    ticker.stop();

    std::printf("search: %.3f s, rows %d, longest message-loop wait %lld ms", total / 1000.0,
                form.ResultRowCount(), static_cast<long long>(longestWait));
    if (cancelAfterMs >= 0) {
        if (cancelledAt >= 0)
            std::printf(", cancelled at %lld ms, ended %lld ms later", static_cast<long long>(cancelledAt),
                        static_cast<long long>(total - cancelledAt));
        else
            std::printf(", ended before the cancel at %d ms", cancelAfterMs);
    }
    std::printf("\n");
    SetMessageBoxer(nullptr);
    return 0;
}

}  // namespace qx
