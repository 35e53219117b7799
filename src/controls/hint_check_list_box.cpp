#include "controls/hint_check_list_box.h"

namespace qx {

THintCheckListBox::THintCheckListBox(QWidget* parent) : QListWidget(parent) {}

QListWidgetItem* THintCheckListBox::AddEntry(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool THintCheckListBox::IsChecked(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void THintCheckListBox::SetChecked(int index, bool checked)
{
    if (QListWidgetItem* it = item(index))
        it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

std::vector<std::string> THintCheckListBox::CheckedTexts() const
{
    std::vector<std::string> texts;
    for (int i = 0; i < count(); ++i)
        if (IsChecked(i))
            texts.push_back(item(i)->text().toStdString());
    return texts;
}

std::vector<bool> THintCheckListBox::CheckMarks() const
{
    std::vector<bool> marks;
    for (int i = 0; i < count(); ++i)
        marks.push_back(IsChecked(i));
    return marks;
}

}  // namespace qx
