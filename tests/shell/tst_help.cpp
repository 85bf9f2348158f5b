// Help: Quick Help's message, the help addresses opened from the settings,
// and the About box.

#include "shellfixture.h"

#include "orvendalversion.h"
#include "shell/main_frame/commandbuilder.h"
#include "framework/ui/dialog.h"
#include "shell/main_frame/aboutdlg.h"
#include "shell/main_frame/appicon.h"
#include "shell/main_frame/helppages.h"
#include "view/orvendalview.h"
#include "view/strokes/strokerules.h"
#include "view/tools/toolpane.h"

#include <QDir>
#include <QImage>
#include <QHelpEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

class tst_Help : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void quickHelp();
    void helpAddress_data();
    void helpAddress();
    void aboutBox();

private:
    MessageRecord m_messages;
};

void tst_Help::init()
{
    m_messages.Start();
}

void tst_Help::cleanup()
{
    m_messages.Stop();
}

void tst_Help::quickHelp()
{
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QVERIFY(frame.RouteCommand(ID_HELP));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].text,
             QStringLiteral("Use Left+Drag to draw. Shift+Left+Drag selects. To Paste, Shift+LeftClick to select a "
                            "point and then paste. RightClick to change. You can't draw over + signs (use "
                            "RightClick to remove)."));
    QCOMPARE(m_messages[0].buttons, MsgButtons::Ok);
    QCOMPARE(m_messages[0].icon, MsgIcon::None);
}

void tst_Help::helpAddress_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("stored");  // a null string: nothing stored
    QTest::addColumn<QString>("opened");  // empty: nothing opened

    QTest::newRow("help default") << ID_HELP_ONLINE << QString() << "https://orvendal.org/free/orvendalhelp.htm";
    QTest::newRow("home default") << ID_HELP_HOMEPAGE << QString() << "https://orvendal.org/free/orvendal.htm";
    QTest::newRow("help configured") << ID_HELP_ONLINE << "http://mirror.example/help.htm"
                                     << "http://mirror.example/help.htm";
    QTest::newRow("home upper-case scheme") << ID_HELP_HOMEPAGE << "HTTPS://example.org/a" << "https://example.org/a";
    QTest::newRow("file") << ID_HELP_ONLINE << "file:///etc/passwd" << "";
    QTest::newRow("script") << ID_HELP_HOMEPAGE << "javascript:alert(1)" << "";
    QTest::newRow("plain path") << ID_HELP_ONLINE << "/usr/bin/xterm" << "";
    QTest::newRow("no host") << ID_HELP_HOMEPAGE << "http://" << "";
    QTest::newRow("empty") << ID_HELP_ONLINE << "" << "";
}

void tst_Help::helpAddress()
{
    QFETCH(int, id);
    QFETCH(QString, stored);
    QFETCH(QString, opened);
    if (!stored.isNull()) {
        CSettingsStore::WriteProfileString(QStringLiteral("default"),
                                           id == ID_HELP_ONLINE ? QStringLiteral("helpurl") : QStringLiteral("homeurl"),
                                           stored);
    }
    QList<QUrl> urls;
    const UrlOpener previous = SetUrlOpener([&urls](const QUrl &url) { urls << url; });
    CMainFrame frame;
    QVERIFY(frame.OnCreate());
    QVERIFY(frame.RouteCommand(id));
    SetUrlOpener(previous);

    QCOMPARE(urls.isEmpty() ? QString() : urls.first().toString(), opened);
    QVERIFY(urls.size() <= 1);
    QVERIFY(m_messages.isEmpty());
}

void tst_Help::aboutBox()
{
    QString caption, text;
    bool plain = false, okDefault = false;
    const ModalPresenter previous = SetModalPresenter([&](CDialog &dialog) {
        PrepareDialog(dialog);
        caption = dialog.windowTitle();
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("IDC_STATIC"));
        text = label ? label->text() : QString();
        plain = label && label->textFormat() == Qt::PlainText;
        auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("IDOK"));
        okDefault = ok && ok->isDefault() && ok->text() == QLatin1String("OK");
        auto *icon = dialog.findChild<QLabel *>(QStringLiteral("IDR_MAINFRAME"));
        if (!icon || icon->pixmap().isNull())
            return int(CDialog::IDCANCEL);
        ok->click();
        return dialog.result();
    });
    CAboutDlg dialog;
    const int result = dialog.DoModal();
    SetModalPresenter(previous);

    QCOMPARE(result, int(CDialog::IDOK));
    QCOMPARE(caption, QStringLiteral("About orvendal"));
    QCOMPARE(text, QStringLiteral("ORVENDAL Version " ORVENDAL_VERSION_TEXT));
    QVERIFY(plain);
    QVERIFY(okDefault);
}

QTEST_MAIN(tst_Help)
#include "tst_help.moc"
