// Quorvix: starts the application and runs the main window.
#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QStyleFactory>
#include <QTranslator>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/screens.h"
#include "app/search_bench.h"
#include "app/tform1.h"
#include "i18n/languages.h"
#include "platform/version.h"
#include "settings/command_line.h"

namespace {

bool IsHiddenSwitch(const char* arg)
{
    return std::strcmp(arg, "--qx-screens") == 0 || std::strcmp(arg, "--qx-bench-search") == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // File names and case rules follow the user's locale.
    std::setlocale(LC_ALL, "");

    // What the arguments ask for is known before any window: --help and
    // --version print and end, a wrong argument ends with status 2.
    std::vector<std::string> startFolders;
    if (argc < 2 || !IsHiddenSwitch(argv[1])) {
        const qx::StartArguments start = qx::ParseStartArguments(std::vector<std::string>(argv + 1, argv + argc));
        switch (start.What) {
        case qx::StartArguments::Help: std::cout << qx::StartUsageText() << std::flush; return 0;
        case qx::StartArguments::Version: std::cout << "quorvix (Quorvix) " << qx::kQuorvixVersion << std::endl; return 0;
        case qx::StartArguments::Refused:
            std::cerr << "quorvix: " << start.Error << "\nTry 'quorvix --help'.\n" << std::flush;
            return 2;
        case qx::StartArguments::Run: break;
        }
        std::error_code ec;
        const std::string cwd = std::filesystem::current_path(ec).string();
        std::string bad;
        startFolders = qx::StartFolders(start.Folders, ec ? std::string("/") : cwd, bad);
        if (!bad.empty()) {
            std::cerr << "quorvix: '" << bad << "' is not a folder\n" << std::flush;
            return 2;
        }
    }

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
    if (!startFolders.empty())
        form.SetStartFolders(startFolders);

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

    // Centred on the screen, unless the settings gave the window its place.
    QScreen* screen = form.PlacedFromSettings() ? nullptr : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        form.move(area.center() - form.rect().center());
    }
    form.show();
    return app.exec();
}
