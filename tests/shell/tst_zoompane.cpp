#include "commands/commandids.h"
#include "framework/settingsstore.h"
#include "shell/main_frame/commandbuilder.h"
#include "shell/main_frame/mainfrm.h"
#include "view/cells/zoom.h"
#include "view/orvendalview.h"

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

using namespace ids;

// The status bar's zoom pane: the zoom in percent whichever way it changes,
// a width that holds every zoom from the start, and a double click that
// brings the normal size back.
class tst_ZoomPane : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void followsTheZoom();
    void doubleClickResets();

private:
    void Wheel(int notches);

    std::unique_ptr<CMainFrame> m_frame;
    COrvendalView *m_view = nullptr;
    QLabel *m_pane = nullptr;
};

void tst_ZoomPane::init()
{
    CSettingsStore::RemoveAll();
    m_frame = std::make_unique<CMainFrame>();
    QVERIFY(m_frame->OnCreate());
    m_pane = m_frame->statusBar()->findChild<QLabel *>(main_frame::CCommandBuilder::PaneName(ID_INDICATOR_ZOOM));
    QVERIFY(m_pane);
    m_view = new COrvendalView(m_frame.get());
    m_frame->SetActiveView(m_view);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void tst_ZoomPane::Wheel(int notches)
{
    QWidget *target = m_view->viewport();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

void tst_ZoomPane::followsTheZoom()
{
    QTRY_COMPARE(m_pane->text(), QStringLiteral("100%"));
    const int width = m_pane->width();
    const QFontMetrics metrics(m_frame->statusBar()->font());
    for (const QString &text : CZoom::PaneTexts())
        QVERIFY2(metrics.horizontalAdvance(text) <= m_pane->contentsRect().width() - m_pane->indent(),
                 qPrintable(text));

    m_frame->RouteCommand(ID_VIEW_ZOOM_IN);
    QTRY_COMPARE(m_pane->text(), QStringLiteral("125%"));
    // The wheel zooms without a command; the pane is told at once.
    Wheel(20);
    QCOMPARE(m_pane->text(), QStringLiteral("400%"));
    Wheel(-20);
    QCOMPARE(m_pane->text(), QStringLiteral("50%"));
    QCOMPARE(m_pane->width(), width);
}

void tst_ZoomPane::doubleClickResets()
{
    m_frame->RouteCommand(ID_VIEW_ZOOM_IN);
    m_frame->RouteCommand(ID_VIEW_ZOOM_IN);
    QTRY_COMPARE(m_pane->text(), QStringLiteral("150%"));
    // A single click changes nothing; the right button's double click neither.
    QTest::mouseClick(m_pane, Qt::LeftButton);
    QTest::mouseDClick(m_pane, Qt::RightButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_pane->text(), QStringLiteral("150%"));
    QTest::mouseDClick(m_pane, Qt::LeftButton);
    QTRY_COMPARE(m_pane->text(), QStringLiteral("100%"));
}

QTEST_MAIN(tst_ZoomPane)
#include "tst_zoompane.moc"
