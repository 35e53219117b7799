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

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qx
