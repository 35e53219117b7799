// The table model of the result list: it owns the rows (a ResultList) and is
// the only way to change them, so that the view always hears of a change.
// Plain code that works on a ResultList (marking, delete, move, sort) gets
// the list lent out by an Edit, which tells the view when it ends.
#pragma once

#include <QAbstractTableModel>
#include <QLocale>
#include <cstdint>
#include <cstddef>
#include <vector>

#include "results/result_list.h"

namespace qx {

// Column captions and order of the list.
inline constexpr int kResultColumnCount = 5;
inline constexpr const char* kResultColumnCaptions[kResultColumnCount] = {
    QX_TRANSLATE_NOOP("Quorvix", "文件名"), QX_TRANSLATE_NOOP("Quorvix", "路径"), QX_TRANSLATE_NOOP("Quorvix", "大小"), QX_TRANSLATE_NOOP("Quorvix", "日期"), "CRC32"};
inline constexpr int kPathColumn = 1;
inline constexpr int kSizeColumn = 2;
inline constexpr int kDateColumn = 3;
inline constexpr int kCrcColumn = 4;

// The date column's text: the locale's short date and short time of a DOS
// stamp, the date alone at exactly midnight; empty for a stamp that is no
// date.
QString ShortDateTimeText(std::uint32_t dosTime, const QLocale& locale);

// Five columns, the row image in front of the file name, parity-1 rows in
// AltGroupColor.
class ResultListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const ResultList& List() const { return list_; }
    const QLocale& Locale() const { return locale_; }

    void AppendRows(std::vector<ResultRow>&& rows);
    void ClearRows();
    // Removes rows (any order, duplicates and strays ignored); the selection
    // of the rows that stay is kept.
    void RemoveRows(std::vector<std::size_t> indices);
    // New row k is old row order[k]; selection and focus follow their rows.
    void ReorderRows(const std::vector<std::size_t>& order);
    // Flips the mark of a row; returns the new state.
    bool ToggleEntry(std::size_t row);
    // The counters of checked rows (they are not shown by the rows).
    void RecountChecked() { list_.RecountChecked(); }
    void ResetCheckedCounters() { list_.ResetCheckedCounters(); }
    // Tells the view that marks or parities of rows first..last changed.
    void RowsChanged(std::size_t first, std::size_t last);
    void AllRowsChanged();

    // Lends the rows to code that changes them in place. Removals and
    // reorders made through the edit reach the view at once (so that the
    // list is right under a box shown in the middle); anything done to
    // List() directly is told when the edit ends: a reset when the number of
    // rows changed behind the model, otherwise a repaint of every row's mark
    // and shade. Edits may nest; the outermost one tells the view. The end
    // runs also when the edit is left by an exception.
    class Edit {
    public:
        explicit Edit(ResultListModel& model);
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

        ResultList& List() { return model_.list_; }
        void RemoveRows(std::vector<std::size_t> indices) { model_.RemoveRows(std::move(indices)); }
        void ReorderRows(const std::vector<std::size_t>& order) { model_.ReorderRows(order); }
        void AllRowsChanged() { model_.AllRowsChanged(); }

    private:
        ResultListModel& model_;
    };

private:
    // Tells the view of rows added or removed behind the model (by a reset).
    void CatchUpRowCount();

    ResultList list_;
    // The number of rows the view has been told of; it differs from the
    // list's only while an edit changes the rows behind the model.
    std::size_t shownRows_ = 0;
    int editDepth_ = 0;
    QLocale locale_;  // the user's, as at the list's creation
};

}  // namespace qx
