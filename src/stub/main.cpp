// quorvix-uninstall: started by Quorvix with its link number as the only
// argument; removes Quorvix's files once Quorvix has ended.
#include <QApplication>
#include <clocale>

#include "i18n/languages.h"
#include "stub/stub_actions.h"
#include "stub/uninstall_stub.h"

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    QApplication app(argc, argv);
    qx::UseLanguage(qx::SystemLanguage(), &app);
    const std::uint32_t number = qx::stub::ParseLinkNumber(argc > 1 ? argv[1] : nullptr);
    qx::stub::UninstallStub window(number, qx::stub::OwnFile());
    window.show();
    return app.exec();
}
