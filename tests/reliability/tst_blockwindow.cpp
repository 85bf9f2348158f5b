// A block of a README opened through the document template, as the command
// line, File > Open and the recent list open it: the window's title, the
// recent list's entry, a save while another program changed the file around
// the block, and a reload after a change above it.

#include "common/answers.h"
#include "common/blankview.h"
#include "common/docchecks.h"

#include "document/blocksource.h"
#include "commands/commandids.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/singledoctemplate.h"

#include <QApplication>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QByteArray kReadme = "# Flow\r\n\r\n```text\r\n+--+\r\n|  |\r\n+--+\r\n```\r\nText.\r\n";

} // namespace

// Each test starts with the block already open from init, changes the file or the drawing, and
// then checks that title, recent name and contents agree on where the block now is.
class tst_BlockWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void titleAndRecentName();
    void saveKeepsAChangeAround();
    void reloadFollowsTheBlock();
    void unclosedFenceSaidInThePane();

private:
    // The cast holds because the factory given to the template in init makes no other document
    // type.
    COrvendalDoc *Doc() const { return static_cast<COrvendalDoc *>(m_template->Document()); }

    // Documents keep being made with a pointer to this host, so it has to outlive the template.
    FakeHost m_host;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QStringList m_recent;
    std::unique_ptr<CSingleDocTemplate> m_template;
};

void tst_BlockWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("README.md"));
    QVERIFY(WriteBytes(m_path, kReadme));
    m_template = std::make_unique<CSingleDocTemplate>(
        ids::IDR_MAINFRAME, [this] { return new COrvendalDoc(&m_host, QSize(6, 3)); }, [] { return new CFrameWnd; },
        [](CFrameWnd *frame, CDocument *) { return new BlankView(frame); });
    m_recent.clear();
    // Set before the open below, so that this first open is recorded too.
    m_template->addToRecentFiles = [this](const QString &name) { m_recent << name; };
    QVERIFY(m_template->OpenDocumentFile(m_path + QStringLiteral(":5")));
}

void tst_BlockWindow::cleanup()
{
    // The template goes first, so that the document and its window are gone before the folder is
    // deleted.
    m_template.reset();
    m_dir.reset();
}

void tst_BlockWindow::titleAndRecentName()
{
    QCOMPARE(m_template->Frame()->windowTitle(), QStringLiteral("README.md:4-6 - orvendal"));
    QCOMPARE(Doc()->GetPathName(), m_path);
    // Opened as :5 but remembered as :4, the block's first line.
    QCOMPARE(m_recent, QStringList{m_path + QStringLiteral(":4")});
    // The block is four columns wide on a grid of six, so each row ends in two blanks, shown as
    // dots.
    QCOMPARE(Picture(*Doc()), QStringLiteral("+--+..\n|..|..\n+--+.."));
    // Opening the same block again only brings the window forward.
    Draw(*Doc(), "+--+\n|X");
    Doc()->SetModifiedFlag(true);
    CAnswers answers;
    // Named by :4 this time, yet it is the same block: a reload would have dropped the unsaved
    // change and its modified flag.
    QVERIFY(m_template->OpenDocumentFile(m_path + QStringLiteral(":4")));
    QVERIFY(answers.texts.isEmpty());
    QVERIFY(Doc()->IsModified());
}

void tst_BlockWindow::saveKeepsAChangeAround()
{
    Draw(*Doc(), "+--+\n|ok|");
    Doc()->SetModifiedFlag(true);
    // One line added above moves the block from 4-6 to 5-7; one added below checks that the tail
    // is kept too.
    QVERIFY(WriteBytes(m_path, "Intro.\r\n" + kReadme + "More.\r\n"));
    CAnswers answers;
    QVERIFY(m_template->DoFileSave());
    QVERIFY(answers.texts.isEmpty());
    // Only the block's own row differs from what the other program wrote, and the save asked
    // nothing.
    QCOMPARE(ReadAll(m_path), "Intro.\r\n# Flow\r\n\r\n```text\r\n+--+\r\n|ok|\r\n+--+\r\n```\r\nText.\r\nMore.\r\n");
    QCOMPARE(m_template->Frame()->windowTitle(), QStringLiteral("README.md:5-7 - orvendal"));
    QCOMPARE(m_recent.last(), m_path + QStringLiteral(":5"));
}

void tst_BlockWindow::reloadFollowsTheBlock()
{
    // Two lines are added above, so the block moves from 4-6 to 6-8.
    QVERIFY(WriteBytes(m_path, "Intro.\r\n\r\n" + kReadme));
    CAnswers answers;
    answers.queue = {MsgAnswer::Yes};
    // Called directly, so the test need not wait for a file notification or for window activation.
    m_template->CheckDiskFile();
    QCOMPARE(answers.texts, QStringList{QStringLiteral("README.md has been changed by another program. Reload it?")});
    QCOMPARE(m_template->Frame()->windowTitle(), QStringLiteral("README.md:6-8 - orvendal"));
    QCOMPARE(Picture(*Doc()), QStringLiteral("+--+..\n|..|..\n+--+.."));
}

void tst_BlockWindow::unclosedFenceSaidInThePane()
{
    QVERIFY(WriteBytes(m_path, "~~~\n-->\n"));
    CAnswers answers;
    QVERIFY(m_template->OpenDocumentFile(m_path + QStringLiteral(":2")));
    QVERIFY(answers.texts.isEmpty());
    // The notice goes to the status bar, not to a message box, so opening is not interrupted.
    QCOMPARE(m_template->Frame()->statusBar()->currentMessage(),
             QStringLiteral("The code block at README.md:2 is never closed: it runs to the end of the file."));
}

QTEST_MAIN(tst_BlockWindow)
#include "tst_blockwindow.moc"
