#include "app/screens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QTextCursor>
#include <QPushButton>
#include <QScreen>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <cstdio>
#include <cerrno>
#include <functional>
#include <vector>

#include "app/tform1.h"
#include "controls/browse_folder_dlg.h"
#include "controls/hint_check_list_box.h"
#include "controls/message_service.h"
#include "i18n/languages.h"
#include "results/delete_files.h"
#include "results/file_failures.h"
#include "results/move_files.h"
#include "uninstall/uninstall_texts.h"

namespace qx {

namespace {

// Answers every box without a person: OK, or No to a question.
class SilentBoxer final : public MessageBoxer {
public:
    int Box(const QString& caption, const QString& text, unsigned flags) override
    {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(caption), qPrintable(text));
        return (flags & MB_BUTTONMASK) == MB_OK ? IDOK : IDNO;
    }
};

// Lets the window system and the window work for `ms` milliseconds.
void Wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool Write(const QPixmap& picture, const QString& path)
{
    const bool ok = !picture.isNull() && picture.save(path, "PNG");
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

bool Save(QWidget& w, const QString& path)
{
    QApplication::processEvents();
    return Write(w.grab(), path);
}

// What the screen shows around the given windows: on a real display the
// window manager's frames and any window lying over them (a hint) are in the
// picture; without one, the windows' own pictures laid out as on screen.
QPixmap ScreenOf(const std::vector<QWidget*>& windows)
{
    Wait(300);  // let the window system map and paint everything
    QRect area;
    for (QWidget* w : windows)
        area |= w->frameGeometry() | QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            if (!shot.isNull())
                return shot;
        }
    }
    QPixmap canvas(area.size());
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    for (QWidget* w : windows)
        painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - area.topLeft(), w->grab());
    return canvas;
}

// The options page with the item hint of a clipped mask showing.
bool SaveItemHint(TForm1& form, const QString& path)
{
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    THintCheckListBox* list = form.CLBoxExMa;
    list->AddEntry(QStringLiteral("*.averyveryverylongextension_name_of_a_mask"), true);
    QApplication::processEvents();
    const QRect entry = list->visualItemRect(list->item(list->count() - 1));
    const QPoint on(list->TextStart(0) + 10, entry.center().y());
    list->ShowHintAt(on, list->viewport()->mapToGlobal(on));
    auto* hint = const_cast<THintWindowCustomFont*>(list->ItemHint());
    const bool ok = hint->isVisible() && Write(ScreenOf({&form, hint}), path);
    delete list->takeItem(list->count() - 1);
    return ok;
}

// One of the program's questions or reports as a real box over the window.
bool SaveBox(TForm1& form, const QString& path, const std::function<void()>& show)
{
    bool ok = false;
    QTimer::singleShot(0, &form, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ok = Write(ScreenOf({&form, box}), path);
        box->buttons().back()->click();
    });
    MessageBoxer* silent = &CurrentMessageBoxer();
    SetMessageBoxer(nullptr);
    show();
    SetMessageBoxer(silent);
    return ok;
}

// A real message box, as the message service shows it, with a caption
// longer than its text.
bool SaveMessageBox(TForm1& form, const QString& path)
{
    return SaveBox(form, path, [] { QXMessageOut("OK", MsgKind::Information); });
}

// The questions before deleting and moving, their failure reports and the
// uninstall question, each in the window's language.
bool SaveQuestions(TForm1& form, const QDir& dir)
{
    bool ok = true;
    ok &= SaveBox(form, dir.filePath(QStringLiteral("13-all-copies-warning.png")),
                  [] { QXMessageOut(kMsgDeleteAllCopies, MsgKind::Question); });
    ok &= SaveBox(form, dir.filePath(QStringLiteral("14-delete-question.png")),
                  [] { QXMessageOutFmt(MsgKind::Question, kFmtDeleteConfirm, 4ull, 14ull); });
    ok &= SaveBox(form, dir.filePath(QStringLiteral("15-system-folders.png")), [] {
        const std::string_view caption = Tr("Quorvix", kCaptionSystemFolders);
        PlainMessageBox(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), kMsgSystemFolders,
                        MB_YESNOCANCEL | MB_ICONWARNING);
    });
    ok &= SaveBox(form, dir.filePath(QStringLiteral("16-move-question.png")),
                  [] { QXMessageOutFmt(MsgKind::Question, kFmtMoveConfirm, 4ull, 14ull); });
    ok &= SaveBox(form, dir.filePath(QStringLiteral("17-move-failures.png")), [] {
        const std::vector<FileFailure> failures = {{"/tmp/quorvix-demo/music/rock/song.mp3", kKeptCopyDiffers},
                                                   {"/tmp/quorvix-demo/backup/beach.jpg", EEXIST}};
        QXMessageOut(FailureMessage(Tr("Quorvix", kMsgSomeNotMoved), failures), MsgKind::Error);
    });
    ok &= SaveBox(form, dir.filePath(QStringLiteral("18-uninstall-question.png")),
                  [] { QXMessageOut(kMsgUninstallQuestion, MsgKind::Question); });
    return ok;
}

// The folder dialog with a path typed and its suggestion list open.
bool SaveFolderDialog(TForm1& form, const QString& path, const QString& demoFolder)
{
    BrowseFolderDlg dialog(&form, TrQ("Quorvix", "Select destination folder"), "", demoFolder.toStdString(), true, true);
    dialog.show();
    Wait(200);
    dialog.Edit()->setFocus();
    dialog.Edit()->setText(demoFolder + QStringLiteral("/p"));
    if (QCompleter* completer = dialog.Edit()->completer()) {
        for (int i = 0; i < 50 && completer->completionCount() == 0; ++i) {
            Wait(20);
            completer->setCompletionPrefix(dialog.Edit()->text());
        }
        completer->complete();
        std::vector<QWidget*> windows{&form, &dialog};
        if (completer->popup()->isVisible())
            windows.push_back(completer->popup());
        const bool ok = Write(ScreenOf(windows), path);
        completer->popup()->hide();
        return ok;
    }
    return Write(ScreenOf({&form, &dialog}), path);
}

// A delete that fails after a search of a scratch tree of its own: the
// kept copies are rewritten behind the program's back (size and times
// restored), so every checked file stays and the failure message names
// them with their reason. The real boxes are answered by a timer; the
// failure message is photographed.
bool SaveDeleteFailures(TForm1& form, const QString& path)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return false;
    const QString root = scratch.path() + QStringLiteral("/");
    for (int i = 1; i <= 3; ++i) {
        const QByteArray content = QByteArray("picture ") + QByteArray::number(i) + QByteArray(300, '.');
        for (const char* folder : {"camera", "backup"}) {
            QDir().mkpath(root + QString::fromLatin1(folder));
            QFile file(root + QString::fromLatin1(folder) + QStringLiteral("/img_%1.jpg").arg(i));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                return false;
        }
    }
    while (form.CLBoxFo->count() > 0)
        delete form.CLBoxFo->takeItem(0);
    form.CLBoxFo->AddEntry(root, true);
    form.ButtonRun->click();
    form.ListView1->RunMarking(MarkingCommand::CheckLast);
    for (const ResultRow& row : form.ResultRows()) {
        if (row.Checked)
            continue;
        const std::string kept = row.FullPath();
        struct stat before;
        if (::stat(kept.c_str(), &before) != 0)
            return false;
        QFile file(QString::fromStdString(kept));
        if (!file.open(QIODevice::ReadWrite) || file.write("rewritten") != 9)
            return false;
        file.close();
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ::utimensat(AT_FDCWD, kept.c_str(), times, 0);
    }

    bool ok = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &form, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (box->text().startsWith(TrQ("Quorvix", "一些文件无法被删除."))) {
            ok = Write(ScreenOf({&form, box}), path);
            box->buttons().front()->click();
        } else if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            yes->click();
        } else {
            box->buttons().front()->click();
        }
    });
    answer.start(100);
    MessageBoxer* silent = &CurrentMessageBoxer();
    SetMessageBoxer(nullptr);
    form.ButtonDelete->click();
    SetMessageBoxer(silent);
    return ok;
}

}  // namespace

int RenderScreens(TForm1& form, const QString& outDir, const QString& demoFolder)
{
    SilentBoxer boxer;
    SetMessageBoxer(&boxer);
    QDir().mkpath(outDir);
    const QDir dir(outDir);
    bool ok = true;

    form.show();
    form.CLBoxFo->AddEntry(demoFolder, true);
    form.CLBoxExMa->AddEntry(QStringLiteral("*.tmp"), true);
    form.CLBoxExMa->AddEntry(QStringLiteral("*.bak"), false);
    form.ButtonRun->click();

    // Check every copy but the first of each group, and select one row.
    form.ListView1->RunMarking(MarkingCommand::CheckLast);
    if (form.ListView1->RowCount() > 1)
        form.ListView1->setCurrentIndex(form.ListView1->model()->index(1, 0));

    const char* names[] = {"1-results.png", "2-options.png", "3-help.png", "4-about.png"};
    for (int page = 0; page < form.PageControl1->count(); ++page) {
        form.PageControl1->setCurrentIndex(page);
        ok &= Save(form, dir.filePath(QString::fromLatin1(names[page])));
    }

    // The help text further down (its links), and the About page in a larger
    // window, where the picture and its credits sit centred.
    form.PageControl1->setCurrentWidget(form.TabSheetHelp);
    const int contact = static_cast<int>(form.REHelp->toPlainText().lastIndexOf(QStringLiteral("11.) ")));
    if (contact >= 0) {
        QTextCursor at(form.REHelp->document());
        at.setPosition(contact);
        form.REHelp->setTextCursor(at);
        form.REHelp->ensureCursorVisible();
    }
    ok &= Save(form, dir.filePath(QStringLiteral("3b-help-links.png")));
    const QSize designSize = form.size();
    form.resize(designSize + QSize(200, 140));
    form.PageControl1->setCurrentWidget(form.TabSheetAbout);
    ok &= Save(form, dir.filePath(QStringLiteral("4b-about-enlarged.png")));
    form.resize(designSize);

    // The busy look, with each clip a few frames in.
    form.PageControl1->setCurrentIndex(0);
    form.SetFormState(true);
    form.LabelStatus->setText(TrQ("Quorvix", "准态:正在搜索相同的文件") + QStringLiteral("\t\t/tmp/.../backup/beach.jpg"));
    form.SetPercentText(QStringLiteral("42%"));
    form.ProgressBar1->setRange(0, 100);
    form.ProgressBar1->setValue(42);
    const std::pair<Animation, const char*> clips[] = {{Animation::FindFolder, "5-busy-find-folder.png"},
                                                       {Animation::FindFile, "6-busy-find-file.png"},
                                                       {Animation::DeleteFile, "7-busy-delete.png"},
                                                       {Animation::CopyFiles, "8-busy-copy.png"}};
    for (const auto& [clip, name] : clips) {
        form.Animate1->SetClip(clip);
        for (int i = 0; i < 5; ++i)
            form.Animate1->Step();
        ok &= Save(form, dir.filePath(QString::fromLatin1(name)));
    }
    form.SetFormState(false);

    ok &= SaveItemHint(form, dir.filePath(QStringLiteral("9-item-hint.png")));
    ok &= SaveMessageBox(form, dir.filePath(QStringLiteral("10-message-box.png")));
    ok &= SaveFolderDialog(form, dir.filePath(QStringLiteral("11-folder-dialog.png")), demoFolder);
    ok &= SaveDeleteFailures(form, dir.filePath(QStringLiteral("12-delete-failures.png")));
    ok &= SaveQuestions(form, dir);
    SetMessageBoxer(nullptr);
    return ok ? 0 : 1;
}

}  // namespace qx
