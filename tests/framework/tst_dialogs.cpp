// Dialogs: field exchange and its checks, the modal seam, and the message
// box showing its text as it is.

#include "common/framefixture.h"

#include <QtTest>

using namespace ids;

// Drives dialogs without a user: tests fill the edits and call OnOK themselves, or install a
// presenter that does so while DoModal runs. OnOK reads the fields in order, height, width, then
// text, and stops at the first bad one with a message, the focus on that field and the dialog
// still open. Presenters are global, so a test that installs one takes it away again before its
// local variables go. The message box test uses the real widget and answers it from a timer.
class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void exchangeChecks_data();
    void exchangeChecks();
    void modalSeamFillsAndAnswers();
    void messageBoxShowsTextAsIs();
};

void tst_Dialogs::init()
{
    CSettingsStore::RemoveAll();
}

void tst_Dialogs::exchangeChecks_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");

    const QString integer = QStringLiteral("Please enter an integer.");
    const QString range = QStringLiteral("Please enter an integer between 2 and 256.");
    // Blanks and tabs around a number are dropped, so " 40 " reads as 40; the text has exactly the
    // 5 characters allowed.
    QTest::newRow("valid with blanks and tabs") << " 40 " << "\t7\t" << "abcde" << "" << "";
    // A plus sign is accepted, 256 is the top of the range, and an empty text passes where an
    // empty number would not.
    QTest::newRow("signed") << "+12" << "256" << "" << "" << "";
    // Only the height is reported; the width's "abc" would have given the other message.
    QTest::newRow("height first, though width is wrong too") << "300" << "abc" << "" << range << "IDC_HEIGHT";
    QTest::newRow("height not a number") << "abc" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("width below range") << "24" << "1" << "" << range << "IDC_WIDTH";
    QTest::newRow("trailing letters") << "24" << "40x" << "" << integer << "IDC_WIDTH";
    QTest::newRow("empty") << "" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("sign alone") << "-" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("inner blank") << "2 4" << "40" << "" << integer << "IDC_HEIGHT";
    // Past 2147483647 the value does not fit an int, so it counts as no integer at all rather than
    // as out of range.
    QTest::newRow("too large for an int") << "99999999999" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("text too long") << "24" << "40" << "abcdef"
                                   << "Please enter no more than 5 characters." << "IDC_TEXT";
}

void tst_Dialogs::exchangeChecks()
{
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    MessageRecorder messages;
    SizeDialog dlg;
    PrepareDialog(dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The text edit is limited on opening. The check on OK must hold even
    // when the limit did not (a value put there by the program itself).
    QCOMPARE(dlg.label->maxLength(), 5);
    dlg.label->setMaxLength(100);
    dlg.height->setText(height);
    dlg.width->setText(width);
    dlg.label->setText(text);
    // Focus starts on the width, so when the height fails the check itself must have moved it.
    dlg.width->setFocus();
    dlg.OnOK();

    if (message.isEmpty()) {
        QVERIFY(messages.shown.empty());
        QCOMPARE(dlg.result(), int(CDialog::IDOK));
        QCOMPARE(dlg.m_height, height.trimmed().toInt());
        QCOMPARE(dlg.m_width, width.trimmed().toInt());
        return;
    }
    QCOMPARE(messages.texts(), QStringList{message});
    QCOMPARE(messages.shown.front().icon, MsgIcon::Exclamation);
    QCOMPARE(messages.shown.front().buttons, MsgButtons::Ok);
    QVERIFY(dlg.isVisible());
    QVERIFY(dlg.result() != CDialog::IDOK);
    auto *edit = dlg.findChild<QLineEdit *>(focus);
    QCOMPARE(dlg.focusWidget(), edit);
    // The whole text is selected, so typing replaces the bad entry; for an empty field both sides
    // are empty.
    QCOMPARE(edit->selectedText(), edit->text());
    // Nothing after the failed field was read.
    if (focus == QLatin1String("IDC_HEIGHT"))
        QCOMPARE(dlg.m_width, 80);
}

void tst_Dialogs::modalSeamFillsAndAnswers()
{
    SizeDialog dlg;
    dlg.m_width = 33;
    QString seenWidth;
    SetModalPresenter([&](CDialog &d) {
        // The presenter gets only the base class, so it finds the edit by its object name.
        PrepareDialog(d);
        auto *w = d.findChild<QLineEdit *>(QStringLiteral("IDC_WIDTH"));
        seenWidth = w->text();
        w->setText(QStringLiteral("64"));
        // Reads the edit back into the member, so m_width goes from 33 to 64; the result returned
        // next becomes DoModal's answer.
        d.OnOK();
        return d.result();
    });
    QCOMPARE(dlg.DoModal(), int(CDialog::IDOK));
    // The lambda holds references to locals of this test and must not stay installed after it
    // returns.
    SetModalPresenter(nullptr);
    QCOMPARE(seenWidth, QStringLiteral("33"));
    QCOMPARE(dlg.m_width, 64);
}

// The real box: a file name is shown as it is spelled, never read as markup.
void tst_Dialogs::messageBoxShowsTextAsIs()
{
    InstallWidgetPresenters();
    const QString text = QStringLiteral("Save changes to <b>box</b>.txt?");
    // Starts as a value the final check rejects, so the test cannot pass unless the timer's code
    // ran.
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // Queued before the box opens, because AfxMessageBox does not return until it is answered; the
    // timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        shown = box->text();
        // Ends that loop; without the click the call below would keep waiting.
        box->button(QMessageBox::Cancel)->click();
    });
    const MsgAnswer answer = AfxMessageBox(text, MsgButtons::YesNoCancel);
    SetMessagePresenter(nullptr);
    QCOMPARE(answer, MsgAnswer::Cancel);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(tst_Dialogs)
#include "tst_dialogs.moc"
