// The status line: a label of fixed size whose text may hold tabs. Tabs
// expand to stops eight average character widths apart, the same stops the
// search uses to work out how much room a shortened path has.
#pragma once

#include <QLabel>

namespace qx {

class TStatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit TStatusLabel(QWidget* parent = nullptr);

    // Distance between two tab stops in the label's font.
    int TabWidth() const;

    // A short text at the right end of the line (the walk's count of files
    // found), apart from text(): the main text is clipped before it.
    void SetTrailer(const QString& trailer);
    const QString& Trailer() const { return trailer_; }
    // The room the trailer takes, gap included (0 without one).
    int TrailerWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString trailer_;
};

}  // namespace qx
