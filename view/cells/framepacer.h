#pragma once

#include "view/cells/framechanges.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Paces what a fast mouse changes to one showing per display frame: the
// first change of a frame shows at once and starts the frame; the changes
// that follow within it are kept and shown together when it ends. A frame
// without changes ends the pacing, so the next change shows at once again.
class CFramePacer : public QObject
{
public:
    // `repaint` repaints cells given in document pixels; `showPane` writes
    // the pointer pane.
    CFramePacer(std::function<void(const QRegion &)> repaint, std::function<void()> showPane, QObject *parent);

    // A cell changed (document pixels): true when it is the frame's first
    // change, which the caller shows at once.
    bool CellChanged(const QRect &pixels);
    // The pointer pane has something new to say.
    void PaneChanged();
    // Shows what the frame kept, now.
    void Flush();

private:
    std::function<void(const QRegion &)> m_repaint;
    std::function<void()> m_showPane;
    CFrameChanges m_changes;
    QTimer m_frame;
};
