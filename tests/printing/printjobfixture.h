#pragma once

// What the print job, the preview and the layout tests share besides the
// text view: rows that show a misplaced cell, the message boxes and print
// dialogs answered here, the run's printer on a PDF file or on the spooler,
// and a printed page checked for the screen's decorations.

#include "printfixture.h"

#include "framework/message.h"
#include "framework/ui/printjob.h"
#include "framework/ui/winapp.h"

#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// Rows whose every cell can be told from its neighbours, so a page cut in the
// wrong place, a lost row or a repeated one shows in the text.
inline QStringList PatternRows(int columns, int rows)
{
    static const QString chars = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
    QStringList result;
    for (int r = 0; r < rows; ++r) {
        QString row;
        for (int c = 0; c < columns; ++c)
            row += chars[(c + r * 7) % chars.size()];
        result.append(row);
    }
    return result;
}

struct MessageLog
{
    MessageLog()
    {
        old = SetMessagePresenter([this](const MsgRequest &r) {
            texts.append(r.text);
            return MsgAnswer::Ok;
        });
    }
    ~MessageLog() { SetMessagePresenter(std::move(old)); }
    QStringList texts;
    MsgPresenter old;
};

struct DialogAnswer
{
    explicit DialogAnswer(CPrintJob::DialogPresenter p)
    {
        old = CPrintJob::SetDialogPresenter(std::move(p));
    }
    ~DialogAnswer() { CPrintJob::SetDialogPresenter(std::move(old)); }
    CPrintJob::DialogPresenter old;
};

class CTestApp : public CWinApp
{
public:
    bool InitInstance() override { return true; }
};

// What the print tests of one process start from: the application, whose
// printer and preview setting the print job uses, and a folder for the
// files they print.
class CPrintTest : public QObject
{
    Q_OBJECT

protected:
    CTestApp *m_app = nullptr;
    QTemporaryDir m_tmp;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_app = new CTestApp;
    }
};

// The run's printer writing to a PDF file, as the preview and the file tests
// need no spooler.
inline void PrintToFile(const QString &path)
{
    QPrinter &printer = CPrintJob::AppPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

inline void PrintToDefaultPrinter()
{
    QPrinter &printer = CPrintJob::AppPrinter();
    printer.setOutputFileName(QString());
    CPrintJob::SelectPrinter(printer, QPrinterInfo::defaultPrinterName());
}

// What of the screen's decorations a printed page shows: coloured pixels (the
// blue grid dots, the red insertion mark) or a frame, whose edges would be
// solid lines bounding everything drawn. Empty when none.
inline QString Decorations(const QString &pdf, const QString &folder)
{
    const QString stem = folder + QStringLiteral("/page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                         QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                         pdf, stem});
    p.waitForFinished(60000);
    const QImage image = QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("page not rendered");
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 8)
                return QStringLiteral("coloured pixel at %1, %2").arg(x).arg(y);
            // A one-pixel line of the printer is a faint grey at this scale.
            if (std::min({r, g, b}) < 250)
                ink |= QRect(x, y, 1, 1);
        }
    }
    if (ink.isEmpty())
        return QStringLiteral("blank page");
    auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 250; };
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = ink.left(); x <= ink.right(); ++x) {
        top += dark(x, ink.top());
        bottom += dark(x, ink.bottom());
    }
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        left += dark(ink.left(), y);
        right += dark(ink.right(), y);
    }
    const int across = ink.width() * 6 / 10;
    const int down = ink.height() * 6 / 10;
    if (top > across || bottom > across || left > down || right > down)
        return QStringLiteral("a frame around the rows");
    return {};
}
