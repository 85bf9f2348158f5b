/*
 * Drives the document's dialogs, file chooser and clipboard through real Qt widgets, and checks
 * both how they look and what they hand back to the document. The modal dialogs are caught by a
 * presenter that fills them and presses OK in code, so nobody has to answer them; the Qt file
 * chooser is steered by a timer instead. The clipboard tests use the application's own clipboard,
 * so they set or clear its content before judging it. Stored settings are wiped before each test,
 * because a document takes its start size from them.
 */
#include "common/docfixture.h"

#include "document/ui/dochostui.h"
#include "document/ui/docsizedlg.h"
#include "document/ui/textdlg.h"
#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/ui/dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace ids;

namespace {

// Runs every modal CDialog through `fill` instead of showing it: the dialog
// is prepared, filled, and OK is pressed as a person would; the answer is
// what the dialog ended with.
struct ModalDriver
{
    std::function<void(CDialog &)> fill;
    ModalPresenter previous;
    QString focusAfterOk;
    QString selectedAfterOk;

    // The presenter keeps this driver's address, so the driver must stay in place and outlive the
    // modal runs it serves. Assign fill before a dialog opens: calling an empty std::function
    // throws.
    ModalDriver()
    {
        previous = SetModalPresenter([this](CDialog &dlg) {
            PrepareDialog(dlg);
            fill(dlg);
            dlg.findChild<QPushButton *>("IDOK")->click();
            // Focus and selection are read while the dialog still exists; once the presenter has
            // returned, the caller may destroy it.
            focusAfterOk = dlg.focusWidget() ? dlg.focusWidget()->objectName() : QString();
            const auto *edit = qobject_cast<QLineEdit *>(dlg.focusWidget());
            selectedAfterOk = edit ? edit->selectedText() : QString();
            // A refused OK leaves the dialog without an IDOK result, and that is reported as
            // IDCANCEL. The caller gets one attempt per run.
            return dlg.result() == CDialog::IDOK ? int(CDialog::IDOK) : int(CDialog::IDCANCEL);
        });
    }
    // Putting the earlier presenter back keeps later dialogs from calling into a destroyed driver.
    ~ModalDriver() { SetModalPresenter(std::move(previous)); }
};

QLineEdit *Edit(CDialog &dlg, const char *name)
{
    return dlg.findChild<QLineEdit *>(QLatin1String(name));
}

QStringList Labels(const QWidget &w)
{
    QStringList texts;
    for (const QLabel *l : w.findChildren<QLabel *>())
        texts << l->text();
    return texts;
}

} // namespace

class tst_DocUi : public QObject
{
    Q_OBJECT

private slots:
    void init() { CSettingsStore::RemoveAll(); }

    void sizeDialogLooks();
    void sizeDialogChecks_data();
    void sizeDialogChecks();
    void textDialog();
    void libraryChooser_data();
    void libraryChooser();
    void clipboardBytes();
    void pasteFollowsClipboard();
};

void tst_DocUi::sizeDialogLooks()
{
    CDocSizeDlg dlg;
    // The members are set before PrepareDialog, and the fields are then expected to show them as
    // 80 and 24.
    dlg.m_width = 80;
    dlg.m_height = 24;
    PrepareDialog(dlg);
    QCOMPARE(dlg.windowTitle(), QString("Enter Document Size"));
    QCOMPARE(Labels(dlg), (QStringList{"&Width:", "&Height:"}));
    QCOMPARE(Edit(dlg, "IDC_WIDTH")->text(), QString("80"));
    QCOMPARE(Edit(dlg, "IDC_HEIGHT")->text(), QString("24"));
    QVERIFY(dlg.findChild<QPushButton *>("IDOK")->isDefault());
    QCOMPARE(dlg.findChild<QPushButton *>("IDCANCEL")->text(), QString("Cancel"));
    QCOMPARE(dlg.focusWidget(), Edit(dlg, "IDC_WIDTH"));
}

void tst_DocUi::sizeDialogChecks_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QSize>("size");

    const QString range = "Please enter an integer between 2 and 256.";
    const QString integer = "Please enter an integer.";
    QTest::newRow("256 x 2") << "256" << "2" << QString() << QString() << QSize(256, 2);
    // Refused rows expect 80 x 24, the size the document starts with.
    QTest::newRow("width 1") << "1" << "24" << range << "IDC_WIDTH" << QSize(80, 24);
    QTest::newRow("width abc") << "abc" << "24" << integer << "IDC_WIDTH" << QSize(80, 24);
    // Blanks around a number are accepted, so " 40 " gives 40, while 40x is refused as a whole and
    // not read as 40.
    QTest::newRow("width with blanks") << " 40 " << "24" << QString() << QString() << QSize(40, 24);
    QTest::newRow("width 40x") << "40x" << "24" << integer << "IDC_WIDTH" << QSize(80, 24);
    // Both entries are bad here, and the height's range message is the one expected: the height is
    // judged ahead of the width.
    QTest::newRow("height 300, width abc") << "abc" << "300" << range << "IDC_HEIGHT" << QSize(80, 24);
}

// Through the document: File > New asks, and a refused entry keeps the grid.
void tst_DocUi::sizeDialogChecks()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QSize, size);

    CDocHostUi host;
    auto doc = MakeDoc(host, 80, 24);
    ModalDriver driver;
    bool pressedOnce = false;
    driver.fill = [&](CDialog &dlg) {
        Edit(dlg, "IDC_WIDTH")->setText(width);
        Edit(dlg, "IDC_HEIGHT")->setText(height);
        pressedOnce = true;
    };
    MessageLog log;
    const bool ok = doc->RunNewHook();
    // Shows that the dialog was really opened and filled, so the answer checked next is a reply to
    // these entries.
    QVERIFY(pressedOnce);
    QCOMPARE(ok, message.isEmpty());
    QCOMPARE(log.texts, message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
        // The offending entry has the focus with its whole text selected.
        QCOMPARE(driver.focusAfterOk, focus);
        QCOMPARE(driver.selectedAfterOk, focus == "IDC_WIDTH" ? width : height);
    }
    QCOMPARE(QSize(doc->m_width, doc->m_height), size);
}

void tst_DocUi::textDialog()
{
    CTextDlg looks;
    PrepareDialog(looks);
    QCOMPARE(looks.windowTitle(), QString("Enter Text"));
    QCOMPARE(Labels(looks), QStringList{"Text:"});
    QCOMPARE(looks.focusWidget(), Edit(looks, "IDC_TEXT"));
    QVERIFY(looks.findChild<QPushButton *>("IDOK")->isDefault());

    // A long line is kept whole; characters map one byte each.
    CDocHostUi host;
    ModalDriver driver;
    // The two last characters test the mapping: é is U+00E9 and becomes the byte E9, while the
    // euro sign lies beyond one byte and becomes a question mark.
    const QString typed = QString(40000, 'x') + QString::fromUtf8("é€");
    driver.fill = [&](CDialog &dlg) {
        QVERIFY(Edit(dlg, "IDC_TEXT")->text().isEmpty());
        Edit(dlg, "IDC_TEXT")->setText(typed);
    };
    QByteArray text;
    QVERIFY(host.AskText(text));
    QCOMPARE(text, QByteArray(40000, 'x') + "\xe9?");
}

void tst_DocUi::libraryChooser_data()
{
    QTest::addColumn<bool>("allFiles"); // the user picks "All Files" first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("text files: .txt added") << false << "part" << "part.txt";
    QTest::newRow("all files: name without a suffix kept") << true << "box" << "box";
}

// The chooser as a person uses it: the filter changed with the keyboard and a
// name typed into the file name field.
void tst_DocUi::libraryChooser()
{
    QFETCH(bool, allFiles);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    for (const char *name : {"part.txt", "box"}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

    QStringList seen;
    QStringList picked;
    // The chooser blocks in its own event loop, so the steering code has to be queued before
    // AskLibraryFile is called. The timer fires inside that loop, when the chooser is the active
    // modal widget.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        seen << dlg->windowTitle() << dlg->nameFilters() << dlg->selectedNameFilter()
             << dlg->defaultSuffix();
        dlg->setDirectory(dir.path());
        if (allFiles) {
            auto *filters = dlg->findChild<QComboBox *>("fileTypeCombo");
            filters->setFocus();
            // One step down moves from the text filter to "All Files". The name typed afterwards
            // must then stay "box", without the .txt suffix.
            QTest::keyClick(filters, Qt::Key_Down);
        }
        dlg->findChild<QLineEdit *>("fileNameEdit")->setText(typed);
        // selectedFiles() already includes an added default suffix, so "part" is looked up as
        // part.txt. The casts further down are needed because accept() is protected in QFileDialog
        // but public in QDialog.
        picked = dlg->selectedFiles();
        // A name that is not there would stop at Qt's own message box.
        if (picked.size() == 1 && QFileInfo::exists(picked.constFirst()))
            static_cast<QDialog *>(dlg)->accept();
        else
            static_cast<QDialog *>(dlg)->reject();
    });
    CDocHostUi host;
    QString path;
    const bool ok = host.AskLibraryFile(path);
    // The list holds the title, the two filters, the filter selected at the start and the default
    // suffix, in the order they were gathered.
    QCOMPARE(seen, (QStringList{"Open", "Text Files (*.txt)", "All Files (*)", "Text Files (*.txt)", "txt"}));
    QCOMPARE(picked, QStringList{dir.filePath(chosen)});
    QVERIFY(ok);
    QCOMPARE(QFileInfo(path), QFileInfo(dir.filePath(chosen)));
}

void tst_DocUi::clipboardBytes()
{
    CDocHostUi host;
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(static_cast<char>(b));
    host.SetClipboardText(all);
    QVERIFY(host.ClipboardHasText());
    QCOMPARE(QGuiApplication::clipboard()->text().left(3), QString("\x01\x02\x03"));
    // The way back must give the same 255 bytes, those above 7F included, so neither direction may
    // go through UTF-8.
    QCOMPARE(host.ClipboardText().value_or("<none>"), all);

    // Only plain text counts.
    auto *image = new QMimeData;
    // The bytes could be read as text, but their type is image/png. The clipboard takes ownership
    // of the object, so it is not deleted here.
    image->setData("image/png", "not text");
    QGuiApplication::clipboard()->setMimeData(image);
    QVERIFY(!host.ClipboardHasText());
    QVERIFY(!host.ClipboardText().has_value());
}

// Another program changing the clipboard turns Paste on and off.
void tst_DocUi::pasteFollowsClipboard()
{
    CDocHostUi host;
    auto doc = MakeDoc(host, 4, 2);
    auto pasteEnabled = [&] {
        // A fresh state is used for each question, so an earlier answer cannot linger in enabled.
        CCmdUIState ui(ID_EDIT_PASTE);
        DocRoute(*doc).Update(ui);
        return ui.enabled;
    };
    QGuiApplication::clipboard()->clear();
    QVERIFY(!pasteEnabled());
    QGuiApplication::clipboard()->setText(QString::fromUtf8("a€\nb"));
    QVERIFY(pasteEnabled());

    Select(*doc, 1, 0, 1, 0);
    DocRoute(*doc).Command(ID_EDIT_PASTE);
    // Pasting at column 1, row 0 puts "a?" there, and the line feed brings "b" back to column 1 of
    // the next row.
    QCOMPARE(Picture(*doc), QString(".a?.\n.b.."));
    QGuiApplication::clipboard()->clear();
    QVERIFY(!pasteEnabled());
}

QTEST_MAIN(tst_DocUi)
#include "tst_docui.moc"
