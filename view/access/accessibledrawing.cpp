/*
 * Presents the drawing view to assistive technology as editable multi-line text and sends events
 * when its cursor or selection moves. Install registers a factory through which Qt obtains the
 * interface, and queries then read the view and its document afresh, so no text or position is
 * cached here. The methods rest on one mapping between cells and text offsets, with a stride of
 * the row width plus one. Offset, CellAt, characterCount and AllText must agree on it, and
 * CursorMoved works it out again for its events, so a change to the layout has to reach all of
 * them.
 */
#include "view/access/accessibledrawing.h"

#include "document/orvendaldoc.h"
#include "view/cells/cellgeometry.h"
#include "view/orvendalview.h"

#include <QAccessibleWidget>

#include <algorithm>

namespace {

// Offsets count each row's cells and one line end after every row but the last.
class CAccessibleDrawing : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit CAccessibleDrawing(COrvendalView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Clients reach the text methods through this cast; without it the object would claim to
        // be editable text and offer no text interface.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.editable = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        const COrvendalDoc *doc = Doc();
        if (!doc)
            return QAccessibleWidget::text(t);
        switch (t) {
        case QAccessible::Name: {
            const QString title = doc->GetTitle().isEmpty() ? QStringLiteral("Untitled") : doc->GetTitle();
            return QStringLiteral("%1 drawing, %2 by %3").arg(title).arg(doc->m_width).arg(doc->m_height);
        }
        case QAccessible::Description: {
            // The cursor has to lie inside the grid whenever there are rows, because its row and
            // column index m_rows directly.
            const QPoint cell = View()->CursorCell();
            if (!doc->m_rows)
                return QString();
            return accessibledrawing::CellDescription(doc->m_rows[cell.y()][cell.x()], cell.x(), cell.y());
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // ---- text interface
    void selection(int index, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const COrvendalDoc *doc = Doc();
        if (index != 0 || !doc)
            return;
        // The right and bottom of a QRect are its last cells, so the end offset adds one to become
        // exclusive. A text span cannot leave gaps: in a drawing 80 wide, columns 2 to 4 of rows 1
        // and 2 become offsets 83 to 167, which also take in the cells between the two parts.
        const QRect cells = doc->SelectedCells();
        if (cells.isEmpty())
            return;
        *startOffset = Offset(cells.left(), cells.top());
        *endOffset = Offset(cells.right(), cells.bottom()) + 1;
    }
    int selectionCount() const override
    {
        const COrvendalDoc *doc = Doc();
        return doc && !doc->SelectedCells().isEmpty() ? 1 : 0;
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override
    {
        const QPoint cell = View()->CursorCell();
        return Offset(cell.x(), cell.y());
    }
    void setCursorPosition(int position) override
    {
        const COrvendalDoc *doc = Doc();
        if (!doc)
            return;
        // CellAt brings any position into the text, so one past the end moves the cursor to the
        // last cell.
        const QPoint cell = CellAt(position);
        View()->MoveCursorTo(cell.x(), cell.y());
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = AllText();
        // The start is clamped first and then serves as the lower bound for the end, so a reversed
        // range gives an empty string.
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override
    {
        const COrvendalDoc *doc = Doc();
        // The subtraction accounts for the last row having no line end: 80 by 24 gives 24 * 81 - 1
        // = 1943, which is also the length of AllText.
        return doc && doc->m_rows ? doc->m_height * (doc->m_width + 1) - 1 : 0;
    }

    QRect characterRect(int offset) const override
    {
        // The box goes from document coordinates to the viewport by taking off the scroll
        // position, and from there to the screen. The offset of a line end has no box of its own
        // and gets that of the last cell in its row.
        const QPoint cell = CellAt(offset);
        const COrvendalView *view = View();
        const QRect pixels = cells::CellRect(cell.x(), cell.y(), QSize(view->m_charWidth, view->m_lineHeight));
        const QPoint onViewport = pixels.topLeft() - view->GetScrollPosition();
        return QRect(view->viewport()->mapToGlobal(onViewport), pixels.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        const COrvendalView *view = View();
        int column = 0;
        int row = 0;
        // Screen coordinates are first made relative to the viewport, and -1 says that no
        // character lies at the point.
        if (!view->CellFromPoint(view->viewport()->mapFromGlobal(point), column, row))
            return -1;
        return Offset(column, row);
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    COrvendalView *View() const { return static_cast<COrvendalView *>(widget()); }
    const COrvendalDoc *Doc() const { return View()->GetDocument(); }

    int Offset(int column, int row) const
    {
        const COrvendalDoc *doc = Doc();
        return doc ? row * (doc->m_width + 1) + column : 0;
    }
    QPoint CellAt(int offset) const
    {
        const COrvendalDoc *doc = Doc();
        if (!doc || doc->m_width <= 0)
            return QPoint();
        // The inner maximum keeps the upper bound at zero or more when there is no text, as
        // std::clamp needs bounds in order.
        offset = std::clamp(offset, 0, std::max(0, characterCount() - 1));
        const int stride = doc->m_width + 1;
        // In a drawing 80 wide, offset 83 is column 2 of row 1. Offset 80, the line end of row 0,
        // would be column 80 and is drawn back to 79.
        return QPoint(std::min(offset % stride, doc->m_width - 1), offset / stride);
    }
    QString AllText() const
    {
        const COrvendalDoc *doc = Doc();
        if (!doc || !doc->m_rows)
            return QString();
        QString all;
        all.reserve(characterCount());
        for (int r = 0; r < doc->m_height; ++r) {
            if (r > 0)
                all += QLatin1Char('\n');
            // Latin-1 turns each byte into exactly one QChar, which keeps string positions equal
            // to offsets; a multi-byte decoding could shift them.
            all += QString::fromLatin1(doc->m_rows[r], doc->m_width);
        }
        return all;
    }
};

QAccessibleInterface *DrawingFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("COrvendalView"))
        if (auto *view = qobject_cast<COrvendalView *>(object))
            return new CAccessibleDrawing(view);
    // Null tells Qt that this factory has nothing for the object, so it goes on looking elsewhere.
    return nullptr;
}

} // namespace

namespace accessibledrawing {

void Install()
{
    // The initializer of a local static runs once, so further calls do not register the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(DrawingFactory);
        return true;
    }();
    (void)installed;
}

QString CellDescription(char cell, int column, int row)
{
    // The cast to unsigned char stops a negative char from being sign-extended: byte 0xE9 stays
    // U+00E9 instead of becoming U+FFE9. A space is put into words because it would otherwise
    // leave nothing to read out.
    const QString character =
        cell == ' ' ? QStringLiteral("blank") : QString(QChar(char16_t(static_cast<unsigned char>(cell))));
    return QStringLiteral("%1, column %2, row %3").arg(character).arg(column).arg(row);
}

void CursorMoved(COrvendalView &view)
{
    // Nothing is worked out unless an accessibility client is active, which keeps ordinary cursor
    // moves cheap.
    if (!QAccessible::isActive())
        return;
    const QPoint cell = view.CursorCell();
    const COrvendalDoc *doc = view.GetDocument();
    if (!doc)
        return;
    QAccessibleTextCursorEvent moved(&view, cell.y() * (doc->m_width + 1) + cell.x());
    QAccessible::updateAccessibility(&moved);
    QAccessibleEvent described(&view, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    const QRect selected = doc->SelectedCells();
    if (!selected.isEmpty()) {
        const int stride = doc->m_width + 1;
        // The same half-open span that selection() reports, so the event and a later query agree.
        QAccessibleTextSelectionEvent selection(&view, selected.top() * stride + selected.left(),
                                                selected.bottom() * stride + selected.right() + 1);
        QAccessible::updateAccessibility(&selection);
    }
}

} // namespace accessibledrawing
