// The save dialog, behind an interface so that tests can answer it.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace qx {

struct SaveDialogAnswer {
    std::string Path;     // the chosen file, as local bytes
    int FilterIndex = 0;  // the filter entry selected when the dialog closed
};

class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // Asks for a file to write, the first filter selected at first; asks
    // before an existing file is chosen. Nothing when cancelled.
    virtual std::optional<SaveDialogAnswer> Execute(QWidget* owner, const QString& title,
                                                    const QStringList& filters) = 0;
};

// The dialog in use; SetSaveDialog(nullptr) restores the real one.
SaveDialog& CurrentSaveDialog();
void SetSaveDialog(SaveDialog* dialog);

// Sets up the real dialog. A filter is written "Name (patterns)"; the
// dialog shows only the name, so "All files (*.*) (*)" reads
// "All files (*.*)" and lists every file, with a dot or without.
void ConfigureSaveDialog(QFileDialog& dialog, const QString& title, const QStringList& filters);

}  // namespace qx
