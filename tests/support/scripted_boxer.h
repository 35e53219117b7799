// A message boxer for tests: records every box and answers from a script.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "controls/message_service.h"

namespace qx::test {

struct RecordedBox {
    QString Caption;
    QString Text;
    unsigned Flags = 0;
};

class ScriptedBoxer final : public MessageBoxer {
public:
    ScriptedBoxer() { SetMessageBoxer(this); }
    ~ScriptedBoxer() override { SetMessageBoxer(nullptr); }

    // Answers given in order; once used up every box is answered IDOK for
    // OK-only boxes and IDNO/IDCANCEL otherwise.
    void Answer(int answer) { answers_.push_back(answer); }

    int Box(const QString& caption, const QString& text, unsigned flags) override
    {
        boxes.push_back({caption, text, flags});
        if (!answers_.empty()) {
            int a = answers_.front();
            answers_.pop_front();
            return a;
        }
        switch (flags & MB_BUTTONMASK) {
        case MB_YESNO: return IDNO;
        case MB_YESNOCANCEL: case MB_OKCANCEL: return IDCANCEL;
        default: return IDOK;
        }
    }

    std::vector<RecordedBox> boxes;

private:
    std::deque<int> answers_;
};

}  // namespace qx::test
