#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>

// The keyboard cursor's frame on the screen: the cell it falls back to
// without an insertion point, whether the frame shows now (it blinks as a
// caret while typing), and which cells to repaint when either changes. The
// view says where the cursor is and what the document and the focus are; the
// mark asks the view to repaint cells through the function it was given.
class CCursorMark : public QObject
{
public:
    // What decides whether the frame shows.
    struct CState
    {
        bool insertionPoint = false; // the cursor is the insertion point
        bool block = false;          // a selection of another kind is present
        bool focused = false;        // the view has the keyboard focus
    };

    // `steady` says when the caret stays on rather than blinking (while the
    // pointer drags, as a text caret stays while text is selected).
    CCursorMark(std::function<void(QPoint)> repaint, std::function<bool()> steady);

    // The cell last pressed or reached with the keys.
    QPoint Fallback() const { return m_fallback; }
    void SetFallback(QPoint cell) { m_fallback = cell; }

    // The insertion point always shows (blinking while focused); the cursor
    // without one only while focused and no block is selected.
    bool Shown(const CState &state) const;
    // The cursor is at `cell` now: the frame is shown steadily again, the
    // cells whose frame changed are repainted and the blink restarts. True
    // when the cell is another than the last one.
    bool Update(QPoint cell, const CState &state);
    // A paint of the view's own already showed the frame, or its absence, at
    // `cell` (the band's paint, which repaints at once).
    void Painted(QPoint cell, bool shown);

private:
    void Blink();

    std::function<void(QPoint)> m_repaint;
    std::function<bool()> m_steady;
    QPoint m_fallback{0, 0};
    QPoint m_painted{-1, -1};
    bool m_paintedShown = false;
    bool m_caretOn = true;
    QTimer m_blink;
};
