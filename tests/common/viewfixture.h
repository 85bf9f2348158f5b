#pragma once

#include <algorithm>

// Shared by the view's tests: a view with a fixed cell size that records
// its paints, one document with that view on it, and pixel and command
// probes.

#include "document/orvendaldoc.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "view/orvendalview.h"
#include "view/cells/selectionblock.h"
#include "view/tools/newtooldlg.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <memory>
#include <set>

inline const QRgb kGrey = qRgb(128, 128, 128);
inline const QRgb kWhite = qRgb(255, 255, 255);

// The view with its cell size fixed (unless `cell` is empty, when the font
// decides), and a record of its paints replayed onto a picture of the whole surface.
class CTestView : public COrvendalView
{
public:
    QSize cell{8, 12};
    QList<QRegion> drawn;
    QImage replay;
    int updates = 0;

    QSize MeasureCells() const override { return cell.isEmpty() ? COrvendalView::MeasureCells() : cell; }

    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override
    {
        COrvendalView::OnDraw(painter, region, printing);
        if (printing)
            return;
        drawn.append(region);
        if (replay.size() != GetTotalSize()) {
            replay = QImage(GetTotalSize(), QImage::Format_RGB32);
            replay.fill(kGrey);
        }
        QPainter p(&replay);
        p.setClipRegion(region);
        p.fillRect(replay.rect(), kGrey);
        COrvendalView::OnDraw(p, region, false);
    }

    void OnUpdate(CView *sender) override
    {
        ++updates;
        COrvendalView::OnUpdate(sender);
    }
};

// One document of the given size with one view on it.
struct CFixture
{
    explicit CFixture(int width = 80, int height = 24, QSize cell = QSize(8, 12))
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(width, height));
        view = std::make_unique<CTestView>();
        view->cell = cell;
        doc->AddView(view.get());
        view->OnInitialUpdate();
    }

    void Show(QSize size = QSize(300, 200))
    {
        view->resize(size);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QApplication::processEvents();
        view->drawn.clear();
    }

    void Put(int column, int row, char c) { doc->m_rows[row][column] = c; }
    void Select(int x1, int y1, int x2, int y2)
    {
        doc->m_selX1 = x1;
        doc->m_selY1 = y1;
        doc->m_selX2 = x2;
        doc->m_selY2 = y2;
    }

    // The whole surface painted once, on a grey background.
    QImage Render(bool printing = false) const
    {
        QImage image(view->GetTotalSize() + QSize(4, 4), QImage::Format_RGB32);
        image.fill(kGrey);
        QPainter p(&image);
        view->COrvendalView::OnDraw(p, QRegion(image.rect()), printing);
        return image;
    }

    QPoint CellCentre(int column, int row) const
    {
        return QPoint(column * view->m_charWidth + 1 + view->m_charWidth / 2,
                      row * view->m_lineHeight + 1 + view->m_lineHeight / 2)
            - view->GetScrollPosition();
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint at,
               Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                         : Qt::MouseButtons(button);
        Send(type, button, held, at, keys);
    }

    void Send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at,
              Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), button, held, keys);
        QApplication::sendEvent(view->viewport(), &event);
    }

    // What the window shows where the viewport is, in document coordinates
    // from the scroll position on.
    QImage Shown() const
    {
        const QPoint corner = view->viewport()->mapTo(view.get(), QPoint());
        const QSize size = view->viewport()->size();
        return view->QWidget::screen()->grabWindow(view->winId(), corner.x(), corner.y(), size.width(), size.height()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<COrvendalDoc> doc;
    std::unique_ptr<CTestView> view;
};

// The pixels where two pictures differ.
inline std::set<std::pair<int, int>> Changed(const QImage &a, const QImage &b)
{
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                out.insert({x, y});
    return out;
}

inline std::set<std::pair<int, int>> PixelsOf(const QRect &r)
{
    std::set<std::pair<int, int>> out;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            out.insert({x, y});
    return out;
}

// The cursor's frame in a cell's pixels: its edges, as thick as the painter
// makes them for that cell size.
inline std::set<std::pair<int, int>> CursorFrameOf(const QRect &cell)
{
    const int t = std::max(2, std::min(cell.width(), cell.height()) / 8);
    std::set<std::pair<int, int>> out = PixelsOf(cell);
    for (const auto &inner : PixelsOf(cell.adjusted(t, t, -t, -t)))
        out.erase(inner);
    return out;
}

inline int StoredTool()
{
    return CSettingsStore::GetProfileInt(QStringLiteral("default"), QStringLiteral("tool"), 1000);
}

inline bool Checked(const COrvendalView &view, int id)
{
    CCmdUIState ui(id);
    view.RunUpdate(ui);
    return ui.checked != 0;
}
