#include "controls/message_service.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace qx {

namespace {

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
        QMessageBox box(icon, caption, text, buttons, owner);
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

}  // namespace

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
    case MB_ICONERROR: return QStringLiteral("Error");
    case MB_ICONQUESTION: return QString::fromUtf8("确认");
    case MB_ICONWARNING: return QStringLiteral("Warning");
    case MB_ICONINFORMATION: return QStringLiteral("Information");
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
                                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                     flags);
}

int QXMessageOut(std::string_view text, MsgKind kind)
{
    return QXMessageOutFlags(text, StyleForKind(kind));
}

int PlainMessageBox(const QString& caption, std::string_view text, unsigned flags)
{
    return CurrentMessageBoxer().Box(caption,
                                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                     flags);
}

}  // namespace qx
