// A list of texts with check marks (folder list, include and exclude masks)
// that shows a clipped entry's full text in a hint laid over the entry.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace qx {

class THintCheckListBox : public QListWidget {
    Q_OBJECT
public:
    explicit THintCheckListBox(QWidget* parent = nullptr);

    // Appends a checkable entry.
    QListWidgetItem* AddEntry(const QString& text, bool checked);
    bool IsChecked(int index) const;
    void SetChecked(int index, bool checked);
    // Texts of the checked entries, in list order (UTF-8).
    std::vector<std::string> CheckedTexts() const;
    // Check marks of all entries, in list order.
    std::vector<bool> CheckMarks() const;
};

}  // namespace qx
