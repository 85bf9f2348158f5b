// File > Export as the view draws it: the PNG holds the view's own pixels at
// 1x and 2x, the SVG parses back, and the command writes the chosen format
// without touching the document's name or modified flag.

#include "document/orvendaldoc.h"
#include "commands/commandids.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "view/export/drawingexporter.h"
#include "view/export/exportdialog.h"
#include "view/orvendalview.h"
#include "view/paint/cellimage.h"

#include <QApplication>
#include <QBuffer>
#include <QImageWriter>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace drawingexport;

namespace {

// A drawing away from the grid's edges, so the margin around its extent
// is blank cells in the view as well.
const char *const kDrawing[] = {
    "            ",
    "  +----+    ",
    "  | Ab |--> ",
    "  +----+  * ",
    "            ",
    "            ",
};

struct CFixture
{
    CFixture()
    {
        doc = std::make_unique<COrvendalDoc>(nullptr, QSize(12, 6));
        view = std::make_unique<COrvendalView>();
        doc->AddView(view.get());
        doc->RunNewHook();
        view->OnInitialUpdate();
        for (int r = 0; r < 6; ++r)
            std::copy_n(kDrawing[r], 12, doc->m_rows[r]);
        view->resize(400, 300);
        view->show();
    }
    // The view's viewport as painted on a screen of `scale` pixels a pixel.
    QImage Screen(int scale) const
    {
        QImage image(view->viewport()->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::gray);
        view->viewport()->render(&image);
        image.setDevicePixelRatio(1);
        return image;
    }
    std::unique_ptr<COrvendalDoc> doc;
    std::unique_ptr<COrvendalView> view;
};

bool HasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

struct MessageLog
{
    MessageLog()
    {
        old = SetMessagePresenter([this](const MsgRequest &r) {
            texts << r.text;
            return answer;
        });
    }
    ~MessageLog() { SetMessagePresenter(std::move(old)); }
    QStringList texts;
    MsgAnswer answer = MsgAnswer::Ok;
    MsgPresenter old;
};

} // namespace

class tst_ExportImage : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void pngIsTheViewsPixels_data();
    void pngIsTheViewsPixels();
    void pngBytesAsGreyConversionWrites_data();
    void pngBytesAsGreyConversionWrites();
    void svgParsesBack();
    void formatOfChoice_data();
    void formatOfChoice();
    void exportCommand();
};

void tst_ExportImage::pngIsTheViewsPixels_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void tst_ExportImage::pngIsTheViewsPixels()
{
    QFETCH(int, scale);
    CFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
    const QImage screen = f.Screen(scale);
    const QSize cell(f.view->m_charWidth, f.view->m_lineHeight);

    // The dots, the insertion mark and a band of no width never reach the file.
    f.view->m_grid = 1;
    f.doc->m_selX1 = f.doc->m_selX2 = 0;
    f.doc->m_selY1 = 0;
    f.doc->m_selY2 = 5;
    const QRect extent = ExportRect(*f.doc);
    QCOMPARE(extent, QRect(2, 1, 9, 3));
    CExportLook look = f.view->ExportLook();
    QCOMPARE(look.cell, cell);
    look.scale = scale;
    const QByteArray png = ExportBytes(BlockRows(f.doc->m_rows, extent), Format::Png, look);
    const QImage image = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(11 * cell.width(), 5 * cell.height()) * scale);
    QVERIFY(HasInk(image));

    // The margin cell left of and above the extent starts at (1 + (c - 1) * w, ...).
    const QPoint corner((1 + (extent.left() - 1) * cell.width()) * scale,
                        (1 + (extent.top() - 1) * cell.height()) * scale);
    QCOMPARE(image, screen.copy(QRect(corner, image.size())));
}

// What the encoder was handed before the grey image was made by hand: the
// image converted by Qt to one grey channel, or the image itself when it is
// not all grey.
QByteArray ConvertedPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image.allGray() ? image.convertToFormat(QImage::Format_Grayscale8) : image);
    return bytes;
}

void tst_ExportImage::pngBytesAsGreyConversionWrites_data()
{
    QTest::addColumn<QList<QByteArray>>("block");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRgb>("tint"); // a pixel painted over the image; white leaves it grey
    QList<QByteArray> box;
    for (const char *row : kDrawing)
        box.append(QByteArray(row));
    QList<QByteArray> every;
    for (int first = 1; first < 256; first += 32) {
        QByteArray row;
        for (int c = first; c < first + 32 && c < 256; ++c)
            row.append(char(c));
        every.append(row);
    }
    const QRgb white = qRgb(255, 255, 255);
    QTest::newRow("box 1x") << box << 1 << white;
    QTest::newRow("box 2x") << box << 2 << white;
    QTest::newRow("box 3x") << box << 3 << white;
    QTest::newRow("every byte 1x") << every << 1 << white;
    QTest::newRow("every byte 2x") << every << 2 << white;
    QTest::newRow("one blank cell") << QList<QByteArray>{" "} << 1 << white;
    QTest::newRow("a coloured pixel keeps colour") << box << 1 << qRgb(200, 10, 10);
    QTest::newRow("red and green off by one") << box << 1 << qRgb(128, 127, 128);
}

void tst_ExportImage::pngBytesAsGreyConversionWrites()
{
    QFETCH(QList<QByteArray>, block);
    QFETCH(int, scale);
    QFETCH(QRgb, tint);
    CExportLook look = ScreenLook();
    look.scale = scale;
    QImage image = cellimage::RenderCells(block, look.font, look.cell, scale);
    QByteArray png;
    if (tint == qRgb(255, 255, 255)) {
        // The export's own path, which makes its grey pixels without the image.
        png = ExportBytes(block, Format::Png, look);
    } else {
        image.setPixel(image.width() - 1, image.height() - 1, tint);
        png = cellimage::PngBytes(image);
    }
    QVERIFY(!png.isEmpty());
    QCOMPARE(png, ConvertedPng(image));
    QCOMPARE(QImage::fromData(png, "PNG").isGrayscale(), tint == qRgb(255, 255, 255));
}

void tst_ExportImage::svgParsesBack()
{
    CFixture f;
    const QList<QByteArray> block = BlockRows(f.doc->m_rows, ExportRect(*f.doc));
    for (Format format : {Format::Svg, Format::SvgLines}) {
        const QByteArray svg = ExportBytes(block, format, f.view->ExportLook());
        QSvgRenderer renderer(svg);
        QVERIFY2(renderer.isValid(), svg.constData());
        const QSize cell(f.view->m_charWidth, f.view->m_lineHeight);
        QCOMPARE(renderer.defaultSize(), QSize(11 * cell.width(), 5 * cell.height()));
        QImage image(renderer.defaultSize(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter p(&image);
        renderer.render(&p);
        p.end();
        // White ground with black ink, and the margin untouched.
        QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
        QVERIFY(image.copy(QRect(QPoint(cell.width(), cell.height()), cell * 3)).allGray());
        QVERIFY(HasInk(image));
    }
}

void tst_ExportImage::formatOfChoice_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<Format>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<Format>("format");
    QTest::newRow("no extension takes the filter's") << "/t/box" << Format::Html << "/t/box.html" << Format::Html;
    QTest::newRow("the name's extension wins") << "/t/box.PNG" << Format::Text << "/t/box.PNG" << Format::Png;
    QTest::newRow("line art keeps .svg") << "/t/box.svg" << Format::SvgLines << "/t/box.svg" << Format::SvgLines;
    QTest::newRow(".svg under another filter") << "/t/box.svg" << Format::Png << "/t/box.svg" << Format::Svg;
    QTest::newRow("an unknown extension gets one") << "/t/box.v1" << Format::Svg << "/t/box.v1.svg" << Format::Svg;
}

void tst_ExportImage::formatOfChoice()
{
    QFETCH(QString, path);
    QFETCH(Format, filter);
    QFETCH(QString, written);
    QFETCH(Format, format);
    const CExportChoice resolved = ResolveChoice(CExportChoice{path, filter});
    QCOMPARE(resolved.path, written);
    QCOMPARE(resolved.filter, format);
}

void tst_ExportImage::exportCommand()
{
    QTemporaryDir dir;
    CFixture f;
    const QString drawing = dir.filePath(QStringLiteral("box.txt"));
    f.doc->SetPathName(drawing);
    f.doc->SetModifiedFlag(true);
    CExportChoice asked;
    CExportChoice answer{dir.filePath(QStringLiteral("out")), Format::Text};
    const ExportDialogPresenter old = SetExportDialogPresenter([&](const CExportChoice &initial) {
        asked = initial;
        return std::optional<CExportChoice>(answer);
    });
    MessageLog log;

    QVERIFY(f.view->RunCommand(ids::ID_FILE_EXPORT));
    QCOMPARE(asked.path, dir.filePath(QStringLiteral("box.png")));
    QFile out(dir.filePath(QStringLiteral("out.txt")));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("+----+\n| Ab |-->\n+----+  *\n"));
    out.close();
    QCOMPARE(f.doc->GetPathName(), drawing);
    QCOMPARE(f.doc->GetTitle(), QStringLiteral("box.txt"));
    QVERIFY(f.doc->IsModified());
    QCOMPARE(log.texts, QStringList());

    // The next export starts from the format chosen; replacing asks first.
    log.answer = MsgAnswer::No;
    answer.filter = Format::Html;
    answer.path = dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(f.view->RunCommand(ids::ID_FILE_EXPORT));
    QCOMPARE(asked.filter, Format::Text);
    QCOMPARE(log.texts, QStringList{QStringLiteral("out.txt already exists.\nDo you want to replace it?")});
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll().left(6), QByteArray("+----+"));
    out.close();

    // A folder that is not there: the save's message, and no file.
    log.texts.clear();
    answer.path = dir.filePath(QStringLiteral("missing/out.html"));
    QVERIFY(f.view->RunCommand(ids::ID_FILE_EXPORT));
    QCOMPARE(log.texts, QStringList{QStringLiteral("File error")});
    QVERIFY(!QFile::exists(answer.path));
    SetExportDialogPresenter(old);
}

QTEST_MAIN(tst_ExportImage)
#include "tst_exportimage.moc"
