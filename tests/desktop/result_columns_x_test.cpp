// The result list's columns in the real window, in the Chinese locale of
// the intended users and in the C locale: every value shows whole, the CRC
// column stays in view, the path column takes what the window gains, and the
// widths and the window's place come back after a restart.
#include <QHeaderView>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

#include "app/tform1.h"
#include "search/abort_flag.h"
#include "settings/registry.h"
#include "settings/settings_keys.h"
#include "support_gui/temp_registry.h"

namespace qx {
namespace {

// A DOS stamp: 13 Dec 2026 23:58:58 and 28 Sep 2026 10:19:50.
constexpr std::uint32_t kLateStamp = (46u << 25) | (12u << 21) | (13u << 16) | (23u << 11) | (58u << 5) | 29u;
constexpr std::uint32_t kMorningStamp = (46u << 25) | (9u << 21) | (28u << 16) | (10u << 11) | (19u << 5) | 25u;

std::vector<ResultRow> Rows()
{
    auto row = [](std::int64_t size, std::uint32_t stamp, std::uint8_t parity) {
        ResultRow r;
        r.Name = "海滩-2026.jpg";
        r.Folder = "/home/user/照片/2026/假期/海滩/";
        r.Size = size;
        r.Time = stamp;
        r.DateText = "as the engine wrote it";
        r.CrcText = "DEADBEEF";
        r.Parity = parity;
        return r;
    };
    return {row(1990000000, kLateStamp, 1), row(1990000000, kMorningStamp, 1), row(12, kLateStamp, 0),
            row(12, kMorningStamp, 0)};
}

class ResultColumnsOnX : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        AbortFlag = false;
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    std::unique_ptr<TForm1> StartForm()
    {
        auto form = std::make_unique<TForm1>();
        form->FormCreate();
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }

    // Every displayed value of a column fits its width.
    static void ExpectValuesWhole(const TForm1& form)
    {
        ResultListView* list = form.ListView1;
        const QFontMetricsF metrics(list->font());
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int column : {kSizeColumn, kDateColumn, kCrcColumn}) {
            for (int row = 0; row < list->Model().rowCount(); ++row) {
                const QString text = list->Model().index(row, column).data().toString();
                EXPECT_GE(list->header()->sectionSize(column), std::ceil(metrics.horizontalAdvance(text)) + margins)
                    << "column " << column << ": " << text.toStdString();
            }
        }
        // The last column ends inside the list: nothing is pushed out of view.
        const QHeaderView* head = list->header();
        EXPECT_LE(head->sectionViewportPosition(kCrcColumn) + head->sectionSize(kCrcColumn),
                  list->viewport()->width());
    }

    test::TempRegistry registry;
};

TEST_P(ResultColumnsOnX, ValuesShowWholeAtTheDesignSizeAndThePathTakesTheGrowth)
{
    std::unique_ptr<TForm1> form = StartForm();
    form->ListView1->AppendRows(Rows());
    QTest::qWait(50);

    // The date in the locale's short form: no seconds, no words.
    const QString date = form->ListView1->Model().index(0, kDateColumn).data().toString();
    EXPECT_EQ(date, ShortDateTimeText(kLateStamp, QLocale()));
    if (QLatin1String(GetParam()) == QLatin1String("zh_CN")) {
        EXPECT_EQ(date, QStringLiteral("2026/12/13 23:58"));
    }
    ExpectValuesWhole(*form);

    const int pathBefore = form->ListView1->header()->sectionSize(kPathColumn);
    const std::vector<int> before = form->ListView1->ColumnWidths();
    form->resize(form->width() + 300, form->height() + 100);
    QTest::qWait(100);
    EXPECT_EQ(form->ListView1->header()->sectionSize(kPathColumn), pathBefore + 300);
    for (int column : {0, kSizeColumn, kDateColumn, kCrcColumn})
        EXPECT_EQ(form->ListView1->header()->sectionSize(column), before[size_t(column)]) << column;
    ExpectValuesWhole(*form);
}

TEST_P(ResultColumnsOnX, ARestartKeepsTheDraggedWidthsAndTheWindowsPlace)
{
    std::unique_ptr<TForm1> first = StartForm();
    first->CheckBoxSaveReg->setChecked(true);
    first->ListView1->header()->resizeSection(0, 201);  // as a drag does
    first->ListView1->header()->resizeSection(kDateColumn, 150);
    first->setGeometry(130, 140, 900, 560);
    QTest::qWait(100);
    const QRect place = first->geometry();
    const std::vector<int> widths = first->ListView1->ColumnWidths();
    first->close();
    first.reset();

    std::unique_ptr<TForm1> second = std::make_unique<TForm1>();
    second->FormCreate();
    EXPECT_TRUE(second->PlacedFromSettings());
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    QTest::qWait(100);
    EXPECT_EQ(second->geometry(), place);
    EXPECT_EQ(second->ListView1->ColumnWidths(), widths);
    EXPECT_EQ(second->ListView1->header()->sectionSize(0), 201);
    EXPECT_EQ(second->ListView1->header()->sectionSize(kDateColumn), 150);
}

INSTANTIATE_TEST_SUITE_P(Locales, ResultColumnsOnX, ::testing::Values("zh_CN", "C"));

}  // namespace
}  // namespace qx
