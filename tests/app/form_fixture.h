// A main window with scripted message boxes and a temporary folder tree.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <functional>
#include <string>

#include "app/tform1.h"
#include "search/abort_flag.h"
#include "support/scripted_boxer.h"
#include "support/scripted_folder_picker.h"
#include "support/temp_tree.h"

namespace qx::test {

// Runs a callback at chosen points of a search.
class CallbackObserver final : public SearchObserver {
public:
    std::function<void(const std::string&)> onStatus;
    std::function<void(const ResultRow&)> onRow;
    std::function<void()> onStep;

    void OnStatus(const std::string& text) override
    {
        if (onStatus)
            onStatus(text);
    }
    void OnRow(const ResultRow& row) override
    {
        if (onRow)
            onRow(row);
    }
    void OnMessageStep() override
    {
        if (onStep)
            onStep();
    }
};

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AbortFlag = false;
        form.show();
    }

    // Adds a folder entry to the folder list.
    void AddFolder(const std::string& path, bool recursive = true)
    {
        form.CLBoxFo->AddEntry(QString::fromStdString(path), recursive);
    }

    // The texts of the boxes shown so far.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& b : boxer.boxes)
            texts.push_back(b.Text.toStdString());
        return texts;
    }

    // Presses Cancel with the confirmation answered `answer`.
    void PressCancel(int answer)
    {
        boxer.Answer(answer);
        form.ButtonCancel->click();
    }

    ScriptedBoxer boxer;
    ScriptedFolderPicker picker;  // cancels unless a test says otherwise
    TempTree tree;
    TForm1 form;
    CallbackObserver observer;
};

}  // namespace qx::test
