#include "i18n/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

#include "platform/tr_text.h"

namespace qx {

namespace {

struct Installed {
    UiLanguage language = UiLanguage::AsWritten;
    std::unique_ptr<QTranslator> qtButtons;
    QCoreApplication* app = nullptr;
};

Installed& State()
{
    static Installed state;
    return state;
}

void Uninstall(Installed& state)
{
    if (state.app && state.qtButtons)
        QCoreApplication::removeTranslator(state.qtButtons.get());
    UseCatalogue(UiLanguage::AsWritten);
    state.qtButtons.reset();
    state.app = nullptr;
    state.language = UiLanguage::AsWritten;
}

}  // namespace

UiLanguage LanguageFor(const QStringList& uiLanguages)
{
    std::vector<std::string> languages;
    for (const QString& language : uiLanguages)
        languages.push_back(language.toStdString());
    return LanguageFor(languages);
}

bool UseLanguage(UiLanguage language, QCoreApplication* app)
{
    Installed& state = State();
    Uninstall(state);

    // The window's own texts are Chinese where they are not translated, so
    // Qt's buttons are Chinese there too; only the English window has
    // Qt's English buttons.
    if (app && language != UiLanguage::English) {
        auto qt = std::make_unique<QTranslator>();
        if (qt->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt.get());
            state.qtButtons = std::move(qt);
        }
    }
    state.app = app;
    // The program's own texts all go through Tr, never through Qt's
    // translators, so the catalogue behind Tr is all they need.
    if (!UseCatalogue(language))
        return false;
    state.language = language;
    return true;
}

UiLanguage CurrentLanguage()
{
    return State().language;
}

QString TrQ(const char* context, const char* text)
{
    return QString::fromUtf8(Tr(context, text));
}

}  // namespace qx
