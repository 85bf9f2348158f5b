#pragma once

// Pieces the printing tests share: a small view that prints rows of text the
// way the drawing view does, and the print spooler's PDF queue read back as
// text.

#include "framework/cmdtarget.h"
#include "framework/ui/scrollview.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// Rows of text in the stock fixed-pitch font, one cell per character, drawn
// from (1, 1); on the screen it adds a frame, which must never reach paper.
class CTextGridView : public CScrollView
{
public:
    explicit CTextGridView(QStringList rows, QWidget *parent = nullptr)
        : CScrollView(parent), m_rows(std::move(rows))
    {
        HandleCommand(ids_new, [this] { ++m_newCount; });
    }

    static constexpr int ids_new = 57600; // ID_FILE_NEW

    static QFont Font(QPaintDevice *device)
    {
        return QFont(QFontDatabase::systemFont(QFontDatabase::FixedFont), device);
    }

    int Columns() const
    {
        int n = 0;
        for (const QString &r : m_rows)
            n = std::max(n, int(r.size()));
        return n;
    }

    CPrintCells GetPrintCells(QPaintDevice &device) const override
    {
        const QFontMetrics fm(Font(&device), &device);
        return CPrintCells{Columns(), int(m_rows.size()),
                           QSize(fm.averageCharWidth(), fm.height() + fm.leading()), QPoint(1, 1)};
    }

    // On paper only the cells of `region` are drawn, each row's part as one
    // run from its first cell.
    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override
    {
        painter.setFont(Font(painter.device()));
        const QFontMetrics fm(painter.font(), painter.device());
        const int w = fm.averageCharWidth();
        const int h = fm.height() + fm.leading();
        if (!printing)
            painter.drawRect(0, 0, Columns() * w + 1, int(m_rows.size()) * h + 1);
        const QRect area = region.boundingRect();
        const int c0 = printing ? (area.left() - 1) / w : 0;
        const int c1 = printing ? (area.right() - 1) / w : Columns() - 1;
        const int r0 = printing ? (area.top() - 1) / h : 0;
        const int r1 = printing ? std::min(int(m_rows.size()) - 1, (area.bottom() - 1) / h)
                                : int(m_rows.size()) - 1;
        for (int i = r0; i <= r1; ++i)
            painter.drawText(QPoint(1 + c0 * w, 1 + i * h + fm.ascent()), m_rows[i].mid(c0, c1 - c0 + 1));
    }

    QStringList m_rows;
    int m_newCount = 0;
};

// pdftotext's text of a PDF, one entry per page, each a list of lines with the
// page's common indent and the lines' trailing blanks removed. Text drawn one
// character a cell needs the cell's width in points (`pitch`) for its runs of
// blanks to come back exactly; without it the layout is guessed.
inline QList<QStringList> PdfPages(const QString &pdf, double pitch = 0)
{
    QProcess p;
    const QStringList mode = pitch > 0
        ? QStringList{QStringLiteral("-fixed"), QString::number(pitch)}
        : QStringList{QStringLiteral("-layout")};
    p.start(QStringLiteral("pdftotext"), mode + QStringList{pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QList<QStringList> result;
    for (const QString &page : pages) {
        QStringList lines;
        int indent = INT_MAX;
        for (QString line : page.split(QLatin1Char('\n'))) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            if (line.isEmpty())
                continue;
            indent = std::min(indent, int(line.size() - QString(line).remove(QRegularExpression("^ +")).size()));
            lines.append(line);
        }
        for (QString &line : lines)
            line = line.mid(indent);
        result.append(lines);
    }
    return result;
}

inline bool HaveTool(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// The spooler's PDF queue: jobs are numbered by the spooler, and the PDF driver
// writes each job to its output folder with "job_<number>" in the file name.
class CPdfQueue
{
public:
    // Why the queue cannot be used, or empty when it can.
    static QString Missing()
    {
        if (!HaveTool(QStringLiteral("lpstat")))
            return QStringLiteral("no lpstat");
        if (!QPrinterInfo::availablePrinterNames().contains(QStringLiteral("PDF")))
            return QStringLiteral("no PDF queue (scripts/start-services.sh sets it up)");
        if (QPrinterInfo::defaultPrinterName() != QLatin1String("PDF"))
            return QStringLiteral("PDF is not the default printer");
        if (!HaveTool(QStringLiteral("pdftotext")) || !HaveTool(QStringLiteral("pdfinfo")))
            return QStringLiteral("no poppler-utils");
        return {};
    }

    // A job title no other run uses, so runs sharing the queue (another
    // build's tests, say) never take each other's jobs. Letters and digits
    // only: the driver makes the file name from the title.
    static QString UniqueTitle(const QString &stem)
    {
        static int n = 0;
        return QStringLiteral("%1%2x%3").arg(stem).arg(QCoreApplication::applicationPid()).arg(++n);
    }

    static QSet<int> CompletedJobs()
    {
        QProcess p;
        p.start(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("completed"),
                                           QStringLiteral("-o"), QStringLiteral("PDF")});
        p.waitForFinished(10000);
        QSet<int> jobs;
        const QRegularExpression id(QStringLiteral("^PDF-(\\d+)\\s"),
                                    QRegularExpression::MultilineOption);
        auto it = id.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
        while (it.hasNext())
            jobs.insert(it.next().captured(1).toInt());
        return jobs;
    }

    // The PDF of the job titled `title` once the spooler has completed it
    // (the file appears before it is whole), waiting up to `ms`; empty when
    // none came.
    static QString WaitForJob(const QString &title, int ms = 20000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            int job = 0;
            const QString pdf = FileOfJob(title, &job);
            if (!pdf.isEmpty() && CompletedJobs().contains(job))
                return pdf;
            QTest::qWait(50);
        }
        return {};
    }

    // Whether no job titled `title` arrives within `ms`.
    static bool NoJobWithin(const QString &title, int ms)
    {
        QTest::qWait(ms);
        int job = 0;
        return FileOfJob(title, &job).isEmpty();
    }

    static int PageCount(const QString &pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished(10000);
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private:
    // The driver's "Out" folder; ${HOME} and ${USER} are those of the job's
    // owner as the system knows them, not this process's HOME.
    static QString OutFolder()
    {
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QByteArray &raw : conf.readAll().split('\n')) {
                const QString line = QString::fromUtf8(raw).trimmed();
                if (line.startsWith(QLatin1String("Out ")))
                    out = line.mid(4).trimmed();
            }
        }
        if (const passwd *pw = getpwuid(getuid())) {
            out.replace(QLatin1String("${HOME}"), QString::fromLocal8Bit(pw->pw_dir));
            out.replace(QLatin1String("${USER}"), QString::fromLocal8Bit(pw->pw_name));
        }
        return out;
    }

    static QString FileOfJob(const QString &title, int *job)
    {
        const QRegularExpression name(QStringLiteral("^%1.*job_(\\d+)\\.pdf$").arg(title));
        const QFileInfoList files = QDir(OutFolder()).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QFileInfo &f : files) {
            const auto m = name.match(f.fileName());
            if (m.hasMatch()) {
                *job = m.captured(1).toInt();
                return f.absoluteFilePath();
            }
        }
        return {};
    }
};
