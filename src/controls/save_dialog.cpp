/*
 * Shows the save dialog through the replaceable SaveDialog interface. CurrentSaveDialog hands out
 * the dialog set by SetSaveDialog, or else a built-in one that runs a modal QFileDialog set up by
 * ConfigureSaveDialog.
 */
#include "controls/save_dialog.h"

#include <QFile>
#include <QFileDialog>

namespace qx {

namespace {

class QtSaveDialog final : public SaveDialog {
public:
    std::optional<SaveDialogAnswer> Execute(QWidget* owner, const QString& title, const QStringList& filters) override
    {
        QFileDialog dialog(owner);
        ConfigureSaveDialog(dialog, title, filters);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        SaveDialogAnswer answer;
        // encodeName turns the chosen path into the local 8-bit encoding expected by the
        // std::string path.
        answer.Path = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
        // indexOf gives -1 when the selected filter is not in the list (for example, an empty
        // list), and that is clamped to 0.
        answer.FilterIndex = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
        return answer;
    }
};

// Not owned here. While it is null, the built-in QtSaveDialog is used.
SaveDialog* g_dialog = nullptr;

}  // namespace

void ConfigureSaveDialog(QFileDialog& dialog, const QString& title, const QStringList& filters)
{
    dialog.setWindowTitle(title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.constFirst());
    dialog.setSizeGripEnabled(true);
}

SaveDialog& CurrentSaveDialog()
{
    static QtSaveDialog real;
    return g_dialog ? *g_dialog : real;
}

void SetSaveDialog(SaveDialog* dialog)
{
    g_dialog = dialog;
}

}  // namespace qx
