// Another program changes, replaces or removes the open drawing's file: the
// program asks about it when its window is active, once per change, and a
// save over a changed file asks first. Its own saves ask nothing. Real files
// and the real file system watcher; the questions are answered through the
// message box seam.

#include "common/answers.h"
#include "common/blankview.h"
#include "common/docchecks.h"

#include "document/textfile.h"
#include "commands/commandids.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/singledoctemplate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <memory>

namespace {

// As editors that save atomically do: a new file renamed over the old one.
bool ReplaceByRename(const QString &path, const QByteArray &bytes)
{
    const QString temporary = path + QStringLiteral(".new");
    return WriteBytes(temporary, bytes) && std::rename(QFile::encodeName(temporary).constData(),
                                                      QFile::encodeName(path).constData()) == 0;
}

// Sets the file's modification time back to what it was, as `touch -r` and
// copies that keep times do.
bool PutTimeBack(const QString &path, const struct stat &before)
{
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

const QString kChanged = QStringLiteral("box.txt has been changed by another program. Reload it?");
const QString kChangedModified =
    QStringLiteral("box.txt has been changed by another program. Reload it and lose your changes?");
const QString kOverwrite =
    QStringLiteral("box.txt has been changed by another program since it was opened. Overwrite it?");

} // namespace

class tst_DiskChanges : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void reloadQuestion_data();
    void reloadQuestion();
    void knownByWhatItHolds_data();
    void knownByWhatItHolds();
    void replacedByRename();
    void removed();
    void ownSaveAsksNothing();
    void waitsForTheWindow();
    void watchStartsAfterFirstPaint();

private:
    COrvendalDoc *Doc() const { return static_cast<COrvendalDoc *>(m_template->Document()); }
    bool Open();

    FakeHost m_host;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<CSingleDocTemplate> m_template;
};

void tst_DiskChanges::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("box.txt"));
    QVERIFY(WriteBytes(m_path, "+--+\r\n|  |\r\n+--+\r\n"));
    m_template = std::make_unique<CSingleDocTemplate>(
        ids::IDR_MAINFRAME, [this] { return new COrvendalDoc(&m_host, QSize(6, 3)); }, [] { return new CFrameWnd; },
        [](CFrameWnd *frame, CDocument *) { return new BlankView(frame); });
    QVERIFY(Open());
}

void tst_DiskChanges::cleanup()
{
    m_template.reset();
    m_dir.reset();
}

bool tst_DiskChanges::Open()
{
    if (!m_template->OpenDocumentFile(m_path))
        return false;
    m_template->Frame()->activateWindow();
    return QTest::qWaitForWindowActive(m_template->Frame());
}

void tst_DiskChanges::reloadQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("question");

    QTest::newRow("unmodified, reload") << false << MsgAnswer::Yes << kChanged;
    QTest::newRow("unmodified, keep") << false << MsgAnswer::No << kChanged;
    QTest::newRow("modified, reload") << true << MsgAnswer::Yes << kChangedModified;
    QTest::newRow("modified, keep") << true << MsgAnswer::No << kChangedModified;
}

// Yes reloads what the other program wrote; No keeps the drawing, and then
// Save asks before it overwrites the other program's file.
void tst_DiskChanges::reloadQuestion()
{
    QFETCH(bool, modified);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, question);

    if (modified) {
        Draw(*Doc(), "*");
        Doc()->SetModifiedFlag(true);
    }
    const QString before = Picture(*Doc());
    CAnswers answers;
    answers.queue = {answer};
    const QByteArray theirs = "theirs\r\n";
    QVERIFY(WriteBytes(m_path, theirs));
    QTRY_COMPARE(answers.texts, QStringList{question});
    QTest::qWait(200);
    QCOMPARE(answers.texts, QStringList{question});

    if (answer == MsgAnswer::Yes) {
        QCOMPARE(Picture(*Doc()), QStringLiteral("theirs\n......\n......"));
        QVERIFY(!Doc()->IsModified());
        QVERIFY(!Doc()->CanUndo());
        return;
    }
    QCOMPARE(Picture(*Doc()), before);
    QCOMPARE(Doc()->IsModified(), modified);

    answers.texts.clear();
    answers.queue = {MsgAnswer::No};
    QVERIFY(!m_template->DoFileSave());
    QCOMPARE(answers.texts, QStringList{kOverwrite});
    QCOMPARE(ReadAll(m_path), theirs);

    answers.texts.clear();
    answers.queue = {MsgAnswer::Yes};
    QVERIFY(m_template->DoFileSave());
    QCOMPARE(answers.texts, QStringList{kOverwrite});
    QCOMPARE(ReadAll(m_path), textfile::GridFileText(Doc()->m_rows, Doc()->m_width, Doc()->m_height));
    // Saved over, the file is ours again: nothing more is asked.
    QTest::qWait(200);
    QCOMPARE(answers.texts, QStringList{kOverwrite});
}

void tst_DiskChanges::knownByWhatItHolds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("changed");
    // The same size as the drawing's file, written in place with its
    // modification time put back.
    QTest::newRow("other bytes, same size and time") << QByteArray("+--+\r\n|XX|\r\n+--+\r\n") << true;
    QTest::newRow("the same bytes written again") << QByteArray("+--+\r\n|  |\r\n+--+\r\n") << false;
}

// What the file holds decides, not its size and times: another program's
// bytes are asked about when seen and before a save over them; the same
// bytes written again are no change at all.
void tst_DiskChanges::knownByWhatItHolds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, changed);
    struct stat before{};
    QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &before), 0);
    Draw(*Doc(), "*");
    Doc()->SetModifiedFlag(true);

    CAnswers answers;
    QVERIFY(WriteBytes(m_path, bytes));
    QVERIFY(PutTimeBack(m_path, before));
    const QStringList reload = changed ? QStringList{kChangedModified} : QStringList{};
    if (changed)
        QTRY_COMPARE(answers.texts, reload);
    QTest::qWait(300);
    QCOMPARE(answers.texts, reload);

    answers.queue = {MsgAnswer::No};
    QCOMPARE(m_template->DoFileSave(), !changed);
    QCOMPARE(answers.texts, changed ? reload + QStringList{kOverwrite} : reload);
    QCOMPARE(ReadAll(m_path), changed ? bytes : textfile::GridFileText(Doc()->m_rows, Doc()->m_width, Doc()->m_height));
}

// The watch follows the name: after one replacing rename the next change is
// seen too.
void tst_DiskChanges::replacedByRename()
{
    CAnswers answers;
    answers.queue = {MsgAnswer::Yes, MsgAnswer::Yes};
    QVERIFY(ReplaceByRename(m_path, "first\r\n"));
    QTRY_COMPARE(answers.texts.size(), 1);
    QTRY_COMPARE(QByteArray(Doc()->m_rows[0], 6), QByteArray("first "));
    QVERIFY(ReplaceByRename(m_path, "second\r\n"));
    QTRY_COMPARE(answers.texts, (QStringList{kChanged, kChanged}));
    QCOMPARE(QByteArray(Doc()->m_rows[0], 6), QByteArray("second"));
}

// Said once; the drawing is then the only copy, so it counts as modified.
void tst_DiskChanges::removed()
{
    CAnswers answers;
    QVERIFY(QFile::remove(m_path));
    QTRY_COMPARE(answers.texts, QStringList{QStringLiteral("box.txt has been deleted or moved by another program.")});
    QVERIFY(Doc()->IsModified());
    QVERIFY(WriteBytes(m_dir->filePath(QStringLiteral("neighbour.txt")), "x"));
    QTest::qWait(300);
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(QByteArray(Doc()->m_rows[0], 6), QByteArray("+--+  "));
}

void tst_DiskChanges::ownSaveAsksNothing()
{
    CAnswers answers;
    Draw(*Doc(), "*");
    Doc()->SetModifiedFlag(true);
    QVERIFY(m_template->DoFileSave());
    Draw(*Doc(), "**");
    QVERIFY(m_template->DoFileSave());
    QTest::qWait(300);
    QCOMPARE(answers.texts, QStringList());
    QCOMPARE(ReadAll(m_path), QByteArray("**-+\r\n|  |\r\n+--+\r\n"));
}

// A start with a window watches the file once the window is painted; a change
// made before that is asked about then, and later ones as ever.
void tst_DiskChanges::watchStartsAfterFirstPaint()
{
    m_template = std::make_unique<CSingleDocTemplate>(
        ids::IDR_MAINFRAME, [this] { return new COrvendalDoc(&m_host, QSize(6, 3)); }, [] { return new CFrameWnd; },
        [](CFrameWnd *frame, CDocument *) { return new BlankView(frame); });
    m_template->WatchAfterFirstPaint();
    QVERIFY(m_template->OpenDocumentFile(m_path, false));
    CAnswers answers;
    answers.queue = {MsgAnswer::No, MsgAnswer::No};
    QVERIFY(WriteBytes(m_path, "one\r\n"));
    QTest::qWait(200);
    QCOMPARE(answers.texts, QStringList());
    QVERIFY(Open());
    QTRY_COMPARE(answers.texts, QStringList{kChanged});
    QVERIFY(WriteBytes(m_path, "two\r\n"));
    QTRY_COMPARE(answers.texts, (QStringList{kChanged, kChanged}));
}

// While another window is active nothing is asked; on activation, one
// question for however many changes came in between.
void tst_DiskChanges::waitsForTheWindow()
{
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    CAnswers answers;
    QVERIFY(WriteBytes(m_path, "one\r\n"));
    QTest::qWait(200);
    QVERIFY(WriteBytes(m_path, "two\r\n"));
    QTest::qWait(300);
    QCOMPARE(answers.texts, QStringList());

    answers.queue = {MsgAnswer::Yes};
    m_template->Frame()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_template->Frame()));
    QTRY_COMPARE(answers.texts, QStringList{kChanged});
    QCOMPARE(QByteArray(Doc()->m_rows[0], 6), QByteArray("two   "));
    QTest::qWait(200);
    QCOMPARE(answers.texts.size(), 1);
}

QTEST_MAIN(tst_DiskChanges)
#include "tst_diskchanges.moc"
