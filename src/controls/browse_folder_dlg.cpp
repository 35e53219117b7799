#include "controls/browse_folder_dlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>

#include "controls/auto_compl.h"
#include "controls/message_service.h"
#include "platform/folder_status.h"
#include "platform/format_text.h"
#include "platform/path_text.h"
#include "search/run_checks.h"
#include "i18n/languages.h"

namespace qx {

namespace {

QString FromPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Whether `path` is `top` or lies inside it.
bool WithinTree(const std::string& path, const std::string& top)
{
    return path == top || IsSubFolder(path, top);
}

std::string CurrentFolder()
{
    std::error_code ec;
    std::string cwd = std::filesystem::current_path(ec).string();
    return ec ? std::string("/") : cwd;
}

class RealFolderCreator final : public FolderCreator {
public:
    bool CreatePath(const std::string& path) override
    {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return !ec && IsExistingDirectory(path);
    }
};

class RealFolderPicker final : public FolderPicker {
public:
    bool Pick(QWidget* owner, const QString& caption, const std::string& root, std::string& folder,
              bool mustExist, bool newStyle) override
    {
        return BrowseForFolder(owner, caption, root, folder, mustExist, newStyle);
    }
};

FolderCreator* g_creator = nullptr;
FolderPicker* g_picker = nullptr;

}  // namespace

FolderCreator& CurrentFolderCreator()
{
    static RealFolderCreator real;
    return g_creator ? *g_creator : real;
}

void SetFolderCreator(FolderCreator* creator) { g_creator = creator; }

FolderPicker& CurrentFolderPicker()
{
    static RealFolderPicker real;
    return g_picker ? *g_picker : real;
}

void SetFolderPicker(FolderPicker* picker) { g_picker = picker; }

std::string AbsoluteFolderText(const std::string& typed, const std::string& currentFolder)
{
    if (typed.empty())
        return {};
    // Resolve "." and ".." as text, as the path would be read, without
    // asking the file system (the folder may not exist yet).
    std::string out = LexicallyAbsolute(typed, currentFolder);
    if (out.size() >= kMaxFolderPathBytes)
        return {};
    return out;
}

BrowseFolderDlg::BrowseFolderDlg(QWidget* owner, const QString& caption, const std::string& root,
                                 const std::string& initialFolder, bool mustExist, bool newStyle)
    : QDialog(owner), mustExist_(mustExist)
{
    const std::string cwd = CurrentFolder();
    std::string absoluteRoot = root.empty() ? std::string() : AbsoluteFolderText(root, cwd);
    root_ = absoluteRoot.empty() ? std::string("/") : std::move(absoluteRoot);
    if (!caption.isEmpty())
        setWindowTitle(caption);

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(FromPath(root_));

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("folderTree"));
    tree_->setModel(model_);
    tree_->setHeaderHidden(true);
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    // The tree's top item is the root folder itself.
    tree_->setRootIndex(model_->index(FromPath(root_)).parent());
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);

    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("folderEdit"));
    completer_ = SetupAutoComplete(edit_);
    edit_->installEventFilter(this);
    // The suggestion list takes the keys while it is open, Enter included.
    completer_->popup()->installEventFilter(this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setTextFormat(Qt::PlainText);  // paths show literally, '&' and '<' included
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] { OnOkCommand(false); });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The edit box above the tree: its suggestion list then opens over the
    // tree and never covers OK and Cancel.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(edit_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons_);
    setTabOrder(edit_, tree_);
    setTabOrder(tree_, buttons_);
    resize(360, 420);
    setSizeGripEnabled(newStyle);
    if (!newStyle)
        setFixedSize(size());

    // Any change of the text, typed or pasted, makes it the candidate for OK.
    // The status line goes on naming the tree's selection: after a refused
    // path it names it again as soon as the text changes.
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        OkButton()->setEnabled(true);
        edit_->setModified(true);
        const std::string selected = SelectedPath();
        status_->setText(selected.empty() ? QString::fromUtf8(kNoValidDirectory) : FromPath(selected));
    });
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { OnSelectionChanged(); });
    // A click on the folder already selected takes it again, over what was
    // typed since.
    connect(tree_, &QTreeView::clicked, this, [this] {
        if (edit_->isModified() || !OkButton()->isEnabled())
            OnSelectionChanged();
    });
    // The model reads folders in the background, and rows that come in
    // move the selected folder: keep it in view until the user takes over
    // the tree (a click, the wheel or a key in it).
    revealTimer_ = new QTimer(this);
    revealTimer_->setSingleShot(true);
    revealTimer_->setInterval(0);
    connect(revealTimer_, &QTimer::timeout, this, [this] { Reveal(); });
    connect(model_, &QFileSystemModel::directoryLoaded, revealTimer_, qOverload<>(&QTimer::start));
    connect(model_, &QAbstractItemModel::rowsInserted, revealTimer_, qOverload<>(&QTimer::start));
    connect(model_, &QAbstractItemModel::layoutChanged, revealTimer_, qOverload<>(&QTimer::start));
    tree_->installEventFilter(this);
    tree_->viewport()->installEventFilter(this);

    std::string start = initialFolder.empty() ? std::string() : AbsoluteFolderText(initialFolder, cwd);
    if (start.empty() || !IsExistingDirectory(start) || !WithinTree(start, root_)) {
        const std::string home = ToPath(QDir::homePath());
        start = WithinTree(home, root_) && IsExistingDirectory(home) ? home : root_;
    }
    SelectFolder(start);
    if (!tree_->currentIndex().isValid())
        OnSelectionChanged();
    edit_->setFocus();
}

QPushButton* BrowseFolderDlg::OkButton() const
{
    return buttons_->button(QDialogButtonBox::Ok);
}

std::string BrowseFolderDlg::SelectedPath() const
{
    QModelIndex index = tree_->currentIndex();
    if (!index.isValid())
        return {};
    std::string path = ToPath(model_->filePath(index));
    if (path.empty() || path.size() >= kMaxFolderPathBytes)
        return {};
    return path;
}

void BrowseFolderDlg::SelectFolder(const std::string& path)
{
    QModelIndex index = model_->index(FromPath(path));
    if (!index.isValid())
        return;
    tree_->setCurrentIndex(index);
    pendingReveal_ = path;
    Reveal();
    revealTimer_->start();  // again once the tree has laid out the rows
}

void BrowseFolderDlg::Reveal()
{
    if (pendingReveal_.empty())
        return;
    QModelIndex index = model_->index(FromPath(pendingReveal_));
    if (!index.isValid())
        return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        tree_->expand(up);
    tree_->scrollTo(index);
}

void BrowseFolderDlg::OnSelectionChanged()
{
    const std::string path = SelectedPath();
    if (!path.empty()) {
        edit_->setText(FromPath(path));
        OkButton()->setEnabled(true);
        status_->setText(FromPath(path));
    } else {
        OkButton()->setEnabled(false);
        status_->setText(QString::fromUtf8(Tr("Quorvix", kNoValidDirectory)));
    }
    edit_->setModified(false);
}

void BrowseFolderDlg::ShowInvalid()
{
    OkButton()->setEnabled(false);
    status_->setText(QString::fromUtf8(Tr("Quorvix", kNoValidDirectory)));
}

bool BrowseFolderDlg::HandleMissingFolder(const std::string& absolutePath, bool haveAbsolute)
{
    if (mustExist_ || !haveAbsolute || !PassesPathFormTest(absolutePath))
        return false;
    int answer = PlainMessageBox(TrQ("Quorvix", "Confirmation"),
                                 FormatText(Tr("Quorvix", kFmtCreateFolderQuestion), absolutePath.c_str()),
                                 MB_ICONQUESTION | MB_YESNO);
    if (answer != IDYES)
        return false;
    if (CurrentFolderCreator().CreatePath(absolutePath)) {
        SelectFolder(absolutePath);
        return true;
    }
    PlainMessageBox(TrQ("Quorvix", "Error"), FormatText(Tr("Quorvix", kFmtCreateFolderFailed), absolutePath.c_str()),
                    MB_ICONERROR | MB_OK);
    return false;
}

void BrowseFolderDlg::OnOkCommand(bool enterInEdit)
{
    if (!edit_->isModified()) {
        // Nothing typed since the last selection: OK takes the selection,
        // as far as there is a usable one.
        if (OkButton()->isEnabled())
            AcceptWith(SelectedPath());
        return;
    }
    edit_->selectAll();
    const std::string absolute = AbsoluteFolderText(ToPath(edit_->text()), CurrentFolder());
    if (!IsExistingDirectory(absolute) && !HandleMissingFolder(absolute, !absolute.empty())) {
        ShowInvalid();
        return;
    }
    if (enterInEdit) {
        // Enter shows the typed folder in the tree and keeps the dialog
        // open; a second Enter (text now unmodified) takes it.
        SelectFolder(absolute);
        edit_->setModified(false);
        return;
    }
    AcceptWith(absolute);
}

void BrowseFolderDlg::AcceptWith(const std::string& folder)
{
    folder_ = folder;
    accept();
}

bool BrowseFolderDlg::ClosePopupForClickOutside(QMouseEvent* press)
{
    // While the list is open it receives every click of the program; one
    // outside it closes it, and the click then goes where it was aimed, so
    // that OK, Cancel or a folder of the tree answer the first click.
    QAbstractItemView* popup = completer_->popup();
    const QPoint global = press->globalPosition().toPoint();
    if (popup->rect().contains(popup->mapFromGlobal(global)))
        return false;
    popup->hide();
    QWidget* target = QApplication::widgetAt(global);
    if (!target || target->window() != this)
        return true;
    // The whole click goes there: the release that follows belongs to the
    // list's grab and never reaches the target.
    const QPointF local = target->mapFromGlobal(press->globalPosition());
    QPointer<QWidget> guard(target);
    QMouseEvent down(QEvent::MouseButtonPress, local, press->globalPosition(), press->button(), press->buttons(),
                     press->modifiers());
    QCoreApplication::sendEvent(target, &down);
    if (!guard)
        return true;
    QMouseEvent up(QEvent::MouseButtonRelease, local, press->globalPosition(), press->button(),
                   press->buttons() & ~press->button(), press->modifiers());
    QCoreApplication::sendEvent(target, &up);
    return true;
}

bool BrowseFolderDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == completer_->popup()) {
        // Enter while the list is open does what it does on a typed path in
        // the edit box: the edit shows the suggestion picked in the list,
        // which is a typed path even where picking it cleared the edit's
        // modified flag.
        if (event->type() == QEvent::MouseButtonPress && ClosePopupForClickOutside(static_cast<QMouseEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const QString typed = edit_->text();
                completer_->popup()->hide();
                if (edit_->text() != typed)
                    edit_->setText(typed);
                edit_->setModified(true);
                OnOkCommand(true);
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if ((watched == tree_ || watched == tree_->viewport()) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel ||
         event->type() == QEvent::KeyPress))
        pendingReveal_.clear();
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OnOkCommand(true);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool BrowseForFolder(QWidget* owner, const QString& caption, const std::string& root, std::string& folder,
                     bool mustExist, bool newStyle)
{
    BrowseFolderDlg dialog(owner, caption, root, folder, mustExist, newStyle);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder = dialog.Folder();
    return true;
}

}  // namespace qx
