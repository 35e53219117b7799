#include "i18n/languages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "platform/tr_text.h"

namespace qx {

namespace {

struct Installed {
    UiLanguage language = UiLanguage::AsWritten;
    std::unique_ptr<QTranslator> catalogue;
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
    if (state.app) {
        if (state.catalogue)
            QCoreApplication::removeTranslator(state.catalogue.get());
        if (state.qtButtons)
            QCoreApplication::removeTranslator(state.qtButtons.get());
    }
    SetTextTranslator({});
    state.catalogue.reset();
    state.qtButtons.reset();
    state.app = nullptr;
    state.language = UiLanguage::AsWritten;
}

}  // namespace

UiLanguage LanguageFor(const QStringList& uiLanguages)
{
    if (uiLanguages.isEmpty())
        return UiLanguage::AsWritten;
    const QString first = uiLanguages.first().trimmed();
    const QString lower = first.toLower();
    if (lower.isEmpty() || lower == u"c" || lower == u"posix" || lower.startsWith(u"c.") ||
        lower.startsWith(u"c-") || lower.startsWith(u"posix."))
        return UiLanguage::AsWritten;
    // "zh", "zh-CN", "zh_TW", "zh-Hant-HK": every Chinese language.
    if (lower == u"zh" || lower.startsWith(u"zh-") || lower.startsWith(u"zh_"))
        return UiLanguage::Chinese;
    return UiLanguage::English;
}

UiLanguage SystemLanguage()
{
    // Qt lets LANGUAGE override even the C locale; gettext does not, and
    // neither do we: LC_ALL=C shows the texts as written whatever LANGUAGE
    // says, so scripts and tests see the same texts everywhere.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        if (LanguageFor({value}) == UiLanguage::AsWritten)
            return UiLanguage::AsWritten;
        return LanguageFor(QLocale::system().uiLanguages());
    }
    return UiLanguage::AsWritten;  // no locale at all is the C locale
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
    if (language == UiLanguage::AsWritten)
        return true;

    auto catalogue = std::make_unique<QTranslator>();
    const QString file = language == UiLanguage::Chinese ? QStringLiteral(":/i18n/quorvix_zh_CN.qm")
                                                         : QStringLiteral(":/i18n/quorvix_en.qm");
    if (!catalogue->load(file))
        return false;
    QTranslator* lookup = catalogue.get();
    SetTextTranslator([lookup](const char* context, const char* text, std::string& translated) {
        const QString found = lookup->translate(context, text);
        if (found.isEmpty())
            return false;
        translated = found.toStdString();
        return true;
    });
    if (app)
        QCoreApplication::installTranslator(catalogue.get());
    state.catalogue = std::move(catalogue);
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
