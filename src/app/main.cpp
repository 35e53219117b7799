// Quorvix: starts the application and runs the main window.
#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <clocale>

#include "app/screens.h"
#include "app/search_bench.h"
#include "app/tform1.h"
#include "i18n/languages.h"

int main(int argc, char** argv)
{
    // File names and case rules follow the user's locale.
    std::setlocale(LC_ALL, "");

    QApplication app(argc, argv);
    // The X11 window class (WM_CLASS) and the Wayland app id; the title the
    // task bar shows is "Quorvix".
    QApplication::setApplicationName(QStringLiteral("Pln.Quorvix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("Pln.Quorvix"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorvix"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // The texts in the desktop's language, with Qt's Yes, No, Cancel and OK
    // in the same language as the rest of the window.
    qx::UseLanguage(qx::SystemLanguage(), &app);

    qx::TForm1 form;
    form.FormCreate();

    // Hidden switch for scripts/screens: --qx-screens OUTDIR DEMOFOLDER
    // renders the pages to PNG files instead of running the window.
    const QStringList args = QApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--qx-screens"))
        return qx::RenderScreens(form, args[2], args[3]);
    // Hidden switch for bench/search-window:
    //   --qx-bench-search FOLDER [--cancel-after MS] [--no-detail]
    if (args.size() >= 3 && args[1] == QLatin1String("--qx-bench-search")) {
        qx::SearchBenchOptions bench;
        bench.Folder = args[2];
        for (int i = 3; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--cancel-after") && i + 1 < args.size())
                bench.CancelAfterMs = args[++i].toInt();
            else if (args[i] == QLatin1String("--no-detail"))
                bench.DetailedStatus = false;
        }
        return qx::RunSearchBench(form, bench);
    }

    // Centred on the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form.move(area.center() - form.rect().center());
    }
    form.show();
    return app.exec();
}
