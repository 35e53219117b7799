// quorvix-uninstall: started by Quorvix with its end of the link as an
// inherited descriptor, whose number is the only argument; removes what
// Quorvix's install manifest lists once Quorvix has ended. It takes orders
// only from the Quorvix that is its parent process and runs from a program
// file of that manifest.
#include <unistd.h>

#include <QApplication>
#include <clocale>
#include <csignal>

#include "i18n/languages.h"
#include "stub/stub_actions.h"
#include "stub/uninstall_stub.h"

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // It outlives Quorvix, whose output and error pipes may close before it
    // reports: a write there must not end it.
    std::signal(SIGPIPE, SIG_IGN);
    // Checked before anything else runs, while the parent is surely the one
    // that started this program.
    std::unique_ptr<qx::LinkChannel> link;
    std::optional<qx::InstalledCopy> installed;
    if (const std::optional<int> fd = qx::stub::ParseLinkDescriptor(argc > 1 ? argv[1] : nullptr)) {
        if (const std::optional<qx::stub::TrustedParent> parent = qx::stub::CheckParent(*fd))
            installed = qx::FindInstallManifest(parent->ProgramFile);
        if (installed)
            link = std::make_unique<qx::LinkChannel>(*fd);
        else
            ::close(*fd);
    }
    QApplication app(argc, argv);
    qx::UseLanguage(qx::SystemLanguage(), &app);
    qx::stub::UninstallStub window(std::move(link), std::move(installed), qx::stub::OwnFile());
    window.show();
    return app.exec();
}
