// The result list on the results page (ListView1): one row per file, groups
// told apart by background and row image, the row image doubling as the
// check box. Shows the rows of its model and runs the marking commands on
// them.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QTreeView>
#include <cstddef>
#include <functional>
#include <vector>

#include "controls/result_list_model.h"
#include "results/marking.h"
#include "results/result_list.h"

class QAction;
class QMenu;
class QTimer;

namespace qx {

// Column widths of the list.
inline constexpr int kResultColumnWidths[kResultColumnCount] = {138, 138, 66, 84, 76};

// The narrowest the path column gets when it fills the list's width.
inline constexpr int kMinPathColumnWidth = 60;

// Sets AltGroupColor from the system window colour (the palette's base
// colour); the window calls it once at start-up.
void InitAltGroupColorFromSystem();

// Where a point of the list lies, as the popup and the click handler need it.
enum class ListHit {
    Nowhere,      // beside or below the rows
    OnStateIcon,  // on a row's image (its check box)
    OnLabel,      // on the file name of a row
    OnItem,       // elsewhere on a row (another column)
};

class ResultListView : public QTreeView {
    Q_OBJECT
public:
    explicit ResultListView(QWidget* parent = nullptr);

    ResultListModel& Model() { return *model_; }
    const ResultListModel& Model() const { return *model_; }
    const ResultList& List() const { return model_->List(); }
    std::size_t RowCount() const { return model_->List().Count(); }

    // Rows found by the search: one insertion per batch, so that appending
    // many rows costs the view one update per batch, not one per row. The
    // size, date and CRC columns widen to show their widest value whole;
    // columns never get narrower here.
    void AppendRows(std::vector<ResultRow>&& rows);
    void ClearRows();

    // From now on the path column takes what the other columns leave of the
    // list's width, less `spare` pixels: it grows and shrinks with the
    // window, and gives way when another column widens (never below
    // kMinPathColumnWidth). A user who drags the path column itself sets the
    // room left beside the columns instead.
    void SetPathColumnFills(int spare);
    bool PathColumnFills() const { return pathSpare_ >= 0; }
    // The widths of the five columns, and setting them (while the path
    // column fills, its width follows from the others).
    std::vector<int> ColumnWidths() const;
    void SetColumnWidths(const std::vector<int>& widths);

    // The selected rows in list order, and the focused row (-1: none).
    std::vector<std::size_t> SelectedRows() const;
    int FocusedRow() const;

    // One marking command inside the common frame: busy cursor, updates
    // suspended, and, also when the command fails, updates resumed, the
    // summary shown and the cursor restored. The selection commands warn and
    // do nothing else when no row is selected.
    void RunMarking(MarkingCommand command);
    // The same frame around any change of marks; exceptions of `change`
    // pass on to the caller after the frame has restored the list.
    void RunInMarkingFrame(const std::function<void(ResultList&)>& change);

    // Flips the mark of one row and shows the summary.
    void ToggleRow(std::size_t row);

    // Emits CheckedSummaryChanged with the current counters (no recount).
    void ShowCheckedSummary();

    // The list's own colour: button face while the window is busy, window
    // colour while idle. Parity-1 rows keep AltGroupColor either way.
    void SetBusyLook(bool busy);
    // Whether a right click opens the popup menu (the window switches it with
    // the list's enabled state once it has returned to idle).
    void SetPopupAutoOpen(bool on) { popupAutoOpen_ = on; }
    bool PopupAutoOpen() const { return popupAutoOpen_; }
    // Clicks on row images toggle marks only while this answers true (the
    // window passes "the Find button is enabled"). Unset: always.
    void SetMouseToggleGate(std::function<bool()> gate) { mouseToggleGate_ = std::move(gate); }

    // The least time between two layouts of the rows while rows are being
    // appended (besides ten times the cost of the last layout).
    void SetMinLayoutInterval(int milliseconds) { minLayoutIntervalNs_ = qint64(milliseconds) * 1000000; }

    // Where `viewportPoint` (viewport coordinates) lies, and on which row.
    ListHit HitTest(const QPoint& viewportPoint, int* row = nullptr) const;
    // The rectangle of a row's image, in viewport coordinates.
    QRect StateIconRect(int row) const;

    // The popup menu and its entries.
    QMenu* PopupListView() const { return popup_; }
    QAction* popLaunchFile() const { return popLaunchFile_; }
    QAction* popOpenDir() const { return popOpenDir_; }
    QAction* popCopySelected() const { return popCopySelected_; }
    QAction* popExportSelected() const { return popExportSelected_; }
    QAction* popExportAll() const { return popExportAll_; }
    // Sets the entries' enabled states for a menu opened at `viewportPoint`.
    void PopupListViewPopup(const QPoint& viewportPoint);

    // Overridden only to bring the rows' layout up to date first (see
    // rowsInserted).
    QModelIndex indexAt(const QPoint& point) const override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void selectAll() override;
    void doItemsLayout() override;

signals:
    // The marks changed (or the window should show them again): the text for
    // the status line.
    void CheckedSummaryChanged(const QString& summary);
    // Enter, a double click off the row image, or the popup entry: open the
    // focused row's file.
    void LaunchFileRequested();
    void OpenDirRequested();
    void CopySelectedRequested();
    void ExportSelectedRequested();
    void ExportAllRequested();
    // A click on a column header.
    void ColumnClicked(int column);

protected slots:
    // Qt finds the rectangle to repaint for a changed range row by row,
    // which for a change of many rows (a marking command) is a pass over
    // the whole list; only marks and shades change, so a change of more
    // rows than a screen shows repaints what is shown instead.
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;
    // The tree view lays out all rows again after every insertion, which
    // makes appending many batches quadratic. Insertions at the end are laid
    // out at most every ten times the cost of one layout instead; anything
    // that needs the rows' places catches up first.
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void WidenValueColumns(int firstRow, int endRow);
    void FitPathColumn();
    void OnSectionResized(int column);
    // The width every short date and time text of the locale fits into.
    int DateColumnTextWidth() const;
    void CatchUpLayout() const;
    void BuildPopup();
    void UpdateSelectionDependentEntries();
    // The left-button press of ListView1MouseDown: returns whether it toggled.
    bool ToggleOnStateIconPress(const QPoint& viewportPoint, Qt::MouseButton button);

    ResultListModel* model_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* popLaunchFile_ = nullptr;
    QAction* popOpenDir_ = nullptr;
    QAction* popCopySelected_ = nullptr;
    QAction* popExportSelected_ = nullptr;
    QAction* popExportAll_ = nullptr;
    bool popupAutoOpen_ = false;
    std::function<bool()> mouseToggleGate_;
    QTimer* layoutTimer_ = nullptr;
    bool layoutBehind_ = false;     // rows inserted that the layout does not know yet
    qint64 layoutIntervalNs_ = 0;   // least time between two layouts while appending
    qint64 minLayoutIntervalNs_ = 0;
    QElapsedTimer sinceLayout_;
    int pathSpare_ = -1;  // < 0: the path column keeps its own width
    bool fittingPath_ = false;
    mutable int dateTextWidth_ = -1;
    QColor idleBase_;
    QColor busyBase_;
};

}  // namespace qx
