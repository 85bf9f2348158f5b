/*
 * Spreads repaints and pane updates over timer ticks, with the running timer as the sign that a
 * frame is open.
 */
#include "view/cells/framepacer.h"

CFramePacer::CFramePacer(std::function<void(const QRegion &)> repaint, std::function<void()> showPane,
                         QObject *parent)
    : QObject(parent), m_repaint(std::move(repaint)), m_showPane(std::move(showPane))
{
    // A display frame.
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, &CFramePacer::Flush);
}

bool CFramePacer::CellChanged(const QRect &pixels)
{
    // This first cell is not recorded, so a caller that ignored the true result would leave it
    // unpainted.
    if (!m_frame.isActive()) {
        m_frame.start();
        return true;
    }
    m_changes.AddCell(pixels);
    return false;
}

void CFramePacer::PaneChanged()
{
    // The pane's last word within the frame shows when it ends.
    if (m_frame.isActive()) {
        m_changes.PaneChanged();
        return;
    }
    m_showPane();
    m_frame.start();
}

void CFramePacer::Flush()
{
    // The timer repeats until a tick finds nothing kept, so steady changes stay paced.
    if (m_changes.Empty()) {
        m_frame.stop();
        return;
    }
    const QRegion changed = m_changes.TakeCells();
    if (!changed.isEmpty())
        m_repaint(changed);
    if (m_changes.TakePane())
        m_showPane();
}
