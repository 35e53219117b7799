// The option reactions: size-limit controls follow their check box, the
// value's maximum follows the unit the user picks, CRC-32 brings size along.
#include <QApplication>

#include "app/form_fixture.h"

namespace qx::test {
namespace {

using OptionsBehaviourTest = FormTest;

// Sets the unit and then emits activated by hand, since setCurrentIndex alone never emits
// activated; without that signal the maximum stays where it was, as the next test shows.
void PickUnit(TForm1& form, int index)
{
    form.ComboBoxLimitSizeUnit->setCurrentIndex(index);
    emit form.ComboBoxLimitSizeUnit->activated(index);  // as the user's pick reports it
}

// The case names show unit 0 is B, 1 is kB and 2 is MB. The expected maxima are the largest int
// over the unit's bytes, rounded down: 2147483647 / 1024 = 2097151 and 2147483647 / 1048576 =
// 2047. So 5000 is clamped to 2047, and 100 stays at 100.
TEST_F(OptionsBehaviourTest, UnitPickSetsTheMaximumAndClampsOnlyLargerValues)
{
    const struct {
        const char* Name;
        int Value;
        int FromUnit;
        std::vector<int> Picks;
        int ValueAfter;
        int MaximumAfter;
    } cases[] = {
        {"5000 kB to MB clamps", 5000, 1, {2}, 2047, 2047},
        {"and back to kB keeps 2047", 5000, 1, {2, 1}, 2047, 2097151},
        {"100 B to MB stays", 100, 0, {2}, 100, 2047},
        {"B allows the full range", 2147483647, 0, {0}, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Restored on each pass because an earlier case can leave the maximum at 2047, which would
        // clamp the setValue below before any pick.
        form.SpinEditLimitSize->setMaximum(2147483647);
        // Set without a pick, so the maximum stays at the full range while the starting value goes
        // in.
        form.ComboBoxLimitSizeUnit->setCurrentIndex(c.FromUnit);
        form.SpinEditLimitSize->setValue(c.Value);
        for (int pick : c.Picks)
            PickUnit(form, pick);
        EXPECT_EQ(form.SpinEditLimitSize->value(), c.ValueAfter);
        EXPECT_EQ(form.SpinEditLimitSize->maximum(), c.MaximumAfter);
    }
}

TEST_F(OptionsBehaviourTest, SettingTheUnitWithoutAPickLeavesTheMaximum)
{
    form.ComboBoxLimitSizeUnit->setCurrentIndex(2);  // as loading the settings does
    EXPECT_EQ(form.SpinEditLimitSize->maximum(), 2147483647);
}

TEST_F(OptionsBehaviourTest, LimitSizeBoxEnablesAndColoursItsControlsKeepingValues)
{
    form.SpinEditLimitSize->setValue(300);
    form.ComboBoxLimitSize->setCurrentIndex(2);
    const QColor window = QApplication::palette().color(QPalette::Base);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // The box starts unticked, so the three clicks give on, off, on. Enabled controls take the
    // Base colour and disabled ones the Button colour.
    for (bool on : {true, false, true}) {
        form.CheckBoxLimitSize->click();
        ASSERT_EQ(form.CheckBoxLimitSize->isChecked(), on);
        for (QWidget* w : std::initializer_list<QWidget*>{form.ComboBoxLimitSize, form.SpinEditLimitSize,
                                                          form.ComboBoxLimitSizeUnit}) {
            EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString();
            EXPECT_EQ(w->palette().color(QPalette::Base), on ? window : face) << w->objectName().toStdString();
        }
    }
    // Unticking only disables the controls: the value and the chosen entry survive both times.
    EXPECT_EQ(form.SpinEditLimitSize->value(), 300);
    EXPECT_EQ(form.ComboBoxLimitSize->currentIndex(), 2);
    // The busy state greys everything; the return to idle applies the rule again.
    form.SetFormState(true);
    EXPECT_FALSE(form.SpinEditLimitSize->isEnabled());
    // The box is still ticked after the loop, so leaving the busy state enables the spin edit
    // again.
    form.SetFormState(false);
    EXPECT_TRUE(form.SpinEditLimitSize->isEnabled());
}

// Ticking CRC ticks size, but unticking CRC leaves size ticked; once CRC is off, size can be
// unticked on its own.
TEST_F(OptionsBehaviourTest, CrcTicksSizeButUntickingLeavesIt)
{
    form.CheckBoxCRC->setChecked(false);
    form.CheckBoxSize->setChecked(false);
    form.CheckBoxCRC->click();
    EXPECT_TRUE(form.CheckBoxSize->isChecked());
    form.CheckBoxCRC->click();
    EXPECT_FALSE(form.CheckBoxCRC->isChecked());
    EXPECT_TRUE(form.CheckBoxSize->isChecked());
    form.CheckBoxSize->click();
    EXPECT_FALSE(form.CheckBoxSize->isChecked());
}

}  // namespace
}  // namespace qx::test
