// A save dialog for tests: records every request and answers from a
// script. Until told otherwise it answers like a user who cancels.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "controls/save_dialog.h"

namespace qx::test {

struct SaveDialogCall {
    QString Title;
    QStringList Filters;
};

class ScriptedSaveDialog final : public SaveDialog {
public:
    ScriptedSaveDialog() { SetSaveDialog(this); }
    ~ScriptedSaveDialog() override { SetSaveDialog(nullptr); }

    void Choose(const std::string& path, int filterIndex = 0) { answer_ = SaveDialogAnswer{path, filterIndex}; }
    void Cancel() { answer_.reset(); }

    std::optional<SaveDialogAnswer> Execute(QWidget*, const QString& title, const QStringList& filters) override
    {
        calls.push_back({title, filters});
        return answer_;
    }

    std::vector<SaveDialogCall> calls;

private:
    std::optional<SaveDialogAnswer> answer_;
};

}  // namespace qx::test
