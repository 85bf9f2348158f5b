// What the drawing view puts on paper: the pages that hold the drawing's used
// extent and no page of blanks only, and the preview stepping through the
// same pages and saying which one it shows.

#include "printfixture.h"

#include "document/orvendaldoc.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/printjob.h"
#include "framework/ui/printpreview.h"
#include "framework/ui/winapp.h"
#include "view/orvendalview.h"

#include <QLabel>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

// Checks which pages a drawing takes up, in the computed page list, in a printed PDF and in the
// preview. CFixture joins a 256 x 256 document, its view and a frame and points the application's
// printer at a PDF file; a test then writes marks into the document and asks CPrintJob or
// CPrintPreview for the pages. That printer is shared by the tests, so the fixture built last
// decides where output goes. The declaration here lets a list of points be a test data column.
Q_DECLARE_METATYPE(QList<QPoint>)

namespace {

class CTestApp : public CWinApp
{
public:
    bool InitInstance() override { return true; }
};

// A 256 x 256 drawing in a frame, printing to a PDF file.
struct CFixture
{
    explicit CFixture(const QString &pdf)
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(256, 256));
        view = new COrvendalView;
        frame.SetActiveView(view);
        doc->AddView(view);
        doc->RunNewHook();
        view->OnInitialUpdate();
        QPrinter &printer = CPrintJob::AppPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    }
    // Puts the text straight into the document's rows and cuts it at column 256: Write(255, 0,
    // "ab") stores only the a. The row is not checked, so it must be within 0 to 255.
    void Write(int column, int row, const char *text)
    {
        for (int c = column; *text && c < 256; ++c)
            doc->m_rows[row][c] = *text++;
    }
    // Members are destroyed in reverse order, so the document goes before the frame.
    CFrameWnd frame;
    std::unique_ptr<COrvendalDoc> doc;
    COrvendalView *view = nullptr;
};

} // namespace

class tst_PrintExtent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_app = new CTestApp; }
    void cleanupTestCase() { delete m_app; }
    // Runs before each test and each data row, so settings stored by one cannot change the next.
    void init() { CSettingsStore::RemoveAll(); }

    void pagesHoldTheDrawing_data();
    void pagesHoldTheDrawing();
    void smallDrawingPrintsOnePage();
    void previewShowsWhichPage();

private:
    CTestApp *m_app = nullptr;
    QTemporaryDir m_tmp;
};

void tst_PrintExtent::pagesHoldTheDrawing_data()
{
    QTest::addColumn<QList<QPoint>>("marks");
    QTest::addColumn<int>("pages");
    QTest::newRow("blank: one page") << QList<QPoint>{} << 1;
    QTest::newRow("a small drawing: one page") << QList<QPoint>{{3, 2}, {20, 10}} << 1;
    // Only the pages of the two corners: the blank ones between are left out.
    QTest::newRow("two far corners") << QList<QPoint>{{0, 0}, {255, 255}} << 2;
}

void tst_PrintExtent::pagesHoldTheDrawing()
{
    QFETCH(QList<QPoint>, marks);
    QFETCH(int, pages);
    CFixture f(m_tmp.filePath(QStringLiteral("layout.pdf")));
    // Each mark is one cell, so the used extent runs exactly from the outermost marks.
    for (const QPoint &p : marks)
        f.Write(p.x(), p.y(), "*");
    const QList<CPrintPage> layout = CPrintJob::Pages(*f.view, CPrintJob::AppPrinter());
    QCOMPARE(layout.size(), pages);
    for (const QPoint &p : marks) {
        // A page covers a half-open range: with firstColumn 0 and 80 columns it holds 0 to 79, and
        // column 80 belongs to the next.
        const bool onAPage = std::any_of(layout.begin(), layout.end(), [&](const CPrintPage &page) {
            return p.x() >= page.firstColumn && p.x() < page.firstColumn + page.columns
                   && p.y() >= page.firstRow && p.y() < page.firstRow + page.rows;
        });
        QVERIFY(onAPage);
    }
}

void tst_PrintExtent::smallDrawingPrintsOnePage()
{
    if (!HaveTool(QStringLiteral("pdftotext")))
        QSKIP("no pdftotext (poppler-utils)");
    const QString pdf = m_tmp.filePath(QStringLiteral("small.pdf"));
    CFixture f(pdf);
    f.Write(2, 1, "+----+");
    f.Write(2, 2, "| Hi |");
    f.Write(2, 3, "+----+");
    QVERIFY(CPrintJob::Print(*f.view, PrintStart::Direct));
    QCOMPARE(CPdfQueue::PageCount(pdf), 1);
    const QList<QStringList> pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    // The drawing starts in column 2, but PdfPages removes the indent common to all lines, so the
    // expected rows start at 0.
    QCOMPARE(pages[0], (QStringList{"+----+", "| Hi |", "+----+"}));
}

void tst_PrintExtent::previewShowsWhichPage()
{
    CFixture f(m_tmp.filePath(QStringLiteral("preview.pdf")));
    // Stored value 0 makes the preview open with a single page, which the first label relies on.
    m_app->SetPreviewPages(0);
    f.Write(0, 0, "top");
    f.Write(0, 128, "middle");
    f.Write(0, 255, "bottom");
    f.frame.show();
    CPrintPreview *preview = CPrintPreview::Show(*f.view);
    QVERIFY(preview);
    // The preview counts its pages some time after it is shown, hence the retrying comparison.
    QTRY_COMPARE(preview->PageCount(), int(CPrintJob::Pages(*f.view, CPrintJob::AppPrinter()).size()));
    auto *label = preview->Bar()->findChild<QLabel *>(QStringLiteral("printPreviewPage"));
    QVERIFY(label);
    const int count = preview->PageCount();
    // The three words lie far enough apart to fall on three pages; the steps below need exactly
    // that many.
    QCOMPARE(count, 3);
    QCOMPARE(label->text(), QStringLiteral("Page 1 of %1").arg(count));
    preview->NextPage();
    QCOMPARE(label->text(), QStringLiteral("Page 2 of %1").arg(count));
    preview->TogglePages();
    // Switching to two pages keeps page 2 as the first one shown.
    QCOMPARE(label->text(), QStringLiteral("Pages 2-3 of %1").arg(count));
    preview->ClosePreview();
}

QTEST_MAIN(tst_PrintExtent)
#include "tst_printextent.moc"
