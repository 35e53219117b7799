// A read-only rich text view that shows RTF (or plain text), marks the web
// and mail links in it and reports a left button press on a link with the
// link's exact text (OnURLClick). Moving over a link or releasing the button
// reports nothing.
#pragma once

#include <QTextBrowser>
#include <string>

#include "controls/rtf_reader.h"

namespace qx {

class TRichEditURL : public QTextBrowser {
    Q_OBJECT
public:
    explicit TRichEditURL(QWidget* parent = nullptr);

    // Replaces the content: RTF when the bytes are RTF, plain text otherwise.
    void LoadContent(std::string_view bytes);
    void ShowDocument(const RtfDocument& doc);

    // Shows a document with its web and mail links marked as it goes in.
    // Marks every link in the text that is not marked yet (the text of an
    // error page, say, after it was written with a cursor); meant for short
    // texts, as each link it marks moves a cursor over the laid-out text.
    void MarkLinks();

    // Inner margins left and right, in pixels; kept across new content.
    void SetInnerMargins(int left, int right);

    // Lines of text the view holds; a last empty paragraph does not count,
    // so an empty view holds none.
    int LineCount() const;

    // The link under a point of the viewport, or empty.
    QString LinkAt(const QPoint& viewportPos) const;

signals:
    void OnURLClick(QObject* sender, const QString& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ApplyMargins();

    int leftMargin_ = 0;
    int rightMargin_ = 0;
};

}  // namespace qx
