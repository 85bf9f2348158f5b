// The print preview shown inside the frame: its bar, its pages side by side
// remembered, and a preview with no printer to preview for.

#include "printjobfixture.h"

#include "framework/ui/framewnd.h"
#include "framework/ui/printlayout.h"
#include "framework/ui/printpreview.h"

#include <QAction>
#include <QMenuBar>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// Drives the print preview through a real frame window, from opening it over a view to leaving it
// again. PrintToFile or direct changes to the shared application printer decide first what a job
// could start on, then CPrintPreview::Show puts the preview in the frame's central stack. The
// number of pages side by side lives in the application object and outlasts one preview, so tests
// that depend on it reset it before the first Show. Keys go to the frame, while paging and closing
// are checked on the preview and the stack.
class tst_PrintPreview : public CPrintTest
{
    Q_OBJECT

private slots:
    void previewInFrame();
    void previewRemembersTwoPages();
    void previewWithoutPrinter();
};

void tst_PrintPreview::previewInFrame()
{
    PrintToFile(m_tmp.filePath(QStringLiteral("preview.pdf")));
    // The stored count is set to 0 so that a value left by another test can't leak in; the last
    // check below expects it to be 0 still, since opening and closing without a toggle must store
    // nothing.
    m_app->SetPreviewPages(0);
    CFrameWnd frame;
    auto *view = new CTextGridView(PatternRows(20, 200));
    frame.SetActiveView(view);
    QAction *newAction = frame.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&New"));
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    frame.BindAction(CTextGridView::ids_new, newAction);
    QToolBar *toolbar = frame.addToolBar(QStringLiteral("main"));
    toolbar->addAction(newAction);
    frame.statusBar()->show();
    frame.show();
    frame.activateWindow();
    // Qt fires shortcuts only in the active window, so without this wait the key presses below
    // could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&frame));

    // Proves that the shortcut works before the preview opens; otherwise an unchanged count later
    // would say nothing about blocking.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(view->m_newCount, 1);

    CPrintPreview *preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    QCOMPARE(frame.CentralStack()->currentWidget(), preview);
    QVERIFY(!frame.menuBar()->isVisible());
    QVERIFY(!toolbar->isVisible());
    QVERIFY(frame.statusBar()->isVisible());
    // Polled because the pages may not be laid out when Show returns. At least three are needed,
    // as the paging below goes 1, 2, 3 and back to 2.
    QTRY_VERIFY(preview->PageCount() > 2);
    QCOMPARE(preview->CurrentPage(), 1);

    QTest::keyClick(&frame, Qt::Key_PageDown);
    QCOMPARE(preview->CurrentPage(), 2);
    QTest::keyClick(&frame, Qt::Key_PageDown);
    QCOMPARE(preview->CurrentPage(), 3);
    QTest::keyClick(&frame, Qt::Key_PageUp);
    QCOMPARE(preview->CurrentPage(), 2);

    // The main keys do nothing while the preview is up.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(view->m_newCount, 1);
    // Goes past the keyboard: the command itself must be refused too, not just its shortcut.
    QVERIFY(!frame.RouteCommand(CTextGridView::ids_new));

    // The bar's prompts go to the message pane.
    const QList<QAction *> buttons = preview->Bar()->actions();
    // Each button keeps its prompt in the action's data, so the close button is found by that
    // text.
    auto close = std::find_if(buttons.begin(), buttons.end(), [](QAction *a) {
        return a->data().toString() == QLatin1String("Close print preview mode");
    });
    QVERIFY(close != buttons.end());
    (*close)->hover();
    QCOMPARE(frame.statusBar()->currentMessage(), QStringLiteral("Close print preview mode"));

    QTest::keyClick(&frame, Qt::Key_Escape);
    QVERIFY(!CPrintPreview::Current(frame));
    QCOMPARE(frame.CentralStack()->currentWidget(), view);
    QVERIFY(frame.menuBar()->isVisible());
    QVERIFY(toolbar->isVisible());
    // The count goes from 1 to exactly 2, so the press made during the preview was dropped, not
    // held back until it closed.
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(view->m_newCount, 2);
    QCOMPARE(m_app->PreviewPages(), 0);
}

void tst_PrintPreview::previewRemembersTwoPages()
{
    PrintToFile(m_tmp.filePath(QStringLiteral("preview2.pdf")));
    m_app->SetPreviewPages(0);
    CFrameWnd frame;
    auto *view = new CTextGridView(PatternRows(20, 200));
    frame.SetActiveView(view);
    frame.show();

    CPrintPreview *preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    // A stored 0 shows one page.
    QCOMPARE(preview->PagesShown(), 1);
    preview->TogglePages();
    // The toggle stores the new count at once, before the preview closes.
    QCOMPARE(m_app->PreviewPages(), 2);
    QCOMPARE(preview->PreviewWidget()->viewMode(), QPrintPreviewWidget::FacingPagesView);
    preview->ClosePreview();

    preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    QCOMPARE(preview->PagesShown(), 2);
    preview->TogglePages();
    // Going back to one page stores 1, not the 0 the test began with.
    QCOMPARE(m_app->PreviewPages(), 1);
    preview->ClosePreview();
}

void tst_PrintPreview::previewWithoutPrinter()
{
    // No output file and no printer: nothing a job could start on.
    QPrinter &printer = CPrintJob::AppPrinter();
    printer.setOutputFileName(QString());
    // Must follow the file name, because setOutputFileName can itself switch the output format.
    printer.setOutputFormat(QPrinter::PdfFormat);
    QVERIFY(!CPrintJob::CanStart(printer));
    CFrameWnd frame;
    auto *view = new CTextGridView(PatternRows(5, 5));
    frame.SetActiveView(view);
    frame.show();
    // Listens before Show, so that a message raised while opening would be caught as well.
    MessageLog log;
    CPrintPreview *preview = CPrintPreview::Show(*view);
    QVERIFY(preview);
    QCOMPARE(log.texts, QStringList());
    QCOMPARE(frame.CentralStack()->currentWidget(), preview);
    // With no printer to supply a paper size, the layout takes the locale's.
    QCOMPARE(preview->LayoutPrinter().pageLayout().pageSize().id(),
             CPrintJob::LocalePaperSize(QLocale()).id());
    QTRY_COMPARE(preview->PageCount(), 1);

    // Print says why, shows no dialog and leaves the preview up.
    bool asked = false;
    // The assignment both records that a dialog was asked for and answers it with true.
    DialogAnswer answer([&asked](QPrinter &, PrintDialogKind, QWidget *) { return asked = true; });
    preview->PrintFromPreview();
    QVERIFY(!asked);
    QCOMPARE(log.texts.size(), 1);
    const QStringList lines = log.texts.first().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.first(), QStringLiteral("Could not start print job."));
    // The reason's wording is left open; only its presence is checked.
    QVERIFY(!lines.last().isEmpty());
    QCOMPARE(CPrintPreview::Current(frame), preview);
    QVERIFY(frame.InPreviewMode());
    preview->ClosePreview();
    QVERIFY(!frame.InPreviewMode());
}

QTEST_MAIN(tst_PrintPreview)
#include "tst_printpreview.moc"
