// The message service: every message box of the program goes through here,
// so that tests can answer boxes with a script instead of a person.
#pragma once

#include <QString>

class QWidget;
#include <functional>
#include <string>
#include <string_view>

#include "platform/format_text.h"
#include "platform/message_kind.h"
#include "platform/tr_text.h"

namespace qx {

// Box styles and answers, with the values the program has always used.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_BUTTONMASK = 0x0F,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows one box and returns the answer. The default shows a QMessageBox
// owned by the main window; tests install a scripted one.
class MessageBoxer {
public:
    virtual ~MessageBoxer() = default;
    virtual int Box(const QString& caption, const QString& text, unsigned flags) = 0;
};

// The title the window manager shows for a window titled `title` (the
// platform adds the application's name), and the least width a window needs
// for its whole title to show in its title bar.
QString ShownWindowTitle(const QString& title);
int MinimumWidthForTitle(const QWidget& window);

// The boxer in use; SetMessageBoxer(nullptr) restores the real one.
MessageBoxer& CurrentMessageBoxer();
void SetMessageBoxer(MessageBoxer* boxer);

// The caption that goes with the icon of a style: "Error", "确认", "Warning",
// "Information", or empty without an icon.
QString CaptionForStyle(unsigned flags);
unsigned StyleForKind(MsgKind kind);

// The service's three entries.
int QXMessageOut(std::string_view text, MsgKind kind);
int QXMessageOutFlags(std::string_view text, unsigned flags);
template <typename... Args>
int QXMessageOutFmt(MsgKind kind, const char* format, Args... args);

// A box that bypasses the service's caption rule (its own caption).
int PlainMessageBox(const QString& caption, std::string_view text, unsigned flags);

}  // namespace qx

template <typename... Args>
int qx::QXMessageOutFmt(MsgKind kind, const char* format, Args... args)
{
    return QXMessageOut(FormatText(Tr("Quorvix", format), args...), kind);
}
