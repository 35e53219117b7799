// The result list's own commands: sorting by a column, copying and
// exporting entries, opening an entry's file or folder. The work is plain
// code (results/); this file hands it the list, the dialog, the clipboard
// and the shell.
#include <sys/stat.h>

#include <cerrno>

#include "app/background_work.h"
#include "app/busy_cursor.h"
#include "app/tform1.h"
#include "controls/desktop_services.h"
#include "controls/message_service.h"
#include "controls/save_dialog.h"
#include "results/entry_line.h"
#include "results/export_entries.h"
#include "results/result_sort.h"
#include "i18n/languages.h"

namespace qx {

namespace {

// A row whose file or folder is gone by the time it is opened.
constexpr const char* kFmtEntryFileGone = QX_TRANSLATE_NOOP("Quorvix", "The file \"%s\" does not exist any more.");
constexpr const char* kFmtEntryFolderGone = QX_TRANSLATE_NOOP("Quorvix", "The folder \"%s\" does not exist any more.");

// The filters of the export dialog: "Text files" and "All files (*.*)".
const QStringList& ExportFilters()
{
    static const QStringList filters = {TrQ("Quorvix", "Text files (*.txt)"), TrQ("Quorvix", "All files (*.*) (*)")};
    return filters;
}

// The busy cursor and, for a list, its repainting suspended, for as long
// as the object lives: restored also when the command fails.
class ListCommandFrame {
public:
    explicit ListCommandFrame(QWidget* list = nullptr) : list_(list)
    {
        cursor_.Set(true);
        if (list_)
            list_->setUpdatesEnabled(false);
    }
    ~ListCommandFrame()
    {
        if (list_)
            list_->setUpdatesEnabled(true);
    }
    ListCommandFrame(const ListCommandFrame&) = delete;
    ListCommandFrame& operator=(const ListCommandFrame&) = delete;

private:
    BusyCursorSwitch cursor_;
    QWidget* list_;
};

class WindowExportUi final : public ExportUi {
public:
    explicit WindowExportUi(QWidget* owner) : owner_(owner) {}

    std::optional<ExportChoice> ChooseExportFile() override
    {
        const std::optional<SaveDialogAnswer> answer =
            CurrentSaveDialog().Execute(owner_, QString::fromUtf8(Tr("Quorvix", kExportDialogTitle)), ExportFilters());
        if (!answer)
            return std::nullopt;
        return ExportChoice{answer->Path, answer->FilterIndex == 0};
    }
    void SetBusyCursor(bool on) override { busyCursor_.Set(on); }
    void ShowError(const std::string& text) override { QXMessageOut(text, MsgKind::Error); }

private:
    QWidget* owner_;
    BusyCursorSwitch busyCursor_;
};

}  // namespace

void TForm1::WireListCommands()
{
    connect(ListView1, &ResultListView::ColumnClicked, this, [this](int column) { ListView1ColumnClick(column); });
    // Enter, a double click off the row image and the popup entry.
    connect(ListView1, &ResultListView::LaunchFileRequested, this, [this] { popLaunchFileClick(); });
    connect(ListView1, &ResultListView::OpenDirRequested, this, [this] { popOpenDirClick(); });
    connect(ListView1, &ResultListView::CopySelectedRequested, this, [this] { popCopySelectedClick(); });
    connect(ListView1, &ResultListView::ExportSelectedRequested, this, [this] { popExportSelectedClick(); });
    connect(ListView1, &ResultListView::ExportAllRequested, this, [this] { popExportAllClick(); });
}

void TForm1::ListView1ColumnClick(int column)
{
    // While a search runs it appends groups whose parities follow its own
    // count: reordering the rows under it would merge groups.
    std::uint8_t sortState = SortState;
    if (busy_ || sorting_ || !NextSortState(sortState, column, CompareCriteria))
        return;
    ListCommandFrame frame(ListView1);
    // Working out the order of a large list (the keys, a collation per
    // comparison) takes long enough to be felt; it only reads the rows, so it
    // runs beside the window while input waits. Moving the rows to that
    // order is quick and stays here.
    constexpr std::size_t kRowsWorthAThread = 20000;
    const RowsView rows = ListView1->List().Rows();
    SortOrder order;
    if (rows.size() < kRowsWorthAThread) {
        order = ComputeSortOrder(rows, sortState);
    } else {
        sorting_ = true;
        try {
            RunBesideTheWindow([&] { order = ComputeSortOrder(rows, sortState); });
        } catch (...) {
            sorting_ = false;
            throw;
        }
        sorting_ = false;
    }
    SortState = sortState;
    {
        ResultListModel::Edit edit(ListView1->Model());
        ApplySortOrder(edit.List(), order,
                       [&edit](const std::vector<std::size_t>& newOrder) { edit.ReorderRows(newOrder); });
    }
    if (closeAfterSort_) {
        closeAfterSort_ = false;
        close();
    }
}

void TForm1::popCopySelectedClick()
{
    const std::vector<std::size_t> selected = ListView1->SelectedRows();
    if (selected.empty())
        return;
    ListCommandFrame frame;
    Clipboard().SetText(EntryLines(ListView1->List(), selected));
}

void TForm1::popExportSelectedClick()
{
    WindowExportUi ui(this);
    ExportSelectedEntries(ListView1->List(), ListView1->SelectedRows(), ui);
}

void TForm1::popExportAllClick()
{
    WindowExportUi ui(this);
    ExportAllEntries(ListView1->List(), ui);
}

void TForm1::popLaunchFileClick()
{
    const int focused = ListView1->FocusedRow();
    if (focused < 0)
        return;
    const ResultRow& row = ListView1->List().Row(static_cast<std::size_t>(focused));
    // The shell of the design says so itself when the file is gone; the
    // desktop's opener would fail without a word.
    const std::string path = row.FullPath();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
        QXMessageOutFmt(MsgKind::Error, kFmtEntryFileGone, path.c_str());
        return;
    }
    Shell().OpenFile(path, row.Folder);  // other failures are silent
}

void TForm1::popOpenDirClick()
{
    const int focused = ListView1->FocusedRow();
    if (focused < 0)
        return;
    const std::string& folder = ListView1->List().Row(static_cast<std::size_t>(focused)).Folder;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 && errno == ENOENT) {
        QXMessageOutFmt(MsgKind::Error, kFmtEntryFolderGone, folder.c_str());
        return;
    }
    Shell().OpenFolder(folder);
}

}  // namespace qx
