// The About page: the picture centred on a dark background, with the
// version number and the credits laid over it and moving with it.
#include <QEvent>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <functional>

#include "app/tform1.h"
#include "platform/version.h"
#include "controls/jpeg_image.h"
#include "i18n/languages.h"

namespace qx {

namespace {

constexpr char kAboutPicture[] = ":/about/about.jpg";
const QColor kBackground(46, 46, 80);
const QColor kVersionColour(119, 162, 203);

// Sends the About page's resizes and its background's paints to the form.
class AboutPageEvents final : public QObject {
public:
    AboutPageEvents(QObject* parent, std::function<bool(QObject*, QEvent*)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> handler_;
};

QFont AboutFont(bool bold)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(20);
    f.setBold(bold);
    return f;
}

void SetTextColour(QWidget* w, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, colour);
    w->setPalette(pal);
}

template <typename T>
T* PlaceOnPage(T* control, const char* name, const QRect& design)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(design);
    return control;
}

// A link label of the credits: white bold, underlined and not bold under the
// mouse. Its width follows its caption, from its design place.
TUrlLabel* NewCreditLink(QWidget* page, const char* name, const QRect& design, const QString& caption)
{
    auto* label = new TUrlLabel(page);
    label->setFont(AboutFont(true));
    label->HoverFont = AboutFont(false);
    label->HoverFont.setUnderline(true);
    SetTextColour(label, Qt::white);
    label->setText(caption);
    const int width = std::max(design.width(), label->sizeHint().width());
    return PlaceOnPage(label, name, QRect(design.topLeft(), QSize(width, design.height())));
}

}  // namespace

void TForm1::CreateAboutPage()
{
    QWidget* page = TabSheetAbout;

    PBAboutBg = PlaceOnPage(new QWidget(page), "PBAboutBg", QRect(QPoint(0, 0), page->size()));
    QPalette bg = PBAboutBg->palette();
    bg.setColor(QPalette::Window, kBackground);
    PBAboutBg->setPalette(bg);

    ImageAbout = PlaceOnPage(new QLabel(page), "ImageAbout", QRect(0, 0, kAboutPictureWidth, kAboutPictureHeight));
    ImageAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFile picture(QString::fromLatin1(kAboutPicture));
    if (picture.open(QIODevice::ReadOnly))
        ImageAbout->setPixmap(QPixmap::fromImage(DecodeJpeg(picture.readAll()).Image));

    LabelVersion = PlaceOnPage(new QLabel(QStringLiteral("V ") + QString::fromLatin1(kQuorvixVersion), page), "LabelVersion", QRect(284, 192, 112, 24));
    LabelVersion->setFont(AboutFont(false));
    LabelVersion->setAlignment(Qt::AlignCenter);
    SetTextColour(LabelVersion, kVersionColour);

    LabelCopyright =
        PlaceOnPage(new QLabel(TrQ("Quorvix", "汉化:  邮箱:"), page), "LabelCopyright", QRect(291, 224, 56, 49));
    LabelCopyright->setFont(AboutFont(false));
    LabelCopyright->setWordWrap(true);
    LabelCopyright->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetTextColour(LabelCopyright, Qt::white);

    UrlLabelMail = NewCreditLink(page, "UrlLabelMail", QRect(350, 224, 63, 24), TrQ("Quorvix", "the Quorvix team"));
    // Centred in its designed width; a caption wider than that fills the
    // label, and is then held at its left edge, so that the narrower hover
    // font does not move it sideways.
    UrlLabelMail->setAlignment(UrlLabelMail->width() > 63 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
    UrlLabelMail->URL = QStringLiteral("mailto:team@example.org");
    UrlLabelMail->URLClipboard = QStringLiteral("team@example.org");
    UrlLabelMail->setToolTip(UrlLabelMail->URLClipboard);
    UrlLabelMail->CaptionLaunch = TrQ("Quorvix", "&Open eMail Program");
    UrlLabelMail->CaptionCopy = TrQ("Quorvix", "&Copy eMail Address");

    UrlLabelSite = NewCreditLink(page, "UrlLabelSite", QRect(350, 248, 197, 24), QStringLiteral("team@example.org"));
    UrlLabelSite->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    UrlLabelSite->URL = QStringLiteral("https://www.example.org/quorvix/");
    UrlLabelSite->setToolTip(UrlLabelSite->URL);
    UrlLabelSite->CaptionLaunch = TrQ("Quorvix", "&Open in Browser");
    UrlLabelSite->CaptionCopy = TrQ("Quorvix", "&Copy Link Location");

    auto* events = new AboutPageEvents(this, [this](QObject* watched, QEvent* event) {
        if (watched == TabSheetAbout && event->type() == QEvent::Resize) {
            PBAboutBg->setGeometry(TabSheetAbout->rect());
            TabSheetAboutResize();
        } else if (watched == PBAboutBg && event->type() == QEvent::Paint) {
            QPainter painter(PBAboutBg);
            PBAboutBgPaint(painter, static_cast<QPaintEvent*>(event)->rect());
            return true;
        }
        return false;
    });
    TabSheetAbout->installEventFilter(events);
    PBAboutBg->installEventFilter(events);
    aboutPageEvents_ = events;
}

void TForm1::TabSheetAboutResize()
{
    // Centred; a page smaller than the picture keeps it at the top-left
    // corner and clips it at the right or bottom.
    const QSize page = TabSheetAbout->size();
    const QPoint to(std::max(0, (page.width() - kAboutPictureWidth) / 2),
                    std::max(0, (page.height() - kAboutPictureHeight) / 2));
    const QPoint by = to - ImageAbout->pos();
    TabSheetAbout->setUpdatesEnabled(false);
    ImageAbout->move(to);
    for (QWidget* w : {static_cast<QWidget*>(LabelVersion), static_cast<QWidget*>(LabelCopyright),
                       static_cast<QWidget*>(UrlLabelMail), static_cast<QWidget*>(UrlLabelSite)})
        w->move(w->pos() + by);
    TabSheetAbout->setUpdatesEnabled(true);
    if (TabSheetAbout->isVisible())
        TabSheetAbout->repaint();
}

void TForm1::PBAboutBgPaint(QPainter& painter, const QRect& clip)
{
    painter.fillRect(clip, PBAboutBg->palette().color(QPalette::Window));
}

}  // namespace qx
