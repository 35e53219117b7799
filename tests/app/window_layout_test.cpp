// The window's controls against their table: name, class, text, place,
// size, state and hint; then anchoring, minimum size and tab order.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>

#include "form_fixture.h"

namespace qx::test {
namespace {

enum class On { Form, Results, Options };

// One expected control. X of -1 skips only the x check, which is used for LabelPercent because its
// x follows its automatic width. Y is compared for every row, and W or H of -1 skips that
// dimension.
struct ControlRow {
    // Turned into the object name with QString::fromLatin1 before findChild, so names must stay
    // plain ASCII.
    const char* Name;
    const char* Class;
    // The check compares against TextOf through toStdString, which yields UTF-8, so the Chinese
    // literals in the table must be UTF-8 in the source.
    const char* Text;  // nullptr: not checked
    On Parent;
    int X, Y, W, H;    // W or H -1: auto-sized, not checked
    bool Enabled;
    // A value of 1 expects a checked box and 0 an unchecked one; only rows with 0 or 1 reach the
    // qobject_cast to QAbstractButton.
    int Checked;       // -1 not a check box, else 0/1
    // A null hint is compared as an empty tool tip, so a control that gains an unexpected tool tip
    // fails its row.
    const char* Hint;  // nullptr: no hint
};

// clang-format off
const ControlRow kControls[] = {
    // Status area
    {"Bevel1", "QFrame", nullptr, On::Form, 0, 322, 688, 132, true, -1, nullptr},
    {"ButtonRun", "QPushButton", "查找", On::Form, 24, 352, 75, 25, true, -1, nullptr},
    {"ButtonCancel", "QPushButton", "取消", On::Form, 24, 400, 75, 25, false, -1, nullptr},
    {"Bevel5", "QFrame", nullptr, On::Form, 128, 328, 553, 121, true, -1, nullptr},
    {"LabelStatus", "qx::TStatusLabel", "状态: 空闲", On::Form, 168, 334, 497, 13, true, -1, nullptr},
    {"Animate1", "qx::TAnimate", nullptr, On::Form, 136, 358, 537, 50, true, -1, nullptr},
    {"LabelPercent", "QLabel", "0%", On::Form, -1, 421, -1, 13, true, -1, nullptr},
    {"ProgressBar1", "QProgressBar", nullptr, On::Form, 168, 421, 489, 13, true, -1, nullptr},
    // Results page
    {"ListView1", "qx::ResultListView", nullptr, On::Results, 176, 0, 504, 294, true, -1, nullptr},
    {"ButtonCheckAll", "QPushButton", "选择所有文件", On::Results, 20, 16, 129, 25, false, -1, nullptr},
    {"ButtonCheckNo", "QPushButton", "取消已选的所有文件", On::Results, 20, 48, 129, 25, false, -1, nullptr},
    {"ButtonCheckSelected", "QPushButton", "选择选中的文件", On::Results, 20, 80, 129, 25, false, -1, nullptr},
    {"ButtonUncheckSelected", "QPushButton", "取消已选择的文件", On::Results, 20, 112, 129, 25, false, -1, nullptr},
    {"ButtonCheckFirst", "QPushButton", "先择原始复件", On::Results, 20, 144, 129, 25, false, -1, nullptr},
    {"ButtonCheckLast", "QPushButton", "选择后期复件", On::Results, 20, 176, 129, 25, false, -1, nullptr},
    {"Bevel6", "QFrame", nullptr, On::Results, 0, 216, 173, -1, true, -1, nullptr},
    {"ButtonDelete", "QPushButton", "删除选中的文件", On::Results, 20, 232, 129, 25, false, -1, nullptr},
    {"ButtonMove", "QPushButton", "移动选择的文件...", On::Results, 20, 264, 129, 25, false, -1, nullptr},
    // Options page
    {"BevelSameIf", "QFrame", nullptr, On::Options, 8, 16, 209, 137, true, -1, nullptr},
    {"LabelSameIf", "QLabel", "设置重文件的搜索条件...", On::Options, 24, 24, -1, -1, true, -1, nullptr},
    {"CheckBoxName", "QCheckBox", "相同名称", On::Options, 24, 48, 177, 17, true, 0, "文件名 (不区分大小写)"},
    {"CheckBoxSize", "QCheckBox", "相同大小", On::Options, 24, 72, 177, 17, true, 1, "文件长度"},
    {"CheckBoxDate", "QCheckBox", "相同日期", On::Options, 24, 96, 177, 17, true, 0, "最后修改日期"},
    {"CheckBoxCRC", "QCheckBox", "相同的CRC32校验值", On::Options, 24, 120, 177, 17, true, 1, "指纹的文件内容"},
    {"BevelFolders", "QFrame", nullptr, On::Options, 8, 160, 209, 121, true, -1, nullptr},
    {"LabelFolder", "QLabel", "文件目录", On::Options, 24, 168, -1, -1, true, -1, nullptr},
    {"CLBoxFo", "qx::THintCheckListBox", nullptr, On::Options, 24, 184, 177, 57, true, -1, nullptr},
    {"pbArrowUp", "QWidget", nullptr, On::Options, 27, 240, 11, 14, true, -1, nullptr},
    {"LabelRecursively", "QLabel", "包括子目录", On::Options, 16, 250, 60, 26, true, -1, nullptr},
    {"ButtonAddFo", "QPushButton", "+", On::Options, 144, 248, 25, 21, true, -1, nullptr},
    {"ButtonRemoveFo", "QPushButton", "-", On::Options, 176, 248, 25, 21, false, -1, nullptr},
    {"BevelLiMa", "QFrame", nullptr, On::Options, 231, 16, 218, 129, true, -1, nullptr},
    {"LabelLiMa", "QLabel", "仅扫瞄以下指定的文件类型:", On::Options, 247, 24, -1, -1, true, -1, nullptr},
    {"CLBoxLiMa", "qx::THintCheckListBox", nullptr, On::Options, 247, 40, 186, 65, true, -1, "check all masks that should be used"},
    {"EditLiMa", "QLineEdit", "", On::Options, 247, 113, 121, 19, true, -1, "example: *.dll (see help)"},
    {"ButtonAddLiMa", "QPushButton", "+", On::Options, 376, 112, 25, 21, true, -1, nullptr},
    {"ButtonRemoveLiMa", "QPushButton", "-", On::Options, 408, 112, 25, 21, false, -1, nullptr},
    {"BevelExMa", "QFrame", nullptr, On::Options, 231, 152, 218, 129, true, -1, nullptr},
    {"LabelExMa", "QLabel", "排除下列文件类型:", On::Options, 247, 160, -1, -1, true, -1, nullptr},
    {"CLBoxExMa", "qx::THintCheckListBox", nullptr, On::Options, 247, 176, 186, 65, true, -1, "check all masks that should be used"},
    {"EditExMa", "QLineEdit", "", On::Options, 247, 249, 121, 19, true, -1, "example: *.dll (see help)"},
    {"ButtonAddExMa", "QPushButton", "+", On::Options, 376, 248, 25, 21, true, -1, nullptr},
    {"ButtonRemoveExMa", "QPushButton", "-", On::Options, 408, 248, 25, 21, false, -1, nullptr},
    {"BevelLeaveOut", "QFrame", nullptr, On::Options, 464, 16, 209, 145, true, -1, nullptr},
    {"LabelLeaveOut", "QLabel", "忽略下列文件:", On::Options, 480, 24, -1, -1, true, -1, nullptr},
    {"LabelAttributes", "QLabel", "文件或目录含有以下属性:", On::Options, 480, 52, -1, -1, true, -1, nullptr},
    {"CheckBoxReadOnly", "QCheckBox", "只读文件", On::Options, 488, 72, 73, 17, true, 0, nullptr},
    {"CheckBoxHidden", "QCheckBox", "隐藏文件", On::Options, 576, 72, 73, 17, true, 0, nullptr},
    {"CheckBoxArchive", "QCheckBox", "存档文件", On::Options, 488, 96, 73, 17, true, 0, nullptr},
    {"CheckBoxSystem", "QCheckBox", "系统文件", On::Options, 576, 96, 73, 17, true, 1, nullptr},
    {"CheckBoxLimitSize", "QCheckBox", "文件", On::Options, 480, 130, 41, 17, true, 0, nullptr},
    {"ComboBoxLimitSize", "QComboBox", "<", On::Options, 524, 128, 33, 21, false, -1, nullptr},
    {"SpinEditLimitSize", "QSpinBox", "0", On::Options, 562, 128, 57, 19, false, -1, nullptr},
    {"ComboBoxLimitSizeUnit", "QComboBox", "kB", On::Options, 624, 128, 41, 21, false, -1, nullptr},
    // The trash option joins the frame of the status option; the settings'
    // frame below moves down by as much.
    {"Bevel2", "QFrame", nullptr, On::Options, 464, 168, 209, 57, true, -1, nullptr},
    {"CheckBoxStatus", "QCheckBox", "扫瞄时不显示详细信息 (较快)", On::Options, 480, 178, 185, 17, true, 0, nullptr},
    {"CheckBoxTrash", "QCheckBox", "删除时移到回收站", On::Options, 480, 198, 185, 17, true, 0, nullptr},
    {"BevelSaveReg", "QFrame", nullptr, On::Options, 464, 232, 209, 55, true, -1, nullptr},
    {"CheckBoxSaveReg", "QCheckBox", "在注册表中保存设置", On::Options, 480, 242, 137, 17, true, 0, nullptr},
    {"ButtonDelReg", "QPushButton", "从注册表删除设置", On::Options, 480, 264, 153, 17, false, -1, nullptr},
};
// clang-format on

QString TextOf(QWidget* w)
{
    // Buttons and check boxes share QAbstractButton::text. Combo boxes give their current item,
    // and spin boxes give their value in decimal, which is why SpinEditLimitSize expects "0".
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* s = qobject_cast<QSpinBox*>(w))
        return QString::number(s->value());
    // Frames, progress bars and other classes yield an empty string; their rows leave Text null,
    // so this value is not compared for them.
    return {};
}

class WindowLayoutTest : public FormTest {};

// Each row is checked in turn, and SCOPED_TRACE names the control in any failure. ASSERT_NE ends
// the test at the first name that is not found, because the checks after it would dereference
// null.
TEST_F(WindowLayoutTest, ControlsMatchTheirTable)
{
    for (const ControlRow& row : kControls) {
        SCOPED_TRACE(row.Name);
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(row.Name));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), row.Class);
        // The static_cast gives the conditional one common pointer type with the two tab page
        // pointers.
        QWidget* parent = row.Parent == On::Form      ? static_cast<QWidget*>(&form)
                          : row.Parent == On::Results ? form.TabSheetQuorvix
                                                      : form.TabSheetOptions;
        // This compares the direct parent, so a control wrapped in an extra container fails even
        // when it appears on the right page.
        EXPECT_EQ(w->parentWidget(), parent);
        if (row.Text) {
            EXPECT_EQ(TextOf(w).toStdString(), row.Text);
        }
        // Geometry is relative to the parent, so rows on the tab pages give coordinates inside the
        // page, not inside the form.
        const QRect g = w->geometry();
        if (row.X >= 0) {
            EXPECT_EQ(g.x(), row.X);
        }
        EXPECT_EQ(g.y(), row.Y);
        if (row.W >= 0) {
            EXPECT_EQ(g.width(), row.W);
        }
        if (row.H >= 0) {
            EXPECT_EQ(g.height(), row.H);
        }
        // isEnabled is also false when an ancestor is disabled, so the table records the state the
        // user actually sees.
        EXPECT_EQ(w->isEnabled(), row.Enabled);
        if (row.Checked >= 0) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->isChecked(), row.Checked == 1);
        }
        EXPECT_EQ(w->toolTip().toStdString(), row.Hint ? row.Hint : "");
    }
}

TEST_F(WindowLayoutTest, WindowPagesAndColumns)
{
    EXPECT_EQ(form.objectName().toStdString(), "Form1");
    EXPECT_EQ(form.windowTitle().toStdString(), "Quorvix");
    // The 688 by 454 size matches the status frame Bevel1: y 322 plus height 132 gives 454, and
    // its width is 688.
    EXPECT_EQ(form.size(), QSize(688, 454));
    EXPECT_EQ(form.minimumSize(), QSize(180, 156));
    EXPECT_EQ(form.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(form.font().family().toStdString(), "WenQuanYi Micro Hei");
    // pixelSize returns -1 for a font whose size was set in points, so this passes only if the
    // size was set in pixels.
    EXPECT_EQ(form.font().pixelSize(), 12);

    const std::vector<std::pair<QWidget*, std::string>> pages = {
        {form.TabSheetQuorvix, "Quorvix"}, {form.TabSheetOptions, "设置"}, {form.TabSheetHelp, "帮助"},
        {form.TabSheetAbout, "关于"}};
    // The count is asserted first so the loop compares exactly the four expected pages.
    ASSERT_EQ(form.PageControl1->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(form.PageControl1->widget(i), pages[i].first);
        EXPECT_EQ(form.PageControl1->tabText(i).toStdString(), pages[i].second);
    }
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetQuorvix);
    // The tab control is 322 high: 454 minus the 132 pixels of the status area.
    EXPECT_EQ(form.PageControl1->geometry(), QRect(0, 0, 688, 322));
    // The results page is 680 by 294, and ListView1 at x 176 with width 504 reaches its right edge
    // (176 + 504 = 680) and its full height.
    EXPECT_EQ(form.TabSheetQuorvix->size(), QSize(680, 294));

    // These widths hold before FormCreate; the next test shows FormCreate changing column 1.
    const int widths[] = {138, 138, 66, 84, 76};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(form.ListView1->header()->sectionSize(c), widths[c]) << c;
    EXPECT_EQ(form.ComboBoxLimitSize->count(), 3);
    EXPECT_EQ(form.ComboBoxLimitSizeUnit->itemText(2).toStdString(), "MB");
    // 2147483647 is the largest int, the top of QSpinBox's range.
    EXPECT_EQ(form.SpinEditLimitSize->maximum(), 2147483647);
    EXPECT_EQ(form.SpinEditLimitSize->singleStep(), 10);
    EXPECT_EQ(form.ProgressBar1->maximum(), 100);
    EXPECT_FALSE(form.Animate1->Active());
}

TEST_F(WindowLayoutTest, StartUpNarrowsThePathColumnByAScrollBar)
{
    // The extent is taken from the list's own style and widget, so the expectation follows the
    // style in use; with a 16-pixel extent, column 1 would become 122.
    const int scrollBar = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form.ListView1);
    form.FormCreate();
    EXPECT_EQ(form.ListView1->header()->sectionSize(1), 138 - scrollBar);
    EXPECT_EQ(form.ListView1->header()->sectionSize(0), 138);
}

// The drop-down lists keep their designed widths; every item's text fits
// where the control draws it, beside the button.
TEST_F(WindowLayoutTest, DropDownTextsFitBesideTheirButtons)
{
    // Each box gets a style option built the way QComboBox fills one for painting, so the style
    // reports the same edit field and arrow rectangles that drawing uses.
    for (QComboBox* box : {form.ComboBoxLimitSize, form.ComboBoxLimitSizeUnit}) {
        SCOPED_TRACE(box->objectName().toStdString());
        QStyleOptionComboBox opt;
        opt.initFrom(box);
        // The rect and frame are set explicitly so the sub-control rectangles are measured at the
        // box's current size and frame.
        opt.rect = box->rect();
        opt.frame = box->hasFrame();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
        const QRect button = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, box);
        // An arrow more than 8 pixels wide rules out a button squeezed away to make room for the
        // text.
        EXPECT_GT(button.width(), 8);
        EXPECT_LE(field.right(), button.left());
        for (int i = 0; i < box->count(); ++i) {
            // Each item is measured in the box's own font, including items that are not currently
            // shown.
            const int text = box->fontMetrics().horizontalAdvance(box->itemText(i));
            // The label is drawn one pixel inside the field on each side.
            EXPECT_LE(text, field.width() - 2) << box->itemText(i).toStdString();
        }
    }
    // The widths are checked after the fit, so the text must fit at the designed 33 and 41 pixels
    // rather than in a widened box.
    EXPECT_EQ(form.ComboBoxLimitSize->width(), 33);
    EXPECT_EQ(form.ComboBoxLimitSizeUnit->width(), 41);
}

// The status area keeps its height and its distance to the bottom; its
// stretching controls keep both side distances; the pages take the rest.
TEST_F(WindowLayoutTest, ResizingKeepsTheAnchors)
{
    // The form grows, shrinks below its designed size, and returns to it. The final size gives dw
    // and dh of 0, so every expectation collapses back to the table.
    for (QSize size : {QSize(900, 600), QSize(500, 400), QSize(688, 454)}) {
        SCOPED_TRACE(size.width());
        form.resize(size);
        // For 900 by 600, dw is 212 and dh is 146, so ButtonRun moves from y 352 to 498 and Bevel5
        // widens from 553 to 765.
        const int dw = size.width() - 688, dh = size.height() - 454;
        EXPECT_EQ(form.PageControl1->geometry(), QRect(0, 0, size.width(), size.height() - 132));
        EXPECT_EQ(form.Bevel1->geometry(), QRect(0, size.height() - 132, size.width(), 132));
        // The buttons keep their left distance and size and only follow the bottom edge.
        EXPECT_EQ(form.ButtonRun->geometry(), QRect(24, 352 + dh, 75, 25));
        EXPECT_EQ(form.ButtonCancel->geometry(), QRect(24, 400 + dh, 75, 25));
        EXPECT_EQ(form.Bevel5->geometry(), QRect(128, 328 + dh, 553 + dw, 121));
        EXPECT_EQ(form.LabelStatus->geometry(), QRect(168, 334 + dh, 497 + dw, 13));
        EXPECT_EQ(form.Animate1->geometry(), QRect(136, 358 + dh, 537 + dw, 50));
        EXPECT_EQ(form.ProgressBar1->geometry(), QRect(168, 421 + dh, 489 + dw, 13));
        // The percentage label's right edge stays at x 162, six pixels left of the progress bar at
        // 168, whatever its automatic width; it does not move with dw.
        EXPECT_EQ(form.LabelPercent->geometry().right() + 1, 162);
        EXPECT_EQ(form.LabelPercent->y(), 421 + dh);
        // The list view stretches both ways, because it is anchored on all sides of the results
        // page.
        EXPECT_EQ(form.ListView1->geometry(), QRect(176, 0, 504 + dw, 294 + dh));
        // Controls on the options page keep their place.
        EXPECT_EQ(form.CheckBoxName->geometry(), QRect(24, 48, 177, 17));
    }
}

// Follows the focus chain from `from` to the next widget of `order`.
QWidget* NextOf(QWidget* from, const std::vector<QWidget*>& order)
{
    // The search starts after from and walks the whole focus chain until it comes back round. A
    // widget counts for a candidate when it is that candidate or one of its direct children, such
    // as a spin box's inner line edit. Widgets outside order are skipped, and from itself is never
    // returned.
    for (QWidget* w = from->nextInFocusChain(); w != from; w = w->nextInFocusChain())
        for (QWidget* candidate : order)
            if (candidate != from && (w == candidate || w->parentWidget() == candidate))
                return candidate;
    // Null is returned when the chain holds no other widget of order.
    return nullptr;
}

// This checks the focus chain itself, so disabled controls such as ButtonCancel and the remove
// buttons are listed. The final element's successor is not checked.
TEST_F(WindowLayoutTest, TabOrders)
{
    const std::vector<std::vector<QWidget*>> orders = {
        {form.PageControl1, form.ButtonRun, form.ButtonCancel, form.ProgressBar1},
        {form.ListView1, form.ButtonCheckAll, form.ButtonCheckNo, form.ButtonCheckSelected,
         form.ButtonUncheckSelected, form.ButtonCheckFirst, form.ButtonCheckLast, form.ButtonDelete, form.ButtonMove},
        {form.CheckBoxName,     form.CheckBoxSize,      form.CheckBoxDate,      form.CheckBoxCRC,
         form.CLBoxFo,          form.ButtonAddFo,       form.ButtonRemoveFo,    form.CLBoxLiMa,
         form.EditLiMa,         form.ButtonAddLiMa,     form.ButtonRemoveLiMa,  form.CLBoxExMa,
         form.EditExMa,         form.ButtonAddExMa,     form.ButtonRemoveExMa,  form.CheckBoxReadOnly,
         form.CheckBoxHidden,   form.CheckBoxArchive,   form.CheckBoxSystem,    form.CheckBoxLimitSize,
         form.ComboBoxLimitSize, form.SpinEditLimitSize, form.ComboBoxLimitSizeUnit, form.CheckBoxStatus,
         form.CheckBoxTrash,    form.CheckBoxSaveReg,  form.ButtonDelReg},
    };
    for (const auto& order : orders) {
        for (std::size_t i = 0; i + 1 < order.size(); ++i) {
            QWidget* next = NextOf(order[i], order);
            EXPECT_EQ(next, order[i + 1]) << order[i]->objectName().toStdString() << " -> "
                                          << (next ? next->objectName().toStdString() : "none");
        }
    }
}

// The Tab key as the user presses it: from the tabs through the page that
// shows, then Find (and Cancel while it can be pressed), round to the tabs.
TEST_F(WindowLayoutTest, TabKeyGoesThroughThePageThenFindAndCancel)
{
    // Two rows make the list non-empty.
    std::vector<ResultRow> rows(2);
    rows[0].Name = "a";
    rows[1].Name = "b";
    form.ListView1->AppendRows(std::move(rows));
    form.SetFormState(false);  // the results-page buttons follow the filled list
    // Key clicks move focus only within the active window.
    QApplication::setActiveWindow(&form);
    const std::vector<QWidget*> resultsPage = {
        form.ListView1,         form.ButtonCheckAll,   form.ButtonCheckNo,   form.ButtonCheckSelected,
        form.ButtonUncheckSelected, form.ButtonCheckFirst, form.ButtonCheckLast, form.ButtonDelete, form.ButtonMove};
    // The three remove buttons and the size limit's combo and spin boxes are left out: the Tab key
    // is expected to skip them in this state.
    const std::vector<QWidget*> optionsPage = {
        form.CheckBoxName, form.CheckBoxSize, form.CheckBoxDate, form.CheckBoxCRC, form.CLBoxFo, form.ButtonAddFo,
        form.CLBoxLiMa, form.EditLiMa, form.ButtonAddLiMa, form.CLBoxExMa, form.EditExMa, form.ButtonAddExMa,
        form.CheckBoxReadOnly, form.CheckBoxHidden, form.CheckBoxArchive, form.CheckBoxSystem,
        form.CheckBoxLimitSize, form.CheckBoxStatus, form.CheckBoxTrash, form.CheckBoxSaveReg, form.ButtonDelReg};
    // Busy is passed to SetFormState. Expected holds the focus targets after the tab bar, in
    // order.
    struct Case {
        QWidget* Page;
        bool Busy;
        std::vector<QWidget*> Expected;  // after the tabs, until the tabs again
    };
    std::vector<QWidget*> resultsIdle = resultsPage;
    resultsIdle.push_back(form.ButtonRun);
    // While busy, the sequence ends on Cancel instead of Find.
    std::vector<QWidget*> resultsBusy = resultsPage;  // deleting or moving: the list stays usable
    resultsBusy.push_back(form.ButtonCancel);
    std::vector<QWidget*> optionsIdle = optionsPage;
    optionsIdle.push_back(form.ButtonRun);
    const Case cases[] = {
        {form.TabSheetQuorvix, false, resultsIdle},
        {form.TabSheetQuorvix, true, resultsBusy},
        {form.TabSheetOptions, false, optionsIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Page->objectName().toStdString() + (c.Busy ? " busy" : " idle"));
        form.SetFormState(c.Busy);
        form.PageControl1->setCurrentWidget(c.Page);
        // Each case starts from the tab bar, and every key press goes to whatever has focus, as a
        // real user's would.
        form.PageControl1->tabBar()->setFocus();
        std::vector<QWidget*> reached;
        // The loop makes one press per expected widget plus one more that should return to the tab
        // bar. For resultsIdle, that is 10 entries and 11 presses.
        for (std::size_t i = 0; i <= c.Expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        std::vector<QWidget*> expected = c.Expected;
        // The tab bar is appended so reached and expected have the same length.
        expected.push_back(form.PageControl1->tabBar());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(reached[i], expected[i]) << i << ": " << (reached[i] ? reached[i]->objectName().toStdString()
                                                                            : std::string("none"));
    }
    // The form is left idle after the cases.
    form.SetFormState(false);
}

TEST_F(WindowLayoutTest, EscapePressesCancelOnlyWhileItIsEnabled)
{
    int presses = 0;
    // Clicks on ButtonCancel are counted through its clicked signal.
    QObject::connect(form.ButtonCancel, &QPushButton::clicked, [&] { ++presses; });
    QApplication::setActiveWindow(&form);
    // The Escape key clicks need the form active, so the test waits up to 1000 ms for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 1000));
    // ButtonCancel is disabled while idle, so this Escape must not press it.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(presses, 0);
    form.SetFormState(true);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(presses, 1);
    // Exactly one box was recorded, raised by the single Cancel press.
    ASSERT_EQ(boxer.boxes.size(), 1u) << "Cancel asks first";
}

}  // namespace
}  // namespace qx::test
