#include "app/screens.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTextCursor>
#include <cstdio>

#include "app/tform1.h"
#include "controls/message_service.h"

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

bool Save(QWidget& w, const QString& path)
{
    QApplication::processEvents();
    const bool ok = w.grab().save(path, "PNG");
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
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
    const int contact = static_cast<int>(form.REHelp->toPlainText().lastIndexOf(QStringLiteral("11.) Contact")));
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
    form.LabelStatus->setText(QString::fromUtf8("准态:正在搜索相同的文件\t\t/tmp/.../backup/beach.jpg"));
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
    SetMessageBoxer(nullptr);
    return ok ? 0 : 1;
}

}  // namespace qx
