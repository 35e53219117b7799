// A folder picker for tests: records every request and answers from a
// script instead of running the folder dialog. Until told otherwise it
// answers like a user who cancels, so no test can wait on a dialog.
#pragma once

#include <QString>
#include <string>
#include <vector>

#include "controls/browse_folder_dlg.h"

namespace qx::test {

struct PickerCall {
    QString Caption;
    std::string Root;
    std::string Initial;
    bool MustExist = false;
    bool NewStyle = false;
};

class ScriptedFolderPicker final : public FolderPicker {
public:
    ScriptedFolderPicker() { SetFolderPicker(this); }
    ~ScriptedFolderPicker() override { SetFolderPicker(nullptr); }

    // From now on confirm with `folder` (empty: a selection without a path).
    void Choose(const std::string& folder)
    {
        confirm_ = true;
        answer_ = folder;
    }
    void Cancel() { confirm_ = false; }

    bool Pick(QWidget*, const QString& caption, const std::string& root, std::string& folder, bool mustExist,
              bool newStyle) override
    {
        calls.push_back({caption, root, folder, mustExist, newStyle});
        if (!confirm_)
            return false;
        folder = answer_;
        return true;
    }

    std::vector<PickerCall> calls;

private:
    bool confirm_ = false;
    std::string answer_;
};

}  // namespace qx::test
