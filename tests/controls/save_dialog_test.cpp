/*
 * Checks ConfigureSaveDialog on a Qt file dialog. It must set the title and save mode, keep
 * overwrite confirmation on, and list each filter by its name without the trailing pattern group,
 * with the first filter selected.
 */
#include "controls/save_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>

namespace qx {
namespace {

// The filters show their names only, the first one selected; existing
// files are asked about.
TEST(SaveDialog, ShowsTheFilterNamesAndAsksBeforeOverwriting)
{
    QFileDialog dialog;
    // The widget-based dialog is used because it has the "fileTypeCombo" child box that the test
    // reads.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    ConfigureSaveDialog(dialog, QStringLiteral("Choose a file"),
                        {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*.*) (*)")});
    EXPECT_EQ(dialog.windowTitle(), "Choose a file");
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Text files");
    // Only the last group in parentheses is removed, so "All files (*.*) (*)" shows as "All files
    // (*.*)".
    EXPECT_EQ(types->itemText(1), "All files (*.*)");
    EXPECT_EQ(types->currentIndex(), 0);
}

}  // namespace
}  // namespace qx
