#include "controls/message_service.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QWidget>

#include "i18n/languages.h"

namespace qx {

namespace {

// A message box at least as wide as its title bar needs to show the whole
// title: the box sizes itself to its text and buttons, and a short text
// under a longer caption would leave the window manager to cut the caption.
class TitleFittingMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        const int before = width();
        const bool handled = QMessageBox::event(event);
        // The box fixes its own size when shown and when its layout changes.
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            const int needed = MinimumWidthForTitle(*this);
            if (width() < needed) {
                const int grow = needed - width();
                setFixedWidth(needed);
                if (event->type() == QEvent::Show && before != needed)
                    move(x() - grow / 2, y());  // stays centred over its owner
            }
        }
        return handled;
    }
};

class QtMessageBoxer final : public MessageBoxer {
public:
    int Box(const QString& caption, const QString& text, unsigned flags) override
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (flags & MB_ICONMASK) {
        case MB_ICONERROR: icon = QMessageBox::Critical; break;
        case MB_ICONQUESTION: icon = QMessageBox::Question; break;
        case MB_ICONWARNING: icon = QMessageBox::Warning; break;
        case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
        default: break;
        }
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        switch (flags & MB_BUTTONMASK) {
        case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
        case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
        case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
        default: break;
        }
        QWidget* owner = QApplication::activeWindow();
        TitleFittingMessageBox box(icon, caption, text, buttons, owner);
        // Texts quote paths, and a folder may be named "<i>old</i>": a box
        // left to guess the format would show such a name as markup.
        box.setTextFormat(Qt::PlainText);
        switch (box.exec()) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        default: return IDCANCEL;
        }
    }
};

QtMessageBoxer& RealBoxer()
{
    static QtMessageBoxer boxer;
    return boxer;
}

MessageBoxer* g_boxer = nullptr;

// Texts are translated where they are shown: a whole text of the program's
// in the user's language, a text put together elsewhere (already translated
// there) as it is.
QString ShownText(std::string_view text)
{
    const std::string_view shown = Tr("Quorvix", text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

}  // namespace

QString ShownWindowTitle(const QString& title)
{
    // The platform adds the application's display name to every title.
    const QString app = QGuiApplication::applicationDisplayName();
    if (app.isEmpty() || title.endsWith(app))
        return title.isEmpty() ? QCoreApplication::applicationName() : title;
    return title.isEmpty() ? app : title + QString::fromUtf8(" \u2014 ") + app;
}

int MinimumWidthForTitle(const QWidget& window)
{
    // Title bars commonly draw in bold; beside the title they hold the
    // window icon and three buttons, each about a title bar high, and the
    // frame's edges.
    QFont bold = window.font();
    bold.setBold(true);
    const QStyle* style = window.style();
    const int bar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int edge = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    return QFontMetrics(bold).horizontalAdvance(ShownWindowTitle(window.windowTitle())) + 4 * bar + 4 * edge;
}

MessageBoxer& CurrentMessageBoxer()
{
    return g_boxer ? *g_boxer : RealBoxer();
}

void SetMessageBoxer(MessageBoxer* boxer)
{
    g_boxer = boxer;
}

QString CaptionForStyle(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR: return TrQ("Quorvix", "Error");
    case MB_ICONQUESTION: return TrQ("Quorvix", "确认");
    case MB_ICONWARNING: return TrQ("Quorvix", "Warning");
    case MB_ICONINFORMATION: return TrQ("Quorvix", "Information");
    default: return QString();
    }
}

unsigned StyleForKind(MsgKind kind)
{
    switch (kind) {
    case MsgKind::Error: return MB_ICONERROR | MB_OK;
    case MsgKind::Question: return MB_ICONQUESTION | MB_YESNO;
    case MsgKind::Warning: return MB_ICONWARNING | MB_OK;
    case MsgKind::Information: return MB_ICONINFORMATION | MB_OK;
    }
    return MB_OK;
}

int QXMessageOutFlags(std::string_view text, unsigned flags)
{
    return CurrentMessageBoxer().Box(CaptionForStyle(flags),
                                     ShownText(text),
                                     flags);
}

int QXMessageOut(std::string_view text, MsgKind kind)
{
    return QXMessageOutFlags(text, StyleForKind(kind));
}

int PlainMessageBox(const QString& caption, std::string_view text, unsigned flags)
{
    return CurrentMessageBoxer().Box(caption,
                                     ShownText(text),
                                     flags);
}

}  // namespace qx
