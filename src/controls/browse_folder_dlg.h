// The folder dialog: a tree of folders, an edit box for a typed path with
// folder-name completion, a status line and OK/Cancel. A typed path is
// checked; Enter in the edit box shows it in the tree, OK takes it, and a
// missing folder can be created on the spot when the caller allows it.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include "platform/tr_text.h"

class QCompleter;
class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class QTimer;
class QTreeView;

namespace qx {

inline constexpr const char* kNoValidDirectory = QX_TRANSLATE_NOOP("Quorvix", "no valid directory selected");
inline constexpr const char* kFmtCreateFolderQuestion =
    QX_TRANSLATE_NOOP("Quorvix", "The folder \"%s\" does not exist.\r\nDo you want it to be created?");
inline constexpr const char* kFmtCreateFolderFailed = QX_TRANSLATE_NOOP("Quorvix", "The folder \"%s\" could not be created.");

// Paths of this many bytes or more are refused, as the search refuses them.
inline constexpr std::size_t kMaxFolderPathBytes = 260;

// Creates a folder with every missing parent. The dialog asks through this so
// tests can make creation fail.
class FolderCreator {
public:
    virtual ~FolderCreator() = default;
    virtual bool CreatePath(const std::string& path) = 0;
};
FolderCreator& CurrentFolderCreator();
void SetFolderCreator(FolderCreator* creator);  // nullptr: the real one

class BrowseFolderDlg : public QDialog {
    Q_OBJECT
public:
    // `root`: the top folder of the tree (empty: "/"); `initialFolder`: the
    // folder selected at start (empty or missing: the home folder, or the
    // root when the home folder lies outside it).
    BrowseFolderDlg(QWidget* owner, const QString& caption, const std::string& root,
                    const std::string& initialFolder, bool mustExist, bool newStyle);

    // After the dialog was accepted: the chosen folder (empty when the
    // selection has no usable path).
    const std::string& Folder() const { return folder_; }

    // The path selected in the tree, empty without a usable selection.
    std::string SelectedPath() const;
    QLineEdit* Edit() const { return edit_; }
    QLabel* StatusLine() const { return status_; }
    QPushButton* OkButton() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SelectFolder(const std::string& path);
    void Reveal();
    void OnSelectionChanged();
    // The OK command: from Enter in the edit box (`enterInEdit`) or from OK
    // (the button, or Enter anywhere else).
    void OnOkCommand(bool enterInEdit);
    // A typed path that is no existing folder: may offer to create it.
    // Returns true when the folder now exists.
    bool HandleMissingFolder(const std::string& absolutePath, bool haveAbsolute);
    void ShowInvalid();
    void AcceptWith(const std::string& folder);
    // A click outside the open suggestion list: closes the list and hands
    // the click on. False when the click lies on the list.
    bool ClosePopupForClickOutside(QMouseEvent* press);

    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QCompleter* completer_ = nullptr;
    QLabel* status_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    bool mustExist_ = true;
    std::string root_;
    std::string folder_;
    // A folder selected before the tree had read its parents: shown (folders
    // above it opened, scrolled to) as the reading comes in.
    std::string pendingReveal_;
    QTimer* revealTimer_ = nullptr;
};

// Shows the folder dialog modally. Returns false when cancelled (`folder`
// left alone); on confirmation `folder` receives the chosen path, or the
// empty text when the selection has no usable path.
bool BrowseForFolder(QWidget* owner, const QString& caption, const std::string& root, std::string& folder,
                     bool mustExist, bool newStyle);

// What callers ask for a folder; tests replace it to answer without a dialog.
class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    virtual bool Pick(QWidget* owner, const QString& caption, const std::string& root, std::string& folder,
                      bool mustExist, bool newStyle) = 0;
};
FolderPicker& CurrentFolderPicker();
void SetFolderPicker(FolderPicker* picker);  // nullptr: the real dialog

// Makes typed text absolute against the current folder and clean ("a/../b"
// resolved as text, no trailing '/'); empty when that is impossible (empty
// text, or a result of kMaxFolderPathBytes bytes or more).
std::string AbsoluteFolderText(const std::string& typed, const std::string& currentFolder);

}  // namespace qx
