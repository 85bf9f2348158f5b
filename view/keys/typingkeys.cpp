#include "view/keys/typingkeys.h"

#include "document/cliptext.h"
#include "document/orvendaldoc.h"
#include "view/gestures/gestures.h"
#include "view/keys/typinghost.h"

#include <QApplication>
#include <QKeyEvent>

CTypingKeys::CTypingKeys(CTypingHost &host) : m_host(host)
{
    qApp->installEventFilter(this);
}

CTypingKeys::~CTypingKeys()
{
    qApp->removeEventFilter(this);
}

CTypingKeys::Key CTypingKeys::Classify(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return Key::Modifier;
    default:
        break;
    }
    // The keypad's keys and a second keyboard group type like the others.
    const Qt::KeyboardModifiers held =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier | Qt::ShiftModifier);
    const bool arrow = event->key() >= Qt::Key_Left && event->key() <= Qt::Key_Down;
    if (arrow && held == Qt::ControlModifier)
        return Key::Block;
    if (arrow && held == Qt::NoModifier && (event->modifiers() & Qt::ShiftModifier))
        return Key::Stretch;
    // Ctrl, Alt and Meta belong to the menus and the accelerators.
    if (held != Qt::NoModifier)
        return Key::Other;
    switch (event->key()) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Backspace:
        return Key::Backspace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Enter;
    default:
        break;
    }
    for (char32_t u : event->text().toUcs4()) {
        if (QChar::isPrint(u))
            return Key::Text;
    }
    return Key::Other;
}

QPoint CTypingKeys::Direction(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        return QPoint(-1, 0);
    case Qt::Key_Right:
        return QPoint(1, 0);
    case Qt::Key_Up:
        return QPoint(0, -1);
    case Qt::Key_Down:
        return QPoint(0, 1);
    default:
        return QPoint();
    }
}

CTypingRun *CTypingKeys::Typing(COrvendalDoc &doc)
{
    if (m_runDoc != &doc || !m_typing) {
        m_typing.emplace(doc);
        m_runDoc = &doc;
    }
    return &*m_typing;
}

void CTypingKeys::Break()
{
    if (m_typing)
        m_typing->Break();
    m_blockMove.End();
    m_host.Gestures().EndKeyStroke();
}

bool CTypingKeys::KeyPress(const QKeyEvent *event)
{
    COrvendalDoc *doc = m_host.Document();
    const Key key = Classify(event);
    if (!doc || key == Key::Other || key == Key::Modifier)
        return false;
    if (key == Key::Block) {
        const Blanks blanks = event->modifiers() & Qt::ShiftModifier ? Blanks::Keep : Blanks::Cover;
        return MoveBlock(*doc, Direction(event), blanks);
    }
    if (CursorKey(*doc, key, event))
        return true;
    // Without an insertion point the other keys scroll, as they always have.
    if (!doc->HasInsertionPoint())
        return false;
    const int column = doc->m_selX1;
    const int row = doc->m_selY1;
    if (Type(*doc, key, event))
        ShowPoint(*doc, column, row);
    ReportEdge();
    // At the grid's edges the point stops, and the key is used up all the same.
    return true;
}

void CTypingKeys::ReportEdge()
{
    if (m_typing && m_typing->TakeEdgeReached())
        m_host.ShowMessage(QStringLiteral("The right edge of the drawing is reached"));
}

// The keys of the cursor that need no insertion point; true when the key was
// one of them.
bool CTypingKeys::CursorKey(COrvendalDoc &doc, Key key, const QKeyEvent *event)
{
    const QPoint step = Direction(event);
    if (key == Key::Stretch) {
        m_host.StretchSelection(step);
    } else if (m_host.Gestures().KeyDrawing() && !step.isNull()) {
        m_host.Gestures().KeyDrawStep(step);
    } else if (m_host.Gestures().KeyDrawing() && event->key() == Qt::Key_Space) {
        m_host.Gestures().TogglePen();
        return true;
    } else if (key == Key::Enter && doc.HasSelection() && !doc.HasInsertionPoint()) {
        m_host.Gestures().DrawBoxAroundSelection();
        return true;
    } else if (!step.isNull() && !doc.HasInsertionPoint()) {
        const QPoint from = m_host.CursorCell();
        m_host.MoveCursorTo(from.x() + step.x(), from.y() + step.y());
    } else {
        return false;
    }
    const QPoint cursor = m_host.CursorCell();
    m_host.ScrollToShow(QRect(cursor, QSize(1, 1)));
    return true;
}

void CTypingKeys::Commit(const QString &text)
{
    COrvendalDoc *doc = m_host.Document();
    if (!doc || !doc->HasInsertionPoint())
        return;
    const int column = doc->m_selX1;
    const int row = doc->m_selY1;
    if (TypeText(*Typing(*doc), text))
        ShowPoint(*doc, column, row);
    ReportEdge();
}

// The cell a key wrote is the point's old or new one; both show the mark
// moving.
void CTypingKeys::ShowPoint(COrvendalDoc &doc, int column, int row)
{
    m_host.InvalidateCell(column, row);
    m_host.InvalidateCell(doc.m_selX1, doc.m_selY1);
    m_host.UpdateOtherViews();
    m_host.CursorMoved();
    m_host.ScrollToShow(QRect(doc.m_selX1, doc.m_selY1, 1, 1));
}

bool CTypingKeys::TypeText(CTypingRun &run, const QString &text)
{
    // Characters beyond ISO 8859-1 become "?", as pasted text does.
    QString printable;
    for (char32_t u : text.toUcs4()) {
        if (QChar::isPrint(u))
            printable += QString::fromUcs4(&u, 1);
    }
    bool typed = false;
    for (char byte : cliptext::ClipboardTextToCells(printable))
        typed = run.Type(static_cast<unsigned char>(byte)) || typed;
    return typed;
}

bool CTypingKeys::Type(COrvendalDoc &doc, Key key, const QKeyEvent *event)
{
    CTypingRun &run = *Typing(doc);
    switch (key) {
    case Key::Text:
        return TypeText(run, event->text());
    case Key::Backspace:
        return run.Backspace();
    case Key::Enter:
        return run.NewLine();
    case Key::Home:
        return run.Home();
    case Key::End:
        return run.End();
    default:
        break;
    }
    const QPoint step = key == Key::Left ? QPoint(-1, 0)
                        : key == Key::Right ? QPoint(1, 0)
                        : key == Key::Up    ? QPoint(0, -1)
                                            : QPoint(0, 1);
    return run.Move(step.x(), step.y());
}

bool CTypingKeys::MoveBlock(COrvendalDoc &doc, QPoint step, Blanks blanks)
{
    // A run of moves goes on from where the last one left the block, as long
    // as nothing else has touched the grid or the selection since.
    if (!m_blockMove.Unchanged(doc) && !m_blockMove.Begin(doc))
        return false;
    const QRect allowed = m_blockMove.OffsetsInside();
    const QPoint from = m_blockMove.Offset();
    const QPoint to(std::clamp(from.x() + step.x(), allowed.left(), allowed.right()),
                    std::clamp(from.y() + step.y(), allowed.top(), allowed.bottom()));
    // At the grid's edge the block stops.
    if (to == from)
        return true;
    m_blockMove.MoveTo(doc, to, blanks);
    doc.UpdateAllViews(nullptr);
    m_host.ScrollToShow(m_blockMove.Block().translated(to));
    return true;
}

bool CTypingKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        Break();
        break;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        // A key reaches the window first, then the focus widget, then travels
        // up its parents while nobody takes it; the focus widget alone says
        // whom it was for.
        const QObject *focus = QGuiApplication::focusObject();
        if (!watched->isWidgetType() || (focus && watched != focus))
            break;
        const Key key = Classify(static_cast<const QKeyEvent *>(event));
        const bool toView = m_host.IsViewObject(watched);
        if (key == Key::Modifier)
            break;
        // A typing key ends a run of block moves and the other way round;
        // any other key, or one meant for another window, ends both.
        if (!toView || key == Key::Other)
            Break();
        else if (key == Key::Block && m_typing)
            m_typing->Break();
        else if (key != Key::Block)
            m_blockMove.End();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
