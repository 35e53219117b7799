// The window in each language: the choice of language, the catalogues'
// texts, and a walk over every text the running window shows, which must
// not mix in the other language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTranslator>
#include <QXmlStreamReader>
#include <set>

#include "app/tform1.h"
#include "controls/message_service.h"
#include "support/catalogue_bytes.h"
#include "i18n/languages.h"
#include "platform/catalogue.h"
#include "platform/tr_text.h"
#include "results/delete_files.h"

namespace qx::test {
namespace {

TEST(LanguageChoice, FollowsTheFirstLanguageOfTheDesktop)
{
    const struct {
        QStringList languages;
        UiLanguage expected;
    } cases[] = {
        {{}, UiLanguage::AsWritten},
        {{QStringLiteral("C")}, UiLanguage::AsWritten},
        {{QStringLiteral("POSIX")}, UiLanguage::AsWritten},
        {{QStringLiteral("C.UTF-8")}, UiLanguage::AsWritten},
        {{QStringLiteral("zh-CN")}, UiLanguage::Chinese},
        {{QStringLiteral("zh_TW.UTF-8")}, UiLanguage::Chinese},
        {{QStringLiteral("zh-Hant-HK"), QStringLiteral("en-US")}, UiLanguage::Chinese},
        {{QStringLiteral("zh")}, UiLanguage::Chinese},
        {{QStringLiteral("en-US")}, UiLanguage::English},
        {{QStringLiteral("de-DE"), QStringLiteral("zh-CN")}, UiLanguage::English},
        {{QStringLiteral("zu")}, UiLanguage::English},  // "zh" only as a whole word
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFor(c.languages), c.expected) << c.languages.join(u',').toStdString();
}

// Switches the application's language for one test and back to the texts
// as written afterwards, so that other tests see the design's texts.
class LanguageScope {
public:
    explicit LanguageScope(UiLanguage language) { EXPECT_TRUE(UseLanguage(language, qApp)); }
    ~LanguageScope() { UseLanguage(UiLanguage::AsWritten, qApp); }
};

TEST(LanguageChoice, TrGivesTheTextAsWrittenUntilACatalogueIsLoaded)
{
    ASSERT_EQ(CurrentLanguage(), UiLanguage::AsWritten);
    const char* text = "没找到重复文件.";
    EXPECT_EQ(Tr("Quorvix", text), text);
    {
        LanguageScope english(UiLanguage::English);
        EXPECT_STREQ(Tr("Quorvix", text), "No duplicate files found.");
        EXPECT_STREQ(Tr("Quorvix", "not a text of the program"), "not a text of the program");
        // Qt's own buttons stay English for the English window.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
        // The message service translates whole texts, and formats before filling them in.
        EXPECT_EQ(CaptionForStyle(MB_ICONQUESTION), QStringLiteral("Confirm"));
    }
    {
        LanguageScope chinese(UiLanguage::Chinese);
        EXPECT_STREQ(Tr("Quorvix", "Warning"), "警告");
        EXPECT_STREQ(Tr("Quorvix", "先择原始复件"), "选择原始复件");  // a misprint mended
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8("是(&Y)"));
    }
    EXPECT_EQ(Tr("Quorvix", text), text);
    EXPECT_EQ(CaptionForStyle(MB_ICONQUESTION), QString::fromUtf8("确认"));
}

bool HasHan(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// Latin words in a Chinese text: runs of two or more ASCII letters that
// stand alone. Names of files, folders, options, addresses and units (a word
// joined to digits, dots, slashes, dashes and the like) do not count, nor
// the program's name, the checksum's name and the keys of the keyboard.
QStringList LatinWords(const QString& text)
{
    static const std::set<QString> allowed = {
        QStringLiteral("Quorvix"), QStringLiteral("CRC"), QStringLiteral("kB"), QStringLiteral("MB"),
        QStringLiteral("Esc"),     QStringLiteral("CR"),  QStringLiteral("LF"), QStringLiteral("TAB"),
        QStringLiteral("Linux"),   QStringLiteral("quorvix"), QStringLiteral("README"), QStringLiteral("ab"), QStringLiteral("abc"),
        QStringLiteral("MiB")};
    QStringList found;
    static const QRegularExpression token(QStringLiteral("[^\\s\\x{3000}-\\x{303F}\\x{FF00}-\\x{FFEF}\\x{2018}-\\x{201F}\\x{4E00}-\\x{9FFF}]+"));
    static const QRegularExpression word(QStringLiteral("^[\"'(\\[]*([A-Za-z]{2,})[\"')\\],.:;!?]*$"));
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QString t = it.next().captured(0);
        const auto m = word.match(t);
        if (m.hasMatch() && !allowed.count(m.captured(1)))
            found << m.captured(1);
    }
    return found;
}

// Every text the window shows: captions, hints, tabs, column titles, menu
// entries, the help document and the window's title.
QStringList WindowTexts(TForm1& form)
{
    QStringList texts{form.windowTitle()};
    for (QWidget* w : form.findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(w))
            texts << l->text();
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                texts << t->tabText(i);
        }
        if (auto* h = qobject_cast<QHeaderView*>(w)) {
            for (int i = 0; h->model() && i < h->model()->columnCount(); ++i)
                texts << h->model()->headerData(i, Qt::Horizontal).toString();
        }
        if (auto* m = qobject_cast<QMenu*>(w)) {
            for (QAction* a : m->actions())
                texts << a->text();
        }
        if (auto* r = qobject_cast<QTextBrowser*>(w))
            texts << r->toPlainText();
    }
    texts.removeAll(QString());
    return texts;
}

class WindowInLanguage : public ::testing::TestWithParam<UiLanguage> {};

TEST_P(WindowInLanguage, ShowsNoTextOfTheOtherLanguage)
{
    LanguageScope language(GetParam());
    TForm1 form;
    form.FormCreate();
    form.LoadHelp();
    form.ListView1->ShowCheckedSummary();
    const QStringList texts = WindowTexts(form);
    ASSERT_GT(texts.size(), 60);
    for (const QString& text : texts) {
        if (GetParam() == UiLanguage::English)
            EXPECT_FALSE(HasHan(text)) << text.toStdString();
        else
            EXPECT_TRUE(LatinWords(text).isEmpty()) << text.toStdString() << " | "
                                                    << LatinWords(text).join(u' ').toStdString();
    }
}

// No caption is cut: buttons, check boxes and one-line labels are at least
// as wide as their texts (English runs longer than the design's sizes).
TEST_P(WindowInLanguage, EveryCaptionFitsItsControl)
{
    LanguageScope language(GetParam());
    TForm1 form;
    form.FormCreate();
    form.show();
    for (QWidget* w : form.findChildren<QWidget*>()) {
        int needed = 0;
        QString text;
        if (auto* push = qobject_cast<QPushButton*>(w)) {
            text = push->text();
            needed = push->fontMetrics().horizontalAdvance(text) +
                     2 * push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            text = box->text();
            needed = box->sizeHint().width();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            if (label->wordWrap() || text.isEmpty() || !label->isVisibleTo(&form))
                continue;
            needed = label->sizeHint().width();
        }
        if (text.isEmpty())
            continue;
        EXPECT_LE(needed, w->width()) << w->objectName().toStdString() << " \"" << text.toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, WindowInLanguage, ::testing::Values(UiLanguage::English, UiLanguage::Chinese),
                         [](const auto& info) { return info.param == UiLanguage::English ? "English" : "Chinese"; });

// The catalogues hold every text of the program, message boxes included:
// no English catalogue text has Han characters, no Chinese one Latin words.
TEST(Catalogues, TranslationsAreInTheirLanguage)
{
    for (const char* name : {"quorvix_en.ts", "quorvix_zh_CN.ts"}) {
        QFile file(QStringLiteral(QUORVIX_SOURCE_DIR "/i18n/") + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const bool english = QLatin1String(name) == QLatin1String("quorvix_en.ts");
        QXmlStreamReader xml(file.readAll());
        int count = 0;
        QString context;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"name") {
                context = xml.readElementText();
            } else if (xml.name() == u"translation") {
                EXPECT_TRUE(xml.attributes().value(QStringLiteral("type")).isEmpty()) << name;
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                ++count;
                if (english) {
                    EXPECT_FALSE(HasHan(text)) << text.toStdString();
                } else if (context != u"quorvix-find") {  // the command's options stay as typed
                    EXPECT_TRUE(LatinWords(text).isEmpty()) << text.toStdString() << " | "
                                                            << LatinWords(text).join(u' ').toStdString();
                }
            }
        }
        EXPECT_FALSE(xml.hasError()) << name << ": " << xml.errorString().toStdString();
        EXPECT_GT(count, 150) << name;
    }
}

// The text of a catalogue's <source> or <translation>: lupdate writes
// control characters (the CR of CR LF) as <byte value="xd"/>.
QString TsText(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNext() != QXmlStreamReader::EndElement || xml.name() == u"byte") {
        if (xml.hasError() || xml.atEnd())
            break;
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement() && xml.name() == u"byte") {
            const QStringView value = xml.attributes().value(QStringLiteral("value"));
            bool ok = false;
            const uint code = value.startsWith(u'x') ? value.mid(1).toUInt(&ok, 16) : value.toUInt(&ok, 10);
            EXPECT_TRUE(ok) << value.toString().toStdString();
            text += QChar(char16_t(code));
        }
    }
    return text;
}

// The program reads its catalogues without Qt; for every text of both
// catalogues, and for the cases a reader may get wrong, it answers as Qt's
// own reader of the same bytes does. A catalogue built without the source
// texts in its records would answer nothing here.
TEST(Catalogues, ThePlainReaderAnswersAsQTranslator)
{
    struct Message {
        QByteArray context, source;
        QString translation;
    };
    auto compare = [](std::span<const unsigned char> bytes, const std::vector<Message>& messages, const char* name) {
        QTranslator qt;
        ASSERT_TRUE(qt.load(bytes.data(), int(bytes.size()))) << name;
        const Catalogue plain = Catalogue::Read(bytes);
        for (const Message& m : messages) {
            const QString expected = qt.translate(m.context.constData(), m.source.constData());
            if (!m.translation.isNull()) {
                EXPECT_EQ(expected.toStdString(), m.translation.toStdString()) << name << ": " << m.source.constData();
            }
            std::string translated;
            const bool found = plain.Translate(m.context.toStdString(), m.source.toStdString(), translated);
            EXPECT_EQ(found, !expected.isEmpty()) << name << ": " << m.source.constData();
            if (found) {
                EXPECT_EQ(translated, expected.toStdString()) << name << ": " << m.source.constData();
            }
        }
    };
    const struct {
        const char* ts;
        UiLanguage language;
    } catalogues[] = {{"quorvix_zh_CN.ts", UiLanguage::Chinese}, {"quorvix_en.ts", UiLanguage::English}};
    for (const auto& c : catalogues) {
        QFile file(QStringLiteral(QUORVIX_SOURCE_DIR "/i18n/") + QLatin1String(c.ts));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.ts;
        QXmlStreamReader xml(file.readAll());
        std::vector<Message> messages;
        QByteArray context;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"name")
                context = xml.readElementText().toUtf8();
            else if (xml.name() == u"source")
                messages.push_back({context, TsText(xml).toUtf8(), QString()});
            else if (xml.name() == u"translation")
                messages.back().translation = TsText(xml);
        }
        ASSERT_FALSE(xml.hasError()) << c.ts << ": " << xml.errorString().toStdString();
        ASSERT_EQ(Catalogue::Read(BuiltInCatalogue(c.language)).Size(), messages.size()) << c.ts;
        const std::size_t texts = messages.size();
        for (std::size_t i = 0; i < texts; ++i)  // each text in the other context: none
            messages.push_back({messages[i].context == "Quorvix" ? "quorvix-find" : "Quorvix", messages[i].source, {}});
        messages.push_back({"Quorvix", "not a text of the program", {}});
        compare(BuiltInCatalogue(c.language), messages, c.ts);
    }

    const test::Bytes edgeCases = test::EdgeCaseCatalogue();
    std::vector<Message> lookups;
    for (const test::CatalogueLookup& l : test::EdgeCaseLookups())
        lookups.push_back({l.Context, l.Source, l.Expected ? QString::fromStdString(*l.Expected) : QString()});
    compare(edgeCases, lookups, "edge cases");
}

// quorvix-find reads the same catalogues, without a window.
TEST(Catalogues, TheCommandFollowsTheLanguage)
{
    const struct {
        const char* lang;
        const char* language;  // LANGUAGE, as gettext has it: not for the C locale
        const char* usage;
        const char* error;
    } cases[] = {
        {"zh_CN.UTF-8", "", "用法：quorvix-find", "未知选项“--bogus”"},
        {"en_US.UTF-8", "", "Usage: quorvix-find", "unknown option '--bogus'"},
        {"C", "", "Usage: quorvix-find", "unknown option '--bogus'"},
        {"de_DE.UTF-8", "zh_CN:de", "用法：quorvix-find", "未知选项“--bogus”"},
        {"C.UTF-8", "zh_CN", "Usage: quorvix-find", "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LC_ALL"));
        env.remove(QStringLiteral("LC_MESSAGES"));
        env.remove(QStringLiteral("LANGUAGE"));
        env.insert(QStringLiteral("LANG"), QString::fromLatin1(c.lang));
        if (*c.language)
            env.insert(QStringLiteral("LANGUAGE"), QString::fromLatin1(c.language));
        for (const char* arg : {"--help", "--bogus"}) {
            QProcess find;
            find.setProcessEnvironment(env);
            find.start(QStringLiteral(QUORVIX_BINARY_DIR "/quorvix-find"), {QString::fromLatin1(arg)});
            ASSERT_TRUE(find.waitForFinished(20000));
            const QString out = QString::fromUtf8(find.readAllStandardOutput() + find.readAllStandardError());
            EXPECT_TRUE(out.contains(QString::fromUtf8(arg[2] == 'h' ? c.usage : c.error)))
                << c.lang << " " << arg << ": " << out.toStdString();
        }
    }
}

}  // namespace
}  // namespace qx::test
