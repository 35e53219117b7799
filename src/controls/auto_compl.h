// Folder-name completion for an edit box: a suggestion list while typing,
// the first suggestion appended inline (selected, so typing on replaces
// it), and the Up/Down keys opening the list.
#pragma once

#include <QString>

class QCompleter;
class QLineEdit;

namespace qx {

// Attaches the completion to `edit` and returns the completer (owned by
// the edit). Completion never fails the dialog: without folders it simply
// offers nothing.
QCompleter* SetupAutoComplete(QLineEdit* edit);

// The text after inline completion: when `typed` grew by typing and
// `completion` continues it, the completion, else `typed` unchanged.
QString AppendCompletion(const QString& typed, const QString& previous, const QString& completion);

}  // namespace qx
