// The help page: the help view, loading the help document (an external
// "qx-help.rtf" beside the program, else the built-in one), the error page
// when that fails, and opening the links clicked in it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QFile>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/tform1.h"
#include "platform/bounded_file.h"
#include "controls/desktop_services.h"
#include "i18n/languages.h"

// The resources live in a static library: they are registered by hand.
static void InitQuorvixResources()
{
    Q_INIT_RESOURCE(quorvix);
}

namespace qx {

namespace {

constexpr char kHelpFileName[] = "qx-help.rtf";
constexpr char kBuiltInHelp[] = ":/help/qx-help.rtf";
// The window's texts as written name its Chinese controls, the English
// and Chinese documents the controls as the translated window shows them.
const char* BuiltInHelpFor(UiLanguage language)
{
    switch (language) {
    case UiLanguage::Chinese: return ":/help/qx-help.zh_CN.rtf";
    case UiLanguage::English: return ":/help/qx-help.en.rtf";
    case UiLanguage::AsWritten: break;
    }
    return kBuiltInHelp;
}
// Where error reports about the built-in help go.
constexpr char kReportAddress[] = "quorvix-bugs@example.org";
// A help file is read up to this size; anything beyond is left out.
constexpr qint64 kMaxHelpBytes = 8 << 20;

std::string g_helpFolder;
TForm1::HelpReader g_helpReader;

RtfDocument ReadHelp(std::string_view bytes)
{
    return g_helpReader ? g_helpReader(bytes) : ReadRichOrPlainText(bytes);
}

// The readable name of an error's type, as in "std::runtime_error".
QString ErrorClassName(const std::exception& e)
{
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                     &std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : typeid(e).name());
}

// A folder of that name is no help file.
bool HelpFileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace

void TForm1::SetHelpFolder(const std::string& folder)
{
    g_helpFolder = folder;
}

void TForm1::SetHelpReader(HelpReader reader)
{
    g_helpReader = std::move(reader);
}

std::string TForm1::HelpFilePath()
{
    std::string folder = g_helpFolder;
    if (folder.empty())
        folder = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
    return folder + kHelpFileName;
}

void TForm1::CreateHelpPage()
{
    InitQuorvixResources();
    REHelp = new TRichEditURL(TabSheetHelp);
    REHelp->setObjectName(QStringLiteral("REHelp"));
    REHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(12);
    REHelp->setFont(font);
    auto* layout = new QVBoxLayout(TabSheetHelp);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(REHelp);
    connect(REHelp, &TRichEditURL::OnURLClick, this, [this](QObject*, const QString& url) { REHelpURLClick(url); });
}

void TForm1::LoadHelp()
{
    REHelp->SetInnerMargins(5, 1);
    const std::string path = HelpFilePath();
    if (HelpFileExists(path)) {
        bool loaded = false;
        try {
            std::string bytes;
            // A pipe or device put under the help file's name is not read.
            if (ReadBoundedFile(path, kMaxHelpBytes, bytes) == BoundedRead::Read) {
                REHelp->ShowDocument(ReadHelp(bytes));
                loaded = REHelp->LineCount() > 0;
            }
        } catch (...) {
            loaded = false;
        }
        if (!loaded) {
            ShowHelpError(TrQ("Quorvix", "An error occured when trying to read \"%1\", maybe "
                              "its format is not supported. If you rename or remove it, the "
                              "internal help text will be loaded instead.")
                              .arg(QFile::decodeName(QByteArray::fromStdString(path))));
        }
        return;
    }
    try {
        QFile resource(QString::fromLatin1(BuiltInHelpFor(CurrentLanguage())));
        resource.open(QIODevice::ReadOnly);
        REHelp->ShowDocument(ReadHelp(resource.readAll().toStdString()));
    } catch (const std::exception& e) {
        ShowHelpError(TrQ("Quorvix", "An error occured when trying to load the internal help text. Please notify the "
                              "author at mailto:%1! Include the version of Windows you are using and the following internal "
                              "error name: \"%2\". This way you can help improving the program. Thank you very much!")
                          .arg(QString::fromLatin1(kReportAddress), ErrorClassName(e)));
    }
}

void TForm1::ShowHelpError(const QString& message)
{
    REHelp->clear();
    QTextCursor cursor(REHelp->document());
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat heading;
    heading.setFontPointSize(12);
    heading.setFontWeight(QFont::Bold);
    cursor.setBlockFormat(centred);
    cursor.insertText(TrQ("Quorvix", "The help file could not be loaded."), heading);
    cursor.insertBlock(centred, heading);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    QTextCharFormat text = heading;  // bold stays
    text.setFontPointSize(10);
    cursor.insertBlock(left, text);
    cursor.insertText(message, text);
    REHelp->MarkLinks();
    REHelp->SetInnerMargins(5, 1);
}

void TForm1::REHelpURLClick(const QString& url)
{
    // A link without a scheme ("www.example.org") is a web page.
    const QString target = url.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ? QStringLiteral("http://") + url
                                                                                       : url;
    Shell().OpenUrl(target.toLocal8Bit().toStdString());
}

}  // namespace qx
