#include "controls/auto_compl.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace qx {

namespace {

// Opens the suggestion list with the arrow keys while it is closed.
class ArrowKeyOpener final : public QObject {
public:
    ArrowKeyOpener(QLineEdit* edit, QCompleter* completer) : QObject(edit), edit_(edit), completer_(completer) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit_ && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && !completer_->popup()->isVisible()) {
                completer_->setCompletionPrefix(edit_->text());
                completer_->complete();
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit* edit_;
    QCompleter* completer_;
};

}  // namespace

QString AppendCompletion(const QString& typed, const QString& previous, const QString& completion)
{
    // Only while the text grows: appending after a deletion would undo it.
    if (typed.size() <= previous.size() || !typed.startsWith(previous))
        return typed;
    if (completion.size() <= typed.size() || !completion.startsWith(typed))
        return typed;
    return completion;
}

QCompleter* SetupAutoComplete(QLineEdit* edit)
{
    auto* model = new QFileSystemModel(edit);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model->setRootPath(QStringLiteral("/"));
    auto* completer = new QCompleter(model, edit);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    edit->setCompleter(completer);
    edit->installEventFilter(new ArrowKeyOpener(edit, completer));

    // The folder model reads a folder only when asked to, in the background;
    // ask for the folder being typed in, and show its names once they are in
    // while the user is still typing there.
    auto folderOf = [](const QString& text) {
        qsizetype slash = text.lastIndexOf(u'/');
        return slash <= 0 ? QStringLiteral("/") : text.left(slash);
    };
    // The list opens for a folder read in this way only once, for the typing
    // that asked for it: the model reads a folder again whenever something
    // in it changes, and a list that opened then would take the next click
    // away from whatever the user clicked.
    auto awaited = std::make_shared<QString>();
    QObject::connect(edit, &QLineEdit::textChanged, model, [model, folderOf, awaited](const QString& text) {
        const QString typedFolder = text.startsWith(u'/') ? folderOf(text) : QString();
        if (*awaited != typedFolder)
            awaited->clear();  // typed on into another folder
        if (typedFolder.isEmpty())
            return;
        QModelIndex folder = model->index(typedFolder);
        if (folder.isValid() && model->canFetchMore(folder)) {
            *awaited = typedFolder;
            model->fetchMore(folder);
        }
    });
    QObject::connect(model, &QFileSystemModel::directoryLoaded, edit,
                     [edit, completer, folderOf, awaited](const QString& loaded) {
                         if (*awaited != loaded)
                             return;
                         awaited->clear();
                         if (!edit->hasFocus() || !edit->isModified() || folderOf(edit->text()) != loaded)
                             return;
                         completer->setCompletionPrefix(edit->text());
                         if (completer->completionCount() > 0)
                             completer->complete();
                     });

    // Inline append runs after the edit has handed the new prefix to the
    // completer, hence queued; a later keystroke overtakes it harmlessly
    // because the text is compared again before anything is changed.
    // `shown` follows every change of the text; when the edit reports a
    // typed change it still holds the text from before it.
    auto shown = std::make_shared<QString>(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, edit, [shown](const QString& text) { *shown = text; });
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, completer, shown](const QString& typed) {
        const QString before = *shown;
        QPointer<QLineEdit> guard(edit);
        QTimer::singleShot(0, edit, [guard, completer, typed, before] {
            if (!guard || guard->text() != typed || guard->cursorPosition() != typed.size())
                return;
            QString full = AppendCompletion(typed, before, completer->currentCompletion());
            if (full == typed)
                return;
            guard->setText(full);
            guard->setSelection(static_cast<int>(typed.size()), static_cast<int>(full.size() - typed.size()));
        });
    });
    return completer;
}

}  // namespace qx
