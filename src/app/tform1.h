// The main window: four pages above a status area with Find and Cancel.
// The controls are the program's in-memory settings: every handler reads its
// options straight from them, so they are public and carry the names the
// rest of the program uses (also as objectName).
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "app/status_geometry.h"
#include "platform/tr_text.h"
#include "app/status_label.h"
#include "controls/animation.h"
#include "controls/hint_check_list_box.h"
#include "controls/result_list_view.h"
#include "controls/rich_edit_url.h"
#include "controls/url_label.h"
#include "search/file_table.h"
#include "search/result_row.h"
#include "settings/hive_file.h"
#include "uninstall/install_record.h"

namespace qx {

class FileOps;
class TRegistry;
class LinkChannel;
class LinkServer;
struct InstalledCopy;
class WindowSearchHost;

// Watches a search from the inside: tests use it to act (press Cancel, raise
// the abort flag) at a chosen point of a run. Every call has a default.
class SearchObserver {
public:
    virtual ~SearchObserver() = default;
    virtual void OnStatus(const std::string& /*text*/) {}
    virtual void OnRow(const ResultRow& /*row*/) {}
    virtual void OnMessageStep() {}
};

// The notice about a damaged settings file (message service, warning).
inline constexpr const char* kFmtSettingsDamaged = QX_TRANSLATE_NOOP("Quorvix", "设置文件 \"%s\" 已损坏, 已另存为 \"%s\".");
inline constexpr const char* kFmtSettingsDamagedNotKept = QX_TRANSLATE_NOOP("Quorvix", "设置文件 \"%s\" 已损坏.");
inline constexpr const char* kFmtSettingsDamagedLine = QX_TRANSLATE_NOOP("Quorvix", "\r\n第 %d 行无法读取.");
inline constexpr const char* kMsgSettingsDamagedLoaded = QX_TRANSLATE_NOOP("Quorvix", "\r\n能读取的设置都已载入, 其余的设置为默认值.");

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Design size of the client area; the layout is in pixels at 96 dpi.
    static constexpr int kDesignWidth = 688;
    static constexpr int kDesignHeight = 454;
    // The result list's width at the design size (right of the buttons).
    static constexpr int kDesignListWidth = 504;
    static constexpr int kStatusAreaHeight = 132;
    // Smallest client area the window can be dragged to.
    static constexpr int kMinClientWidth = 180;
    static constexpr int kMinClientHeight = 156;

    // ---- Search run ----
    void ButtonRunClick();
    void ButtonCancelClick();

    // Switches the window between busy (a long operation runs) and idle.
    void SetFormState(bool busy);
    bool Busy() const { return busy_; }

    // The start-up steps that belong to the window, in their order.
    void FormCreate();
    // Saves the settings (and the installation record) when the window
    // closes, if CheckBoxSaveReg is ticked.
    void FormClose();

    // Whether the window's place came from the settings (then it is not
    // centred at start).
    bool PlacedFromSettings() const { return placedFromSettings_; }

    // Reacts to the user switching pages.
    void PageControl1Change();

    // The state of the list's popup menu: it opens on a right click only
    // after the window has once returned to idle, and then only while the
    // list is enabled.
    bool PopupAutoOpens() const { return ListView1->PopupAutoOpen(); }

    // Rows of the result list.
    int ResultRowCount() const;
    RowsView ResultRows() const { return ListView1->List().Rows(); }

    // Shows a percentage in LabelPercent, which sizes itself to its text
    // with its right edge fixed.
    void SetPercentText(const QString& text);

    // Geometry of the status line as measured by the last search.
    const StatusGeometry& Geometry() const { return geometry_; }

    // Tests watch and steer a search through this; null stops watching.
    void SetSearchObserver(SearchObserver* observer) { observer_ = observer; }

    // ---- Options page handlers ----
    // (folder and mask list editing, option reactions; defined in tform1_options.cpp)
    // CheckBoxLimitSizeClick can use ApplySizeLimitControls(), which the
    // return to idle applies too.
    void ButtonAddFoClick();
    void ButtonRemoveClick(QObject* sender);
    void CLBoxKeyDown(QObject* sender, int key);
    void CLBoxFoMouseDown(Qt::MouseButton button, bool doubleClick, const QPoint& pos);
    void pbArrowUpPaint(QPainter& painter);
    void ButtonAddMaClick(QObject* sender);
    bool EditMaKeyDown(QObject* sender, int key);  // true: the key was handled
    void CLBoxMaDblClick(QObject* sender);
    void CheckBoxLimitSizeClick();
    void ComboBoxLimitSizeUnitChange();
    void CheckBoxCRCClick(QObject* sender);
    // Connects the options page's controls to these handlers.
    void WireOptionsPage();

    // ---- File operation handlers ----
    // (deleting and moving the checked files; they show their percentage
    // with SetPercentText and switch the window with SetFormState;
    // defined in tform1_files.cpp)
    void ButtonDeleteClick();
    void ButtonMoveClick();
    void WireFileOperations();
    // The file operations the two use; tests put failing ones in (null: the
    // real file system).
    static void SetFileOps(FileOps* ops);

    // ---- Help and About pages ----
    // (defined in tform1_help.cpp and tform1_about.cpp)
    // Loads the help document into REHelp: "qx-help.rtf" beside the program
    // if it is there, else the built-in one; an error page when that fails.
    void LoadHelp();
    void REHelpURLClick(const QString& url);
    void TabSheetAboutResize();
    void PBAboutBgPaint(QPainter& painter, const QRect& clip);
    // The folder searched for "qx-help.rtf" (with its trailing "/"); empty
    // restores the program's own folder.
    static void SetHelpFolder(const std::string& folder);
    static std::string HelpFilePath();
    // Turns the help bytes into a document; tests put a failing one in
    // (null restores the RTF reader).
    using HelpReader = std::function<RtfDocument(std::string_view bytes)>;
    static void SetHelpReader(HelpReader reader);
    static constexpr int kAboutPictureWidth = 688;
    static constexpr int kAboutPictureHeight = 302;

    // ---- Result list commands ----
    // (sorting, copying, exporting and opening entries; defined in
    // tform1_entries.cpp)
    void ListView1ColumnClick(int column);
    void popCopySelectedClick();
    void popExportSelectedClick();
    void popExportAllClick();
    void popLaunchFileClick();
    void popOpenDirClick();
    void WireListCommands();

    // ---- Command line, install record and uninstall ----
    // (defined in tform1_uninstall.cpp)
    // Scans the program's own command line, or the given one.
    void ScanCommandLine();
    void ScanCommandLine(const std::string& line);
    // Folders named on the command line: the folder list holds them (each
    // with its subfolders) instead of the stored ones.
    void SetStartFolders(const std::vector<std::string>& folders);
    void RunUninstaller();
    // Deletes the settings and the installation record, with no question.
    void DeleteRegistrySettings();
    void ButtonDelRegClick();
    // The link the uninstall program talks to; null until an uninstall has
    // started it.
    LinkServer* UninstallerLink() const { return uninstallerLink_; }

    // ---- Controls ----
    // Status area
    QTabWidget* PageControl1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QPushButton* ButtonRun = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QFrame* Bevel5 = nullptr;
    TStatusLabel* LabelStatus = nullptr;
    TAnimate* Animate1 = nullptr;
    QLabel* LabelPercent = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Pages
    QWidget* TabSheetQuorvix = nullptr;
    QWidget* TabSheetOptions = nullptr;
    QWidget* TabSheetHelp = nullptr;
    QWidget* TabSheetAbout = nullptr;

    // Results page
    ResultListView* ListView1 = nullptr;
    QPushButton* ButtonCheckAll = nullptr;
    QPushButton* ButtonCheckNo = nullptr;
    QPushButton* ButtonCheckSelected = nullptr;
    QPushButton* ButtonUncheckSelected = nullptr;
    QPushButton* ButtonCheckFirst = nullptr;
    QPushButton* ButtonCheckLast = nullptr;
    QFrame* Bevel6 = nullptr;
    QPushButton* ButtonDelete = nullptr;
    QPushButton* ButtonMove = nullptr;

    // Options page
    QFrame* BevelSameIf = nullptr;
    QLabel* LabelSameIf = nullptr;
    QCheckBox* CheckBoxName = nullptr;
    QCheckBox* CheckBoxSize = nullptr;
    QCheckBox* CheckBoxDate = nullptr;
    QCheckBox* CheckBoxCRC = nullptr;
    QFrame* BevelFolders = nullptr;
    QLabel* LabelFolder = nullptr;
    THintCheckListBox* CLBoxFo = nullptr;
    QWidget* pbArrowUp = nullptr;
    QLabel* LabelRecursively = nullptr;
    QPushButton* ButtonAddFo = nullptr;
    QPushButton* ButtonRemoveFo = nullptr;
    QFrame* BevelLiMa = nullptr;
    QLabel* LabelLiMa = nullptr;
    THintCheckListBox* CLBoxLiMa = nullptr;
    QLineEdit* EditLiMa = nullptr;
    QPushButton* ButtonAddLiMa = nullptr;
    QPushButton* ButtonRemoveLiMa = nullptr;
    QFrame* BevelExMa = nullptr;
    QLabel* LabelExMa = nullptr;
    THintCheckListBox* CLBoxExMa = nullptr;
    QLineEdit* EditExMa = nullptr;
    QPushButton* ButtonAddExMa = nullptr;
    QPushButton* ButtonRemoveExMa = nullptr;
    QFrame* BevelLeaveOut = nullptr;
    QLabel* LabelLeaveOut = nullptr;
    QLabel* LabelAttributes = nullptr;
    QCheckBox* CheckBoxReadOnly = nullptr;
    QCheckBox* CheckBoxHidden = nullptr;
    QCheckBox* CheckBoxArchive = nullptr;
    QCheckBox* CheckBoxSystem = nullptr;
    QCheckBox* CheckBoxLimitSize = nullptr;
    QComboBox* ComboBoxLimitSize = nullptr;
    QSpinBox* SpinEditLimitSize = nullptr;
    QComboBox* ComboBoxLimitSizeUnit = nullptr;
    QFrame* Bevel2 = nullptr;
    QCheckBox* CheckBoxStatus = nullptr;
    QCheckBox* CheckBoxTrash = nullptr;  // Delete moves the files to the trash
    QFrame* BevelSaveReg = nullptr;
    QCheckBox* CheckBoxSaveReg = nullptr;
    QPushButton* ButtonDelReg = nullptr;

    // Help page
    TRichEditURL* REHelp = nullptr;

    // About page
    QWidget* PBAboutBg = nullptr;
    QLabel* ImageAbout = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelCopyright = nullptr;
    TUrlLabel* UrlLabelMail = nullptr;
    TUrlLabel* UrlLabelSite = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class WindowSearchHost;
    friend class WindowSearchFrontEnd;

    // Building the window (tform1_layout.cpp).
    void CreateControls();
    void CreateStatusArea();
    void CreateResultsPage();
    void CreateOptionsPage();
    void CreateHelpPage();
    void CreateAboutPage();
    // Routes the About page's events to the form; gone before the form is.
    QObject* aboutPageEvents_ = nullptr;
    void ShowHelpError(const QString& message);
    void SetTabOrders();
    // Places a control at its design rectangle and remembers how it follows
    // the window: `stretch` keeps both side distances, `bottom` keeps the
    // distance to the bottom edge instead of the top.
    template <typename T>
    T* Place(T* control, const char* name, QRect design, bool bottom = false, bool stretch = false);
    void ApplyAnchors();
    void SizeLabelPercent();
    void FitControlsToTexts();

    // The size-limit controls follow their check box (enabled and window
    // colour when ticked, disabled and button-face colour otherwise).
    void ApplySizeLimitControls();

    // Loads the settings (start-up steps 3 to 11); false when a stored value
    // could not be read, which ends the start-up.
    bool LoadSettings();
    // The window's place, the column widths and the sort state as the
    // settings hold them: read by LoadSettings, applied once the start-up
    // layout steps have run. A value missing or of another type is skipped.
    void ReadLayoutSettings(TRegistry& reg);
    // Tells the user, once, of a settings file that was found damaged and
    // kept aside while the settings were read.
    void ReportDamagedSettings();
    void ApplyLayoutSettings();
    void WriteLayoutSettings(TRegistry& reg) const;
    // Writes every option of the settings key into the open key, in the
    // design's order (the save at close, without the window's layout).
    void WriteSettingsValues(TRegistry& reg) const;
    QString VersionText() const;

    // What the installation record says about this program.
    InstallRecordInfo InstallInfo() const;
    // Writes the uninstall program to a folder it can run from and starts
    // it with the link; false when it could be started nowhere.
    bool StartUninstaller(const InstalledCopy& installed);
    // The main window's answer to the uninstall program's request.
    void UninstRequest(LinkChannel& stub, const InstalledCopy& installed);
    // The link to the uninstall program ended, or it did not answer in time.
    void UninstallerEnded();

    // Result list glue.
    void ClearResultRows();
    void AppendResultRows(std::vector<ResultRow>&& rows);
    void ResetCheckedTotals();

    struct Anchored {
        QWidget* Control;
        QRect Design;
        bool Bottom;
        bool Stretch;
    };
    std::vector<Anchored> anchored_;
    // Every control in creation order, as the busy/idle switch walks them.
    std::vector<QWidget*> components_;

    bool busy_ = false;
    // A sort works out its order beside the window; a close asked for
    // meanwhile waits until the order is applied.
    bool sorting_ = false;
    bool closeAfterSort_ = false;
    std::vector<HiveDamage> settingsDamage_;
    QByteArray savedPlacement_;
    std::vector<int> savedColumnWidths_;
    bool placedFromSettings_ = false;
    StatusGeometry geometry_;
    SearchObserver* observer_ = nullptr;
    WindowSearchHost* activeHost_ = nullptr;  // the running search's host, if any
    LinkServer* uninstallerLink_ = nullptr;   // a child object of the window
    std::string stubFile_;                    // the uninstall program this run wrote out
};

}  // namespace qx
