// The animation strip of the status area: four small looping clips painted
// in code (finding folders, finding files, deleting, copying) that show the
// program is at work while a long loop lets the message loop run.
#pragma once

#include <QTimer>
#include <QWidget>

#include "search/search_host.h"

namespace qx {

class TAnimate : public QWidget {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* parent = nullptr);

    // Switches to `clip` and plays it from its first frame; None stops and
    // blanks the area. Setting the clip that already plays keeps it going.
    void SetClip(Animation clip);
    Animation Clip() const { return clip_; }
    bool Active() const { return clip_ != Animation::None; }
    // Moves on by one frame (the timer does this while the clip plays).
    void Step();

    static constexpr int kFrameCount = 16;
    static constexpr int kFrameMs = 80;

protected:
    void paintEvent(QPaintEvent* event) override;

private:

    Animation clip_ = Animation::None;
    int frame_ = 0;
    QTimer timer_;
};

}  // namespace qx
