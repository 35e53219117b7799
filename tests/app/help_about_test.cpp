// The Help page (loading the help document, the error pages, links) and the
// About page (picture, credits, centring on resize).
#include <sys/stat.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <stdexcept>

#include "controls/jpeg_image.h"
#include "form_fixture.h"
#include "support/recording_desktop_services.h"

namespace qx::test {
namespace {

// Points the help folder at the temporary tree, so each test controls whether an external help
// file exists there.
class HelpPageTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        TForm1::SetHelpFolder(tree.Root());
    }
    // Puts back the static help folder and reader so that later tests start with the defaults.
    void TearDown() override
    {
        TForm1::SetHelpFolder({});
        TForm1::SetHelpReader(nullptr);
    }

    // One string per paragraph of the help document, in order.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (QTextBlock b = form.REHelp->document()->begin(); b.isValid(); b = b.next())
            lines.push_back(b.text().toStdString());
        return lines;
    }
    void ShowHelpPage() { form.PageControl1->setCurrentWidget(form.TabSheetHelp); }

    RecordingShell shell;
};

TEST_F(HelpPageTest, BuiltInHelpWithoutAnExternalFile)
{
    // Nothing is loaded until asked for, so a new form's help control is empty.
    EXPECT_EQ(form.REHelp->LineCount(), 0);
    form.LoadHelp();
    const std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Quorvix Help");
    EXPECT_TRUE(form.REHelp->document()->firstBlock().charFormat().fontWeight() == QFont::Bold ||
                form.REHelp->document()->firstBlock().begin().fragment().charFormat().fontWeight() == QFont::Bold);
    // The twelve headings, each in the table of contents and as a section.
    const char* headings[] = {"1.) Introduction", "2.) Comparison criteria", "3.) Choosing files / folders to scan",
                              "4.) General settings", "5.) Scanning", "6.) Selecting files to remove",
                              "7.) Deleting or moving files", "8.) Exporting result list", "9.) Uninstall",
                              "10.) The quorvix-find command", "11.) Contact", "12.) Disclaimer"};
    // The index only ever moves forward, so the first pass finds the headings in order in the
    // table of contents and the second finds them again, in the same order, as section titles
    // further down.
    std::size_t at = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* h : headings) {
            while (at < lines.size() && lines[at] != h)
                ++at;
            EXPECT_LT(at, lines.size()) << h << " (pass " << pass << ")";
            ++at;
        }
    }
    // Its web and mail links are marked.
    const QString text = form.REHelp->toPlainText();
    for (const char* link : {"mailto:team@example.org", "https://www.example.org/quorvix/"}) {
        const int i = static_cast<int>(text.indexOf(QString::fromLatin1(link)));
        ASSERT_GE(i, 0) << link;
        QTextCursor c(form.REHelp->document());
        // A cursor reports the format of the character before its position, so i + 1 reads the
        // format of the link's first character.
        c.setPosition(i + 1);
        EXPECT_EQ(c.charFormat().anchorHref().toStdString(), link);
    }
}

TEST_F(HelpPageTest, ExternalFileOutcomes)
{
    const std::string fileError = "An error occured when trying to read \"" + tree.Root() +
                                  "qx-help.rtf\", maybe its format is not supported. If you rename or remove it, the "
                                  "internal help text will be loaded instead.";
    struct Case {
        const char* Name;
        std::string Content;
        bool ReaderFails;
        std::vector<std::string> Lines;
    };
    // Every failing case yields the same three lines: the title, an empty line and the message
    // naming the file.
    const Case cases[] = {
        {"rtf", "{\\rtf1 Our own help\\par second line}", false, {"Our own help", "second line"}},
        {"plain text", "Just text\n", false, {"Just text"}},
        {"empty", "", false, {"The help file could not be loaded.", "", fileError}},
        {"rtf without text", "{\\rtf1{\\fonttbl{\\f0 Tahoma;}}}", false, {"The help file could not be loaded.", "", fileError}},
        {"reader fails", "{\\rtf1 x}", true, {"The help file could not be loaded.", "", fileError}},
        // Over 8 MiB: refused whole, never shown cut short.
        {"over 8 MiB", "Big help\n" + std::string(8 << 20, 'x'), false,
         {"The help file could not be loaded.", "", fileError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case overwrites the same file, and the reader is put back to the default before the
        // next case.
        tree.File("qx-help.rtf", c.Content);
        if (c.ReaderFails)
            TForm1::SetHelpReader([](std::string_view) -> RtfDocument { throw std::bad_alloc(); });
        form.LoadHelp();
        EXPECT_EQ(Lines(), c.Lines);
        TForm1::SetHelpReader(nullptr);
    }
}

TEST_F(HelpPageTest, ErrorPageLooksAsDesigned)
{
    tree.File("qx-help.rtf", "");
    form.LoadHelp();
    QTextBlock title = form.REHelp->document()->firstBlock();
    EXPECT_EQ(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCharFormat tf = title.begin().fragment().charFormat();
    EXPECT_EQ(tf.fontPointSize(), 12);
    EXPECT_EQ(tf.fontWeight(), QFont::Bold);
    // The message is the document's last block: left aligned, 10 points and bold, against the
    // title's centred 12 points.
    const QTextBlock message = form.REHelp->document()->lastBlock();
    EXPECT_EQ(message.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    const QTextCharFormat mf = message.begin().fragment().charFormat();
    EXPECT_EQ(mf.fontPointSize(), 10);
    EXPECT_EQ(mf.fontWeight(), QFont::Bold);
}

TEST_F(HelpPageTest, AFolderOrAPipeUnderTheHelpFilesName)
{
    // A folder is no help file: the built-in help shows.
    tree.Dir("qx-help.rtf");
    form.LoadHelp();
    EXPECT_EQ(Lines().at(0), "Quorvix Help");
    // A pipe is not opened (it would block): the error page shows.
    TempTree other;
    TForm1::SetHelpFolder(other.Root());
    // A named pipe opened for reading would wait for a writer; the test getting past LoadHelp
    // shows it is never opened.
    ASSERT_EQ(::mkfifo((other.Root() + "qx-help.rtf").c_str(), 0600), 0);
    form.LoadHelp();
    EXPECT_EQ(Lines().at(0), "The help file could not be loaded.");
}

TEST_F(HelpPageTest, BuiltInHelpFailing)
{
    TForm1::SetHelpReader([](std::string_view) -> RtfDocument { throw std::runtime_error("broken"); });
    form.LoadHelp();
    // The error page names the type of the exception the reader threw.
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "The help file could not be loaded.", "",
                           "An error occured when trying to load the internal help text. Please notify the author at "
                           "mailto:quorvix-bugs@example.org! Include the version of Windows you are using and the "
                           "following internal error name: \"std::runtime_error\". This way you can help improving the "
                           "program. Thank you very much!"}));
    // The address in the message is a link.
    const int i = static_cast<int>(form.REHelp->toPlainText().indexOf(QStringLiteral("mailto:")));
    QTextCursor c(form.REHelp->document());
    c.setPosition(i + 1);
    EXPECT_EQ(c.charFormat().anchorHref().toStdString(), "mailto:quorvix-bugs@example.org");

    // An error that is not the toolkit's kind goes on to the caller; the page
    // change still puts the cursor back.
    form.REHelp->clear();
    TForm1::SetHelpReader([](std::string_view) -> RtfDocument { throw 42; });
    // An exception not derived from the standard exception types passes out of the page change
    // itself, and the override cursor is still removed.
    EXPECT_THROW(ShowHelpPage(), int);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(HelpPageTest, PageChangeLoadsOnce)
{
    int reads = 0;
    // Counts the reads while still parsing the file as usual.
    TForm1::SetHelpReader([&](std::string_view bytes) {
        ++reads;
        return ReadRichOrPlainText(bytes);
    });
    // Showing another page reads nothing; only the Help page triggers a load.
    form.PageControl1->setCurrentWidget(form.TabSheetAbout);
    EXPECT_EQ(reads, 0);
    ShowHelpPage();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    ShowHelpPage();
    EXPECT_EQ(reads, 1);
    // The error page counts as loaded too.
    form.REHelp->clear();
    tree.File("qx-help.rtf", "");
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    ShowHelpPage();
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    ShowHelpPage();
    EXPECT_EQ(Lines().at(0), "The help file could not be loaded.");
}

TEST_F(HelpPageTest, ClickedLinksOpenThroughTheShell)
{
    tree.File("qx-help.rtf", "{\\rtf1 Mail mailto:team@example.org or www.example.org now}");
    ShowHelpPage();
    QApplication::processEvents();
    // The cursor rectangle at two characters into each word is clicked two pixels to its left, so
    // the click lands on that word; the last word is not a link and records nothing.
    for (const char* word : {"mailto:", "www.", "now"}) {
        QTextCursor c(form.REHelp->document());
        c.setPosition(static_cast<int>(form.REHelp->toPlainText().indexOf(QString::fromLatin1(word))) + 2);
        const QRect r = form.REHelp->cursorRect(c);
        QTest::mouseClick(form.REHelp->viewport(), Qt::LeftButton, {}, QPoint(r.left() - 2, r.center().y()));
    }
    // A web address without a scheme opens as a web page.
    EXPECT_EQ(shell.urls, (std::vector<std::string>{"mailto:team@example.org", "http://www.example.org"}));
}

class AboutPageTest : public FormTest {
protected:
    // Events are processed after switching, so the page's layout and centring have run before
    // positions are read.
    void ShowAboutPage()
    {
        form.PageControl1->setCurrentWidget(form.TabSheetAbout);
        QApplication::processEvents();
    }
    std::vector<QRect> Places() const
    {
        return {form.ImageAbout->geometry(), form.LabelVersion->geometry(), form.LabelCopyright->geometry(),
                form.UrlLabelMail->geometry(), form.UrlLabelSite->geometry()};
    }
};

TEST_F(AboutPageTest, ControlsAndPicture)
{
    ShowAboutPage();
    // At the design window size the page is 680 by 294, smaller than the 688 by 302 picture.
    EXPECT_EQ(form.TabSheetAbout->size(), QSize(680, 294));
    EXPECT_EQ(form.PBAboutBg->geometry(), form.TabSheetAbout->rect());
    EXPECT_EQ(form.PBAboutBg->palette().color(QPalette::Window), QColor(46, 46, 80));
    EXPECT_EQ(form.LabelVersion->text().toStdString(), "V 1.6.2.82");
    EXPECT_EQ(form.LabelVersion->palette().color(QPalette::WindowText), QColor(119, 162, 203));
    EXPECT_EQ(form.LabelCopyright->text().toStdString(), "汉化:  邮箱:");
    EXPECT_EQ(form.UrlLabelMail->URL.toStdString(), "mailto:team@example.org");
    EXPECT_EQ(form.UrlLabelMail->URLClipboard.toStdString(), "team@example.org");
    EXPECT_EQ(form.UrlLabelMail->CaptionLaunch.toStdString(), "&Open eMail Program");
    EXPECT_EQ(form.UrlLabelMail->CaptionCopy.toStdString(), "&Copy eMail Address");
    EXPECT_EQ(form.UrlLabelSite->URL.toStdString(), "https://www.example.org/quorvix/");
    EXPECT_EQ(form.UrlLabelSite->toolTip().toStdString(), "https://www.example.org/quorvix/");
    EXPECT_EQ(form.UrlLabelSite->CaptionLaunch.toStdString(), "&Open in Browser");
    EXPECT_EQ(form.UrlLabelSite->CaptionCopy.toStdString(), "&Copy Link Location");
    for (TUrlLabel* l : {form.UrlLabelMail, form.UrlLabelSite}) {
        EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(l->font().bold());
        EXPECT_TRUE(l->HoverFont.underline());
        EXPECT_FALSE(l->HoverFont.bold());
    }

    // The picture is ours, progressive, and drawn at its natural size.
    QFile file(QStringLiteral(":/about/about.jpg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const JpegPicture picture = DecodeJpeg(file.readAll());
    EXPECT_EQ(picture.Image.size(), QSize(688, 302));
    EXPECT_TRUE(picture.Progressive);
    EXPECT_EQ(form.ImageAbout->pixmap().size(), QSize(688, 302));
    // Damaged data gives no picture or what could be decoded, never an abort.
    file.seek(0);
    const QByteArray whole = file.readAll();
    EXPECT_TRUE(DecodeJpeg(QByteArray("not a picture")).Image.isNull());
    // Cuts at 2 bytes, 200 bytes and half the file; each gives either no picture or one at the
    // full size.
    for (const qsizetype cut : {qsizetype(2), qsizetype(200), whole.size() / 2}) {
        const QImage part = DecodeJpeg(whole.left(cut)).Image;
        EXPECT_TRUE(part.isNull() || part.size() == QSize(688, 302)) << cut;
    }
    // Half of this progressive file is enough for a full-size image.
    EXPECT_EQ(DecodeJpeg(whole.left(whole.size() / 2)).Image.size(), QSize(688, 302));
}

TEST_F(AboutPageTest, PictureAndCreditsCentreTogether)
{
    ShowAboutPage();
    // At the design size the page (680 x 294) is smaller than the picture:
    // top-left corner, labels at their design places.
    const std::vector<QRect> design = Places();
    EXPECT_EQ(design[0], QRect(0, 0, 688, 302));
    EXPECT_EQ(design[1], QRect(284, 192, 112, 24));
    EXPECT_EQ(design[2], QRect(291, 224, 56, 49));
    EXPECT_EQ(design[3].topLeft(), QPoint(350, 224));
    EXPECT_EQ(design[4].topLeft(), QPoint(350, 248));

    struct Case {
        QSize Window;
        QPoint Picture;
    };
    // Page = window less 8 wide and 160 high; odd leftovers round down.
    for (const Case& c : {Case{{889, 555}, {96, 46}}, Case{{1000, 454}, {152, 0}}, Case{{688, 700}, {0, 119}},
                          Case{{300, 200}, {0, 0}}, Case{{688, 454}, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.Window.width() << "x" << c.Window.height());
        form.resize(c.Window);
        QApplication::processEvents();
        EXPECT_EQ(form.PBAboutBg->geometry(), form.TabSheetAbout->rect());
        const std::vector<QRect> now = Places();
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_EQ(now[i], design[i].translated(c.Picture)) << i;
    }

    // Resized while another page shows: centred when it comes up.
    form.PageControl1->setCurrentWidget(form.TabSheetOptions);
    // The resize happens while the Options page shows; the centring is applied when the About page
    // comes up and matches the first case's offset.
    form.resize(889, 555);
    QApplication::processEvents();
    ShowAboutPage();
    EXPECT_EQ(form.ImageAbout->pos(), QPoint(96, 46));
    EXPECT_EQ(form.UrlLabelSite->pos(), QPoint(350 + 96, 248 + 46));
}

}  // namespace
}  // namespace qx::test
