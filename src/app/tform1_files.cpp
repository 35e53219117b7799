// The Delete and Move buttons: the window's side of deleting and moving the
// checked files. The procedures themselves are plain code (results/); this
// file only hands them the window's boxes, status area, list and dialog.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProgressBar>

#include "app/busy_cursor.h"
#include "app/tform1.h"
#include "controls/browse_folder_dlg.h"
#include "controls/message_service.h"
#include "platform/file_ops.h"
#include "results/delete_files.h"
#include "results/move_files.h"
#include "results/special_folders.h"
#include "i18n/languages.h"

namespace qx {

namespace {

FileOps* g_fileOps = nullptr;  // null: the real file system

FileOps& WindowFileOps()
{
    return g_fileOps ? *g_fileOps : SystemFileOps();
}

Reply ReplyOf(int answer)
{
    switch (answer) {
    case IDYES: return Reply::Yes;
    case IDNO: return Reply::No;
    case IDCANCEL: return Reply::Cancel;
    default: return Reply::Ok;
    }
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window as the delete and move procedures see it; they work on the
// rows lent out by `edit`.
class WindowFileOpsUi final : public FileOpsUi {
public:
    WindowFileOpsUi(TForm1& form, ResultListModel::Edit& edit) : form_(form), edit_(edit) { sincePaint_.start(); }
    ~WindowFileOpsUi() override
    {
        if (!updatesOn_)
            form_.ListView1->setUpdatesEnabled(true);
    }

    Reply Notice(std::string_view text, MsgKind kind) override
    {
        return ReplyOf(QXMessageOut(text, kind));
    }
    Reply AskSystemFolders(std::string_view text) override
    {
        return ReplyOf(PlainMessageBox(Utf8(Tr("Quorvix", kCaptionSystemFolders)), text, MB_YESNOCANCEL | MB_ICONWARNING));
    }
    void RevealRow(std::size_t index) override
    {
        ResultListView* view = form_.ListView1;
        const QModelIndex row = view->model()->index(static_cast<int>(index), 0);
        // The group's first row goes one row below the top, so that the end
        // of the group before it shows too; then it gets the focus, and the
        // selection stays as it is.
        const QModelIndex above = index > 0 ? view->model()->index(static_cast<int>(index) - 1, 0) : row;
        view->scrollTo(above, QAbstractItemView::PositionAtTop);
        view->scrollTo(row, QAbstractItemView::EnsureVisible);
        view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    }
    void SetFormState(bool busy) override { form_.SetFormState(busy); }
    void SetBusyCursor(bool on) override { busyCursor_.Set(on); }
    void BeginRowsChange() override
    {
        form_.ListView1->setUpdatesEnabled(false);
        updatesOn_ = false;
    }
    void EndRowsChange() override
    {
        form_.ListView1->setUpdatesEnabled(true);
        updatesOn_ = true;
        form_.ListView1->viewport()->update();
    }
    // The list is the edit's; removing through the edit tells the view at
    // once, so that a box shown afterwards sits over the true list.
    void RemoveRows(ResultList& /*list*/, std::vector<std::size_t> indices) override
    {
        edit_.RemoveRows(std::move(indices));
    }
    void RowsRecoloured() override { edit_.AllRowsChanged(); }
    std::optional<std::string> ChooseDestination() override
    {
        std::string folder;
        if (!CurrentFolderPicker().Pick(&form_, TrQ("Quorvix", "Select destination folder"), std::string(), folder,
                                        /*mustExist=*/false, /*newStyle=*/true))
            return std::nullopt;
        return folder;
    }

    void SetStatus(std::string_view text) override { form_.LabelStatus->setText(Utf8(text)); }
    void SetPercentText(std::string_view text) override
    {
        form_.SetPercentText(Utf8(text));
        PaintProgress();
    }
    void SetProgress(int position, int maximum) override
    {
        form_.ProgressBar1->setMaximum(maximum > 0 ? maximum : 1);
        form_.ProgressBar1->setValue(position);
    }
    void SetAnimation(Animation clip) override { form_.Animate1->SetClip(clip); }
    void ProcessMessages() override { QCoreApplication::processEvents(); }

private:
    // The loops let no input through, but the status area should still show
    // how far they are: repaint it now and then without running the message
    // loop.
    void PaintProgress()
    {
        if (sincePaint_.elapsed() < 50)
            return;
        sincePaint_.restart();
        form_.Animate1->Step();
        form_.Animate1->repaint();
        form_.LabelStatus->repaint();
        form_.LabelPercent->repaint();
        form_.ProgressBar1->repaint();
    }

    TForm1& form_;
    ResultListModel::Edit& edit_;
    QElapsedTimer sincePaint_;
    BusyCursorSwitch busyCursor_;
    bool updatesOn_ = true;
};

}  // namespace

void TForm1::SetFileOps(FileOps* ops)
{
    g_fileOps = ops;
}

void TForm1::WireFileOperations()
{
    connect(ButtonDelete, &QPushButton::clicked, this, [this] { ButtonDeleteClick(); });
    connect(ButtonMove, &QPushButton::clicked, this, [this] { ButtonMoveClick(); });
}

void TForm1::ButtonDeleteClick()
{
    ResultListModel::Edit edit(ListView1->Model());
    WindowFileOpsUi ui(*this, edit);
    DeleteCheckedFiles(edit.List(), ui, WindowFileOps(), GetSystemFolders(),
                       CheckBoxTrash->isChecked() ? Removal::Trash : Removal::Unlink);
}

void TForm1::ButtonMoveClick()
{
    ResultListModel::Edit edit(ListView1->Model());
    WindowFileOpsUi ui(*this, edit);
    MoveCommand(edit.List(), ui, WindowFileOps(), GetSystemFolders());
}

}  // namespace qx
