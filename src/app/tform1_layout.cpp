// Building the main window: every control at its place, with its text,
// hint and initial state, and the anchoring that keeps the status area at
// the bottom while the pages take up the rest.
#include <QHeaderView>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOption>

#include "app/drop_down_style.h"
#include "app/tform1.h"
#include "i18n/languages.h"

namespace qx {

namespace {

// Each caption and hint built in this file is looked up here under the one "Quorvix" context, the
// same context that the translation markers at the call sites name.
QString U(const char* utf8)
{
    return TrQ("Quorvix", utf8);  // in the user's language
}

// Puts the tabs and the page area of the page control where the design
// has them: tabs 20 pixels high, pages inset 4 pixels from the sides and
// starting 24 pixels down, so a page is 680 x 294 at the design size.
class PageControlStyle final : public QProxyStyle {
public:
    // Only the three tab-widget elements are changed, each worked out from the option's rect,
    // which is the whole page control. For example, a 688 x 322 control gives tabs at (2, 2), a
    // pane from y 21 and a 680 x 294 page at (4, 24).
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override
    {
        const QRect r = option->rect;
        switch (element) {
        case SE_TabWidgetTabBar: {
            // The base style's bar gives only the width that the tabs need; that width is clipped
            // to the control's width less 2 pixels on each side, and the height is fixed at 20
            // whatever the font.
            QRect bar = QProxyStyle::subElementRect(element, option, widget);
            return QRect(r.left() + 2, r.top() + 2, std::min(bar.width(), r.width() - 4), 20);
        }
        case SE_TabWidgetTabPane:
            // The pane's frame starts at y 21, one pixel above the bar's bottom edge at 22, so bar
            // and frame share a row of pixels.
            return QRect(r.left(), r.top() + 21, r.width(), r.height() - 21);
        case SE_TabWidgetTabContents:
            // The page is inset 4 pixels on the left, right and bottom: 24 off the top plus 4
            // below makes the 28 taken from the height.
            return QRect(r.left() + 4, r.top() + 24, r.width() - 8, r.height() - 28);
        default:
            return QProxyStyle::subElementRect(element, option, widget);
        }
    }
};

// A one-pixel raised panel with no contents; callers lower it so that it lies beneath the controls
// placed over it.
QFrame* NewBevel(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(1);
    return f;
}

// Auto-default is turned off, so a button does not become the default one merely by taking the
// focus.
QPushButton* NewButton(QWidget* parent, const char* text, bool enabled)
{
    auto* b = new QPushButton(U(text), parent);
    b->setEnabled(enabled);
    b->setAutoDefault(false);
    return b;
}

// The text and the hint are translation keys, not shown text; a null hint leaves the box without a
// tooltip.
QCheckBox* NewCheckBox(QWidget* parent, const char* text, bool checked, const char* hint = nullptr)
{
    auto* c = new QCheckBox(U(text), parent);
    c->setChecked(checked);
    if (hint)
        c->setToolTip(U(hint));
    return c;
}

// The label keeps its inherited font, only underlined; callers size it with AutoSized because its
// width depends on the translated text.
QLabel* NewTitle(QWidget* parent, const char* text)
{
    auto* l = new QLabel(U(text), parent);
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    return l;
}

// The "+" and "-" buttons of the lists carry a larger font.
QPushButton* NewListButton(QWidget* parent, const char* text, bool enabled)
{
    // 19 pixels is a large font for these 25 x 21 buttons, so that "+" and "-" stay legible.
    QPushButton* b = NewButton(parent, text, enabled);
    QFont f = b->font();
    f.setPixelSize(19);
    b->setFont(f);
    return b;
}

// The widget is first sized to its own (already translated) text; only the position comes from the
// design. The caller passes the rect back to setGeometry, so the width follows the language.
QRect AutoSized(QWidget* w, int x, int y)
{
    w->adjustSize();
    return QRect(x, y, w->width(), w->height());
}

}  // namespace

// The design rect is kept in anchored_ so that ApplyAnchors can recompute the geometry from it on
// every resize instead of from the current place. A bottom control moves down as the window grows
// taller; a stretched one widens as it grows wider.
template <typename T>
T* TForm1::Place(T* control, const char* name, QRect design, bool bottom, bool stretch)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(design);
    anchored_.push_back({control, design, bottom, stretch});
    components_.push_back(control);
    return control;
}

// The status area must exist before the results page, which connects the list to LabelStatus.
// SetTabOrders needs the controls of every page, so it comes after all four pages are built.
void TForm1::CreateControls()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* pageStyle = new PageControlStyle;
    pageStyle->setParent(PageControl1);
    PageControl1->setStyle(pageStyle);
    // This is the design-time size only; ApplyAnchors replaces it with the window's size less the
    // status area.
    PageControl1->setGeometry(0, 0, kDesignWidth, kDesignHeight - kStatusAreaHeight);
    PageControl1->tabBar()->setAttribute(Qt::WA_Hover);  // tabs light up under the mouse
    components_.push_back(PageControl1);

    TabSheetQuorvix = new QWidget;
    TabSheetQuorvix->setObjectName(QStringLiteral("TabSheetQuorvix"));
    TabSheetOptions = new QWidget;
    TabSheetOptions->setObjectName(QStringLiteral("TabSheetOptions"));
    TabSheetHelp = new QWidget;
    TabSheetHelp->setObjectName(QStringLiteral("TabSheetHelp"));
    TabSheetAbout = new QWidget;
    TabSheetAbout->setObjectName(QStringLiteral("TabSheetAbout"));
    // The results page is added first, so it has index 0 and is the page that shows at start.
    PageControl1->addTab(TabSheetQuorvix, QStringLiteral("Quorvix"));
    PageControl1->addTab(TabSheetOptions, U(QX_TRANSLATE_NOOP("Quorvix", "设置")));
    PageControl1->addTab(TabSheetHelp, U(QX_TRANSLATE_NOOP("Quorvix", "帮助")));
    PageControl1->addTab(TabSheetAbout, U(QX_TRANSLATE_NOOP("Quorvix", "关于")));
    PageControl1->setCurrentWidget(TabSheetQuorvix);

    CreateStatusArea();
    CreateResultsPage();
    CreateOptionsPage();
    CreateHelpPage();
    CreateAboutPage();
    SetTabOrders();
    FitControlsToTexts();
}

void TForm1::CreateStatusArea()
{
    // The status bevel spans the full design width and is both bottom-anchored and stretched, so
    // it stays across the window's foot.
    Bevel1 = Place(NewBevel(this), "Bevel1", QRect(0, kDesignHeight - kStatusAreaHeight, kDesignWidth, kStatusAreaHeight),
                   true, true);
    // Run and Cancel are bottom-anchored only: they keep their x and width and move down with the
    // window.
    ButtonRun = Place(NewButton(this, QX_TRANSLATE_NOOP("Quorvix", "查找"), true), "ButtonRun", QRect(24, 352, 75, 25), true);
    ButtonCancel = Place(NewButton(this, QX_TRANSLATE_NOOP("Quorvix", "取消"), false), "ButtonCancel", QRect(24, 400, 75, 25), true);
    Bevel5 = Place(NewBevel(this), "Bevel5", QRect(128, 328, 553, 121), true, true);
    LabelStatus = Place(new TStatusLabel(this), "LabelStatus", QRect(168, 334, 497, 13), true, true);
    LabelStatus->setText(U(QX_TRANSLATE_NOOP("Quorvix", "状态: 空闲")));
    Animate1 = Place(new TAnimate(this), "Animate1", QRect(136, 358, 537, 50), true, true);
    // This design rect is overwritten at once by SizeLabelPercent, which sizes the label to its
    // text.
    LabelPercent = Place(new QLabel(QStringLiteral("0%"), this), "LabelPercent", QRect(140, 421, 22, 13), true);
    LabelPercent->setAlignment(Qt::AlignRight | Qt::AlignTop);
    ProgressBar1 = Place(new QProgressBar(this), "ProgressBar1", QRect(168, 421, 489, 13), true, true);
    // The range is only the initial one; WindowFileOpsUi::SetProgress later sets the maximum to at
    // least 1.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    // The label is fitted to "0%" here, and again by ApplyAnchors after each resize.
    SizeLabelPercent();

    // Bevels lie beneath the controls they frame.
    Bevel1->lower();
    Bevel5->stackUnder(LabelStatus);

    connect(ButtonRun, &QPushButton::clicked, this, &TForm1::ButtonRunClick);
    connect(ButtonCancel, &QPushButton::clicked, this, &TForm1::ButtonCancelClick);
    // Esc presses Cancel, as long as Cancel can be pressed.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (ButtonCancel->isEnabled())
            ButtonCancel->click();
    });
}

void TForm1::CreateResultsPage()
{
    // ListView1 is not put through Place: ApplyAnchors sizes it from the page control, not from a
    // design rect.
    QWidget* page = TabSheetQuorvix;
    ListView1 = new ResultListView(page);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(176, 0, kDesignListWidth, 294);
    // Row images toggle marks only while no search runs.
    ListView1->SetMouseToggleGate([this] { return ButtonRun->isEnabled(); });
    // The list's summary of checked rows goes straight to the status label and replaces whatever
    // it showed.
    connect(ListView1, &ResultListView::CheckedSummaryChanged, LabelStatus, &QLabel::setText);
    components_.push_back(ListView1);

    // Button points at the member to be filled, so one loop can create and store all eight
    // buttons.
    struct ButtonDef {
        QPushButton** Button;
        const char* Name;
        const char* Text;
        int Y;
    };
    const ButtonDef buttons[] = {
        {&ButtonCheckAll, "ButtonCheckAll", QX_TRANSLATE_NOOP("Quorvix", "选择所有文件"), 16},
        {&ButtonCheckNo, "ButtonCheckNo", QX_TRANSLATE_NOOP("Quorvix", "取消已选的所有文件"), 48},
        {&ButtonCheckSelected, "ButtonCheckSelected", QX_TRANSLATE_NOOP("Quorvix", "选择选中的文件"), 80},
        {&ButtonUncheckSelected, "ButtonUncheckSelected", QX_TRANSLATE_NOOP("Quorvix", "取消已选择的文件"), 112},
        {&ButtonCheckFirst, "ButtonCheckFirst", QX_TRANSLATE_NOOP("Quorvix", "先择原始复件"), 144},
        {&ButtonCheckLast, "ButtonCheckLast", QX_TRANSLATE_NOOP("Quorvix", "选择后期复件"), 176},
        {&ButtonDelete, "ButtonDelete", QX_TRANSLATE_NOOP("Quorvix", "删除选中的文件"), 232},
        {&ButtonMove, "ButtonMove", QX_TRANSLATE_NOOP("Quorvix", "移动选择的文件..."), 264},
    };
    for (const ButtonDef& s : buttons) {
        // The separator goes in once, just before Delete: at y 216 it sits between Check Last,
        // which ends at 201, and Delete at 232.
        if (s.Button == &ButtonDelete) {
            Bevel6 = new QFrame(page);
            Bevel6->setFrameStyle(QFrame::HLine | QFrame::Sunken);
            Bevel6->setObjectName(QStringLiteral("Bevel6"));
            Bevel6->setGeometry(0, 216, 173, 2);
            components_.push_back(Bevel6);
        }
        *s.Button = NewButton(page, s.Text, false);
        (*s.Button)->setObjectName(QString::fromLatin1(s.Name));
        (*s.Button)->setGeometry(20, s.Y, 129, 25);
        components_.push_back(*s.Button);
    }

    // Only the six marking buttons are tied to list commands here; Delete and Move are connected
    // in WireFileOperations.
    const std::pair<QPushButton*, MarkingCommand> marking[] = {
        {ButtonCheckAll, MarkingCommand::CheckAll},         {ButtonCheckNo, MarkingCommand::CheckNone},
        {ButtonCheckSelected, MarkingCommand::CheckSelected}, {ButtonUncheckSelected, MarkingCommand::UncheckSelected},
        {ButtonCheckFirst, MarkingCommand::CheckFirst},     {ButtonCheckLast, MarkingCommand::CheckLast},
    };
    for (const auto& [button, command] : marking)
        connect(button, &QPushButton::clicked, this, [this, command = command] { ListView1->RunMarking(command); });
}

void TForm1::CreateOptionsPage()
{
    QWidget* p = TabSheetOptions;
    // The options page has a fixed layout: nothing follows the window size,
    // so its controls are placed once and not anchored.
    auto put = [this](QWidget* w, const char* name, QRect r) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(r);
        components_.push_back(w);
    };

    BevelSameIf = NewBevel(p);
    // The title is sized to its translated text before put places it, so its width is not a design
    // value.
    put(BevelSameIf, "BevelSameIf", QRect(8, 16, 209, 137));
    LabelSameIf = NewTitle(p, QX_TRANSLATE_NOOP("Quorvix", "设置重文件的搜索条件..."));
    put(LabelSameIf, "LabelSameIf", AutoSized(LabelSameIf, 24, 24));
    // Same size and same CRC32 start checked; same name and same date start unchecked.
    CheckBoxName = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "相同名称"), false, QX_TRANSLATE_NOOP("Quorvix", "文件名 (不区分大小写)"));
    put(CheckBoxName, "CheckBoxName", QRect(24, 48, 177, 17));
    CheckBoxSize = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "相同大小"), true, QX_TRANSLATE_NOOP("Quorvix", "文件长度"));
    put(CheckBoxSize, "CheckBoxSize", QRect(24, 72, 177, 17));
    CheckBoxDate = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "相同日期"), false, QX_TRANSLATE_NOOP("Quorvix", "最后修改日期"));
    put(CheckBoxDate, "CheckBoxDate", QRect(24, 96, 177, 17));
    CheckBoxCRC = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "相同的CRC32校验值"), true, QX_TRANSLATE_NOOP("Quorvix", "指纹的文件内容"));
    put(CheckBoxCRC, "CheckBoxCRC", QRect(24, 120, 177, 17));

    BevelFolders = NewBevel(p);
    put(BevelFolders, "BevelFolders", QRect(8, 160, 209, 121));
    LabelFolder = NewTitle(p, QX_TRANSLATE_NOOP("Quorvix", "文件目录"));
    put(LabelFolder, "LabelFolder", AutoSized(LabelFolder, 24, 168));
    CLBoxFo = new THintCheckListBox(p);
    put(CLBoxFo, "CLBoxFo", QRect(24, 184, 177, 57));
    pbArrowUp = new QWidget(p);
    put(pbArrowUp, "pbArrowUp", QRect(27, 240, 11, 14));
    LabelRecursively = new QLabel(U(QX_TRANSLATE_NOOP("Quorvix", "包括子目录")), p);
    // The caption wraps within 60 x 26 pixels instead of widening the label.
    LabelRecursively->setWordWrap(true);
    LabelRecursively->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    put(LabelRecursively, "LabelRecursively", QRect(16, 250, 60, 26));
    ButtonAddFo = NewListButton(p, "+", true);
    put(ButtonAddFo, "ButtonAddFo", QRect(144, 248, 25, 21));
    // Each list starts with its add button enabled and its remove button disabled.
    ButtonRemoveFo = NewListButton(p, "-", false);
    put(ButtonRemoveFo, "ButtonRemoveFo", QRect(176, 248, 25, 21));

    // One pair of hints serves both mask lists and both edits below.
    const char* maskHint = QX_TRANSLATE_NOOP("Quorvix", "check all masks that should be used");
    const char* editHint = QX_TRANSLATE_NOOP("Quorvix", "example: *.dll (see help)");
    BevelLiMa = NewBevel(p);
    put(BevelLiMa, "BevelLiMa", QRect(231, 16, 218, 129));
    LabelLiMa = NewTitle(p, QX_TRANSLATE_NOOP("Quorvix", "仅扫瞄以下指定的文件类型:"));
    put(LabelLiMa, "LabelLiMa", AutoSized(LabelLiMa, 247, 24));
    CLBoxLiMa = new THintCheckListBox(p);
    CLBoxLiMa->setToolTip(U(maskHint));
    put(CLBoxLiMa, "CLBoxLiMa", QRect(247, 40, 186, 65));
    EditLiMa = new QLineEdit(p);
    EditLiMa->setToolTip(U(editHint));
    put(EditLiMa, "EditLiMa", QRect(247, 113, 121, 19));
    ButtonAddLiMa = NewListButton(p, "+", true);
    put(ButtonAddLiMa, "ButtonAddLiMa", QRect(376, 112, 25, 21));
    ButtonRemoveLiMa = NewListButton(p, "-", false);
    put(ButtonRemoveLiMa, "ButtonRemoveLiMa", QRect(408, 112, 25, 21));

    BevelExMa = NewBevel(p);
    put(BevelExMa, "BevelExMa", QRect(231, 152, 218, 129));
    LabelExMa = NewTitle(p, QX_TRANSLATE_NOOP("Quorvix", "排除下列文件类型:"));
    put(LabelExMa, "LabelExMa", AutoSized(LabelExMa, 247, 160));
    CLBoxExMa = new THintCheckListBox(p);
    CLBoxExMa->setToolTip(U(maskHint));
    put(CLBoxExMa, "CLBoxExMa", QRect(247, 176, 186, 65));
    EditExMa = new QLineEdit(p);
    EditExMa->setToolTip(U(editHint));
    put(EditExMa, "EditExMa", QRect(247, 249, 121, 19));
    ButtonAddExMa = NewListButton(p, "+", true);
    put(ButtonAddExMa, "ButtonAddExMa", QRect(376, 248, 25, 21));
    ButtonRemoveExMa = NewListButton(p, "-", false);
    put(ButtonRemoveExMa, "ButtonRemoveExMa", QRect(408, 248, 25, 21));

    BevelLeaveOut = NewBevel(p);
    put(BevelLeaveOut, "BevelLeaveOut", QRect(464, 16, 209, 145));
    LabelLeaveOut = NewTitle(p, QX_TRANSLATE_NOOP("Quorvix", "忽略下列文件:"));
    put(LabelLeaveOut, "LabelLeaveOut", AutoSized(LabelLeaveOut, 480, 24));
    LabelAttributes = new QLabel(U(QX_TRANSLATE_NOOP("Quorvix", "文件或目录含有以下属性:")), p);
    put(LabelAttributes, "LabelAttributes", AutoSized(LabelAttributes, 480, 52));
    CheckBoxReadOnly = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "只读文件"), false);
    put(CheckBoxReadOnly, "CheckBoxReadOnly", QRect(488, 72, 73, 17));
    CheckBoxHidden = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "隐藏文件"), false);
    put(CheckBoxHidden, "CheckBoxHidden", QRect(576, 72, 73, 17));
    CheckBoxArchive = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "存档文件"), false);
    put(CheckBoxArchive, "CheckBoxArchive", QRect(488, 96, 73, 17));
    CheckBoxSystem = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "系统文件"), true);
    put(CheckBoxSystem, "CheckBoxSystem", QRect(576, 96, 73, 17));
    CheckBoxLimitSize = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "文件"), false);
    put(CheckBoxLimitSize, "CheckBoxLimitSize", QRect(480, 130, 41, 17));
    ComboBoxLimitSize = new QComboBox(p);
    // The comparison starts at "<"; item order gives the indices 0, 1 and 2.
    ComboBoxLimitSize->addItems({QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("=")});
    ComboBoxLimitSize->setCurrentIndex(0);
    ComboBoxLimitSize->setFrame(false);
    put(ComboBoxLimitSize, "ComboBoxLimitSize", QRect(524, 128, 33, 21));
    SpinEditLimitSize = new QSpinBox(p);
    // The spin box accepts the full non-negative int range, in steps of 10.
    SpinEditLimitSize->setRange(0, 2147483647);
    SpinEditLimitSize->setSingleStep(10);
    SpinEditLimitSize->setValue(0);
    put(SpinEditLimitSize, "SpinEditLimitSize", QRect(562, 128, 57, 19));
    ComboBoxLimitSizeUnit = new QComboBox(p);
    ComboBoxLimitSizeUnit->addItems({QStringLiteral("B"), QStringLiteral("kB"), QStringLiteral("MB")});
    // Index 1 makes kB the starting unit.
    ComboBoxLimitSizeUnit->setCurrentIndex(1);
    ComboBoxLimitSizeUnit->setFrame(false);
    put(ComboBoxLimitSizeUnit, "ComboBoxLimitSizeUnit", QRect(624, 128, 41, 21));
    // setStyle does not take ownership of the style, so the one object serving both combo boxes is
    // parented to the form to live as long as the form.
    auto* dropDownStyle = new DropDownStyle;
    dropDownStyle->setParent(this);
    ComboBoxLimitSize->setStyle(dropDownStyle);
    ComboBoxLimitSizeUnit->setStyle(dropDownStyle);

    // The trash option joins the status option in its frame; the frame of
    // the settings below moves down by as much, into the room it had spare.
    Bevel2 = NewBevel(p);
    // Status and trash share this frame, 20 pixels apart; the registry frame below starts at y
    // 232.
    put(Bevel2, "Bevel2", QRect(464, 168, 209, 57));
    CheckBoxStatus = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "扫瞄时不显示详细信息 (较快)"), false);
    put(CheckBoxStatus, "CheckBoxStatus", QRect(480, 178, 185, 17));
    CheckBoxTrash = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "删除时移到回收站"), false);
    put(CheckBoxTrash, "CheckBoxTrash", QRect(480, 198, 185, 17));
    BevelSaveReg = NewBevel(p);
    put(BevelSaveReg, "BevelSaveReg", QRect(464, 232, 209, 55));
    CheckBoxSaveReg = NewCheckBox(p, QX_TRANSLATE_NOOP("Quorvix", "在注册表中保存设置"), false);
    put(CheckBoxSaveReg, "CheckBoxSaveReg", QRect(480, 242, 137, 17));
    ButtonDelReg = NewButton(p, QX_TRANSLATE_NOOP("Quorvix", "从注册表删除设置"), false);
    // The registry delete button starts disabled.
    put(ButtonDelReg, "ButtonDelReg", QRect(480, 264, 153, 17));

    // Frames lie beneath everything on the page.
    for (QFrame* bevel : {BevelSameIf, BevelFolders, BevelLiMa, BevelExMa, BevelLeaveOut, Bevel2, BevelSaveReg})
        bevel->lower();

    // Disabled size-limit controls show the button-face colour.
    ApplySizeLimitControls();
}

void TForm1::SetTabOrders()
{
    // Each control is linked to the one before it, so a list of n controls makes n - 1 links; the
    // first has no predecessor.
    auto chain = [](std::initializer_list<QWidget*> order) {
        QWidget* previous = nullptr;
        for (QWidget* w : order) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    };
    // One chain: from the tabs into the page that shows, then Find and
    // Cancel below it, and round to the tabs again. Controls of the hidden
    // pages are passed over, so each page's last control leads to Find.
    chain({PageControl1, ListView1, ButtonCheckAll, ButtonCheckNo, ButtonCheckSelected, ButtonUncheckSelected,
           ButtonCheckFirst, ButtonCheckLast, ButtonDelete, ButtonMove,
           CheckBoxName, CheckBoxSize, CheckBoxDate, CheckBoxCRC, CLBoxFo, ButtonAddFo, ButtonRemoveFo, CLBoxLiMa,
           EditLiMa, ButtonAddLiMa, ButtonRemoveLiMa, CLBoxExMa, EditExMa, ButtonAddExMa, ButtonRemoveExMa,
           CheckBoxReadOnly, CheckBoxHidden, CheckBoxArchive, CheckBoxSystem, CheckBoxLimitSize, ComboBoxLimitSize,
           SpinEditLimitSize, ComboBoxLimitSizeUnit, CheckBoxStatus, CheckBoxTrash, CheckBoxSaveReg, ButtonDelReg,
           ButtonRun, ButtonCancel, ProgressBar1});
}

// Every anchored control is placed from its design rect plus the window's growth. For example, a
// window 100 wider and 50 taller moves Run from y 352 to 402 and widens Bevel5 from 553 to 653; a
// window smaller than the design shrinks widths, clamped at 0.
void TForm1::ApplyAnchors()
{
    const int dw = width() - kDesignWidth;
    const int dh = height() - kDesignHeight;
    // The page control takes the whole width and all the height above the status area, never less
    // than 0.
    PageControl1->setGeometry(0, 0, width(), std::max(0, height() - kStatusAreaHeight));
    for (const Anchored& a : anchored_) {
        QRect r = a.Design;
        if (a.Bottom)
            r.translate(0, dh);
        if (a.Stretch)
            r.setWidth(std::max(0, r.width() + dw));
        a.Control->setGeometry(r);
    }
    // LabelPercent is in anchored_ with its design rect, which the loop has just put back, so it
    // is fitted to its text again afterwards.
    SizeLabelPercent();
    // The list fills the results page to the right of the button column.
    // The page's size follows from the page control's (see PageControlStyle);
    // it is worked out here because a hidden page control lays out its pages
    // only when it is shown.
    const int pageWidth = PageControl1->width() - 8;
    // Same insets as PageControlStyle: 8 off the width, 28 off the height. A 688 x 322 page
    // control gives a 680 x 294 page and a list 504 wide.
    const int pageHeight = PageControl1->height() - 28;
    ListView1->setGeometry(176, 0, std::max(0, pageWidth - 176), std::max(0, pageHeight));
}

void TForm1::SizeLabelPercent()
{
    // Right-aligned and sized to its text: the right edge stays at x = 162.
    const int w = LabelPercent->fontMetrics().horizontalAdvance(LabelPercent->text());
    // The label moves down with the window as the bottom-anchored controls do; a text 20 wide puts
    // its left edge at x 142.
    const int y = 421 + (height() - kDesignHeight);
    LabelPercent->setGeometry(162 - w, y, w, 13);
}

}  // namespace qx
