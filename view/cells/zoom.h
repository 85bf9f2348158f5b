#pragma once

#include <QString>
#include <QStringList>

// The view's zoom: the size of the fixed-pitch font as a percentage of its
// normal size, in steps of 25 from 50 to 400. The cells are measured from the
// font at that size exactly as at normal size, so glyphs stay crisp; nothing
// is scaled by the painter. Kept in the settings store as "View"/"zoom".
class CZoom
{
public:
    static constexpr int kNormal = 100;
    static constexpr int kStep = 25;
    static constexpr int kSmallest = 50;
    static constexpr int kLargest = 400;

    int Percent() const { return m_percent; }
    bool CanZoomIn() const { return m_percent < kLargest; }
    bool CanZoomOut() const { return m_percent > kSmallest; }

    // Each returns whether the zoom changed; at a bound it stays.
    bool ZoomIn() { return Step(1); }
    bool ZoomOut() { return Step(-1); }
    bool Reset() { return Set(kNormal); }
    // `steps` steps larger (negative: smaller), stopped at the bounds.
    bool Step(int steps);

    // Turns a wheel's angle (eighths of a degree, 120 to a notch) into whole
    // steps, keeping the rest for the next turn, so a fine-grained touchpad
    // zooms once per notch's worth of scrolling.
    int WheelSteps(int angleDelta);

    // The zoom a stored value stands for: a step is taken as it is, a value
    // between steps goes to the nearest step, one past a bound to that bound,
    // and one that is no zoom at all (zero or less) gives the normal size.
    static int FromStored(int stored);

    // The zoom pane's text, "100%", and every text it can show, so that it
    // can be made wide enough for all from the start.
    static QString PaneText(int percent);
    static QStringList PaneTexts();

    // Reads the zoom from the settings store, and writes it there.
    void Load();
    void Save() const;

private:
    bool Set(int percent);

    int m_percent = kNormal;
    int m_wheelRest = 0;
};
