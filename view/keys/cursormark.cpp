#include "view/keys/cursormark.h"

#include <QApplication>

#include <algorithm>

CCursorMark::CCursorMark(std::function<void(QPoint)> repaint, std::function<bool()> steady)
    : m_repaint(std::move(repaint)), m_steady(std::move(steady))
{
    // Half the desktop's flash period on, half off.
    m_blink.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&m_blink, &QTimer::timeout, this, &CCursorMark::Blink);
}

bool CCursorMark::Shown(const CState &state) const
{
    if (state.insertionPoint)
        return m_caretOn || !state.focused;
    return state.focused && !state.block;
}

bool CCursorMark::Update(QPoint cell, const CState &state)
{
    m_caretOn = true;
    const bool shown = Shown(state);
    // Only frames that are or were on the screen cost a repaint.
    if (m_paintedShown && m_painted != cell)
        m_repaint(m_painted);
    if (shown && (!m_paintedShown || m_painted != cell))
        m_repaint(cell);
    const bool moved = cell != m_painted;
    m_painted = cell;
    m_paintedShown = shown;
    // A desktop that asks for no blink gets a steady caret.
    if (state.focused && state.insertionPoint && QApplication::cursorFlashTime() > 0)
        m_blink.start();
    else
        m_blink.stop();
    return moved;
}

void CCursorMark::Painted(QPoint cell, bool shown)
{
    m_painted = cell;
    m_paintedShown = shown;
}

void CCursorMark::Blink()
{
    // A drag repaints what it needs; the caret waits, on, until it ends.
    if (m_steady && m_steady()) {
        if (m_caretOn)
            return;
        m_caretOn = true;
        m_paintedShown = true;
        m_repaint(m_painted);
        return;
    }
    m_caretOn = !m_caretOn;
    m_paintedShown = true;
    m_repaint(m_painted);
}
