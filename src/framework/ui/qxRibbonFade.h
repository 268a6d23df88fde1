#pragma once
// The hover highlight of the ribbon's parts (application button, buttons,
// groups, tabs) fades in over four frames 10 ms apart and out over four
// frames 15 ms apart. Where the platform asks for no animations the
// highlight comes and goes at once.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <map>

class QTabBar;

namespace kelvo::framework::ui {

// One fading highlight: frame 0 (none) to kFadeFrames (full).
class TqxFadeLevel : public QObject {
    Q_OBJECT
public:
    static constexpr int kFadeFrames = 4;
    static constexpr int kFadeInMs = 10;
    static constexpr int kFadeOutMs = 15;

    explicit TqxFadeLevel(QObject *parent = nullptr);
    void SetHover(bool Hover);
    int Frame() const { return frame_; }
    double Level() const { return double(frame_) / kFadeFrames; }
    bool Running() const { return timer_.isActive(); }
    // The interval of the next frame (in while hovered, out otherwise).
    int Interval() const { return timer_.interval(); }

    // Animations on or off for every fade (the platform's choice by default).
    static bool AnimationsEnabled();
    static void SetAnimationsEnabled(bool Enabled);

signals:
    void Changed();

private:
    void Step();
    QTimer timer_;
    int frame_ = 0;
    bool hover_ = false;
};

// Fades a highlight over a whole widget while the mouse is over it.
class TqxHoverFade : public QWidget {
    Q_OBJECT
public:
    // Placed over Target (which must not paint over it later), in Colour.
    TqxHoverFade(QWidget *Target, const QColor &Colour);
    TqxFadeLevel &Fade() { return fade_; }
    void SetColour(const QColor &Colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *target_;
    QColor colour_;
    TqxFadeLevel fade_;
};

// Fades the highlight of the tab under the mouse, each tab on its own.
class TqxTabHoverFade : public QWidget {
    Q_OBJECT
public:
    TqxTabHoverFade(QTabBar *Tabs, const QColor &Colour);
    void SetColour(const QColor &Colour);
    // The fade of a tab (made on first use).
    TqxFadeLevel &Fade(int Tab);
    int HoveredTab() const { return hovered_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Hover(int Tab);
    QTabBar *tabs_;
    QColor colour_;
    std::map<int, TqxFadeLevel *> fades_;
    int hovered_ = -1;
};

} // namespace kelvo::framework::ui
