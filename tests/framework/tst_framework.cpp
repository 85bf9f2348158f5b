// The framework layer's widget side: command routing and update handlers,
// dialog field exchange, the document template's new/open/save flow, the
// recent-file list and the scrolling view. Everything that would show a box
// or a dialog goes through the seams, answered here.

#include "shell/commands/commandids.h"
#include "shell/framework/cmdui.h"
#include "shell/framework/document.h"
#include "shell/framework/message.h"
#include "shell/framework/settingsstore.h"
#include "shell/framework/ui/dialog.h"
#include "shell/framework/ui/filedialog.h"
#include "shell/framework/ui/framewnd.h"
#include "shell/framework/ui/msgbox.h"
#include "shell/framework/ui/scrollview.h"
#include "shell/framework/ui/singledoctemplate.h"
#include "shell/framework/ui/winapp.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPainter>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <deque>

using namespace ids;

namespace {

// Command id for handlers the tests add themselves. menuOpenAndIdleRunUpdates also uses the three
// values after it, so 40001 to 40004 must stay clear of ids the framework answers: the "no
// handler" row and the untouched pane depend on that.
constexpr int ID_TEST = 40001;

// Records every message box and answers from a queue (Ok, or Cancel for a
// question, when the queue is empty).
struct MessageRecorder
{
    MessageRecorder()
    {
        // The presenter is shared by the whole program and keeps a pointer to this object, so the
        // recorder must stay where it is until its destructor takes the presenter out again, and
        // two recorders cannot work side by side.
        SetMessagePresenter([this](const MsgRequest &r) {
            shown.push_back(r);
            // Answers are used front first. A question no test planned for gets Cancel, so the
            // command stops there instead of quietly going on.
            if (!answers.empty()) {
                const MsgAnswer a = answers.front();
                answers.pop_front();
                return a;
            }
            return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
        });
    }
    ~MessageRecorder() { SetMessagePresenter(nullptr); }
    // Texts come in the order shown, so one comparison with a list checks the number, the wording
    // and the order of the boxes.
    QStringList texts() const
    {
        QStringList t;
        for (const MsgRequest &r : shown)
            t << r.text;
        return t;
    }
    std::vector<MsgRequest> shown;
    std::deque<MsgAnswer> answers;
};

// Answers the Open and Save As choosers with a fixed path and remembers the
// titles it was asked with.
struct FileChooser
{
    FileChooser()
    {
        SetFileDialogPresenter([this](const FileDialogRequest &r) {
            titles << r.title;
            // The answer is read when the chooser is asked, so a test can change it between two
            // commands, as failedSaveAsLeavesNoNewFile does.
            return answer;
        });
    }
    ~FileChooser() { SetFileDialogPresenter(nullptr); }
    QString answer;
    QStringList titles;
};

// A document whose hooks return preset results and record their calls. The overrides do not call
// CDocument's versions, so no file is read and the path, title and modified flag that tests
// compare are the work of the framework around the hooks.
class FakeDoc : public CDocument
{
public:
    bool OnNewDocument() override
    {
        ++newCalls;
        return newResult;
    }
    bool OnOpenDocument(const QString &path) override
    {
        opened << path;
        return openResult;
    }
    bool OnSaveDocument(const QString &path) override
    {
        // The path is noted before the result is known, so a save that fails is listed too.
        saved << path;
        // Together with saveResult = false this plays a save that breaks off midway: the file
        // holds "partial" when the hook reports failure. An existing file is cut to nothing first,
        // because WriteOnly truncates.
        if (saveCreatesFile) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("partial");
        }
        return saveResult;
    }
    // Opens HandleCommand to the tests. The document, view, frame and application fakes all have
    // this method under one name and signature, which lets the generic lambda in
    // routeFirstHandlerWins take any of them.
    void Handle(int id, std::function<void()> h) { HandleCommand(id, std::move(h)); }
    void Update(int id, UpdateHandler h) { HandleUpdate(id, std::move(h)); }

    bool newResult = true;
    bool openResult = true;
    bool saveResult = true;
    bool saveCreatesFile = false;
    int newCalls = 0;
    QStringList opened;
    QStringList saved;
};

class FakeView : public CScrollView
{
public:
    using CScrollView::CScrollView;
    void OnDraw(QPainter &painter, const QRegion &region, bool printing) override
    {
        // The region and the printing flag are kept from the last paint, so a test that paints
        // more than once sees the latest values.
        drawnRegion = region;
        drawnPrinting = printing;
        // The red square covers 0 to 99 both ways and the blue one starts at (100, 100), so they
        // touch at one corner. A drawing offset that is wrong by one pixel puts the wrong colour
        // there.
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
        painter.fillRect(QRect(100, 100, 10, 10), Qt::blue);
    }
    // Counts the calls and does nothing else, so a test can tell whether New or Open reached the
    // view.
    void OnInitialUpdate() override { ++initialUpdates; }
    void Handle(int id, std::function<void()> h) { HandleCommand(id, std::move(h)); }
    void Update(int id, UpdateHandler h) { HandleUpdate(id, std::move(h)); }

    QRegion drawnRegion;
    // Starts as true so that a check for false fails when no paint has taken place.
    bool drawnPrinting = true;
    int initialUpdates = 0;
};

class FakeFrame : public CFrameWnd
{
public:
    void Handle(int id, std::function<void()> h) { HandleCommand(id, std::move(h)); }
    void Update(int id, UpdateHandler h) { HandleUpdate(id, std::move(h)); }
};

class TestApp : public CWinApp
{
public:
    // No test calls InitInstance, so the standard commands are registered here; a bare TestApp can
    // then answer them.
    TestApp() { RegisterStdCommands(); }
    bool InitInstance() override { return true; }
    void Handle(int id, std::function<void()> h) { HandleCommand(id, std::move(h)); }
    void Update(int id, UpdateHandler h) { HandleUpdate(id, std::move(h)); }
};

CSingleDocTemplate *makeTemplate()
{
    // The template gets factories, not objects, and decides itself when to make the three. The
    // view is built on the frame; the document argument goes unused because FakeView draws a fixed
    // picture.
    return new CSingleDocTemplate(
        IDR_MAINFRAME, [] { return new FakeDoc; }, [] { return new FakeFrame; },
        [](CFrameWnd *frame, CDocument *) { return new FakeView(frame); });
}

// An app with its template and a new document already made.
struct Fixture
{
    Fixture()
    {
        // The template must be added before OnFileNew, which needs it to make the document, frame
        // and view. That first New already counts in newCalls, so tests compare with a baseline
        // instead of a fixed number.
        app.AddDocTemplate(makeTemplate());
        app.OnFileNew();
    }
    CSingleDocTemplate *tmpl() const { return app.GetDocTemplate(); }
    // The casts hold because makeTemplate's factories build nothing but the fakes. The template is
    // asked on each call and no pointer is kept, so the accessors follow whatever objects it holds
    // now.
    FakeDoc *doc() const { return static_cast<FakeDoc *>(tmpl()->Document()); }
    FakeFrame *frame() const { return static_cast<FakeFrame *>(tmpl()->Frame()); }
    FakeView *view() const { return static_cast<FakeView *>(tmpl()->View()); }
    TestApp app;
};

// A dialog like the program's size dialog: height, then width, each an
// integer from 2 to 256, and a short text.
class SizeDialog : public CDialog
{
public:
    SizeDialog()
    {
        auto *layout = new QVBoxLayout(this);
        // The pairs hold the addresses of the members, so the loop fills width, height and label
        // in place. The edits are created width first while the exchange takes height first, so
        // the field complained about follows DoDataExchange and not the layout. Tests find the
        // edits by these object names.
        for (auto [edit, name] : {std::pair{&width, "IDC_WIDTH"}, {&height, "IDC_HEIGHT"}, {&label, "IDC_TEXT"}}) {
            *edit = new QLineEdit(this);
            (*edit)->setObjectName(QString::fromLatin1(name));
            layout->addWidget(*edit);
        }
    }
    void DoDataExchange(CDataExchange &dx) override
    {
        // The same calls run both ways: members into edits when the dialog is prepared, edits into
        // members on OK. The order counts, because a field that fails keeps those after it from
        // being read.
        DDX_Text(dx, height, m_height);
        // No edit is passed here, so the check has to stand right behind the DDX_Text of the field
        // it belongs to. Both limits are allowed: 256 passes, 300 and 1 do not.
        DDV_MinMaxInt(dx, m_height, 2, 256);
        DDX_Text(dx, width, m_width);
        DDV_MinMaxInt(dx, m_width, 2, 256);
        DDX_Text(dx, label, m_text);
        // The edit is passed so that its input can be limited to 5 characters on opening, and the
        // text is checked against the same limit on OK.
        DDV_MaxChars(dx, m_text, 5, label);
    }
    QLineEdit *width = nullptr;
    QLineEdit *height = nullptr;
    QLineEdit *label = nullptr;
    // 80 and 24 fill the edits at first. exchangeChecks also uses the 80 as a mark that the width
    // was not read.
    int m_width = 80;
    int m_height = 24;
    QString m_text = QStringLiteral("ab");
};

QString writeFile(const QString &path, const QByteArray &bytes = "x\r\n")
{
    // An existing file is overwritten. The path is returned so that a test can create a file and
    // name it in one expression.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

// The tests reach the framework through the same entries as a user would: routed command ids,
// triggered actions, keys, menus and OnOK. What would block on a person is answered by a presenter
// installed beforehand. Most tests share the shape of Fixture, scripted answers, one command, then
// checks on the fakes' recorded calls; the list, dialog and scrolling tests need no document and
// build just the object they check.
class tst_Framework : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void routeFirstHandlerWins_data();
    void routeFirstHandlerWins();
    void updateHandlerDecides();
    void disabledKeyDoesNothing();
    void menuOpenAndIdleRunUpdates();

    void exchangeChecks_data();
    void exchangeChecks();
    void modalSeamFillsAndAnswers();
    void messageBoxShowsTextAsIs();

    void saveQuestion_data();
    void saveQuestion();
    void newHookFailureRestores();
    void startupFailureGivesUpObjects();
    void openOwnPathOnlyRaises();
    void openFailureRestoresFlag();
    void saveBecomesSaveAs_data();
    void saveBecomesSaveAs();
    void saveAsAsksBeforeReplacing();
    void failedSaveAsLeavesNoNewFile();

    void recentListOrder();
    void recentListStore();
    void recentMenuEntries();
    void recentEntryDroppedOnlyWhenUnreadable();
    void settingsWrittenWhenTheyChange();

    void scrollBarsFollowSizes();
    void paintIsInDocumentCoordinates();
};

void tst_Framework::init()
{
    // Runs before each function and data row. The recent-list and settings tests count on an empty
    // store, for example when they expect -1 for a page count not yet written.
    CSettingsStore::RemoveAll();
}

// Each letter is a target with a handler: v view, d document, t template
// (Save is the template's own), f frame, a application.
void tst_Framework::routeFirstHandlerWins_data()
{
    QTest::addColumn<QString>("handlers");
    QTest::addColumn<QString>("winner");
    // An empty winner stands for a command that nobody handles and that must therefore be
    // disabled. The rows take away one target at a time from the front of the order.
    QTest::newRow("view before all") << "vdfa" << "v";
    QTest::newRow("document before frame") << "dfa" << "d";
    QTest::newRow("frame before application") << "fa" << "f";
    QTest::newRow("application last") << "a" << "a";
    QTest::newRow("no handler: disabled") << "" << "";
}

void tst_Framework::routeFirstHandlerWins()
{
    QFETCH(QString, handlers);
    QFETCH(QString, winner);
    Fixture fx;
    QString ran;
    // The lambda is generic because the four targets share no type the test could name, just a
    // Handle method of the same form. Each handler adds its own letter, so ran shows who was
    // called and how often.
    auto add = [&](QChar tag, auto *target) {
        if (handlers.contains(tag))
            target->Handle(ID_TEST, [&ran, tag] { ran += tag; });
    };
    add(QLatin1Char('v'), fx.view());
    add(QLatin1Char('d'), fx.doc());
    add(QLatin1Char('f'), fx.frame());
    add(QLatin1Char('a'), &fx.app);

    auto *action = new QAction(QStringLiteral("Test"), fx.frame());
    fx.frame()->BindAction(ID_TEST, action);
    // The action's enabled state comes from the same search for a handler as the command itself,
    // so it must agree with what RouteCommand returns below.
    fx.frame()->UpdateAll();
    QCOMPARE(action->isEnabled(), !winner.isEmpty());
    QCOMPARE(fx.frame()->RouteCommand(ID_TEST), !winner.isEmpty());
    // trigger() does nothing on a disabled action. Enabling it by force lets the "no handler" row
    // reach the routing, where ran must still stay empty.
    action->setEnabled(true);
    action->trigger();
    // One letter comes from RouteCommand and one from the action, so "vdfa" must give "vv". A
    // second target running as well would add its letter.
    QCOMPARE(ran, winner + winner);
}

void tst_Framework::updateHandlerDecides()
{
    Fixture fx;
    int runs = 0;
    bool enable = false;
    fx.frame()->Handle(ID_TEST, [&] { ++runs; });
    // The document's update handler comes before the frame's handler and
    // decides alone; the view's only checks and leaves it enabled.
    fx.doc()->Update(ID_TEST, [&](CCmdUI &ui) { ui.Enable(enable); });
    fx.view()->Update(ID_FILE_SAVE, [](CCmdUI &ui) { ui.SetCheck(1); });

    auto *test = new QAction(fx.frame());
    auto *save = new QAction(fx.frame());
    fx.frame()->BindAction(ID_TEST, test);
    fx.frame()->BindAction(ID_FILE_SAVE, save);
    fx.frame()->UpdateAll();
    QVERIFY(!test->isEnabled());
    QVERIFY(save->isEnabled());
    QVERIFY(save->isChecked());
    // A handler exists, yet the command is refused and reported as not handled, because the update
    // handler is asked before the handler runs.
    QVERIFY(!fx.frame()->RouteCommand(ID_TEST));
    QCOMPARE(runs, 0);

    enable = true;
    // No UpdateAll comes after the change, so RouteCommand must have asked the update handler
    // again instead of trusting the action's old state.
    QVERIFY(fx.frame()->RouteCommand(ID_TEST));
    QCOMPARE(runs, 1);
}

void tst_Framework::disabledKeyDoesNothing()
{
    Fixture fx;
    int runs = 0;
    bool enable = true;
    fx.doc()->Handle(ID_TEST, [&] { ++runs; });
    fx.doc()->Update(ID_TEST, [&](CCmdUI &ui) { ui.Enable(enable); });
    auto *menu = fx.frame()->menuBar()->addMenu(QStringLiteral("&Test"));
    QAction *action = menu->addAction(QStringLiteral("Test"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    fx.frame()->BindAction(ID_TEST, action);
    fx.frame()->BindMenu(menu);
    fx.frame()->show();
    // Qt delivers shortcuts to the active window, so keys sent before this would find no shortcut
    // to fire.
    QVERIFY(QTest::qWaitForWindowActive(fx.frame()));
    fx.frame()->UpdateAll();
    QVERIFY(action->isEnabled());

    // The state changes with no idle pass in between: the key itself must
    // bring the action up to date, in both directions.
    enable = false;
    // The action is still marked enabled from the last pass. Without an update at the key press,
    // Qt would trigger it on that old state.
    QTest::keyClick(fx.view()->viewport(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(runs, 0);
    QVERIFY(!action->isEnabled());

    enable = true;
    // This direction is the harder one: Qt passes over the shortcut of a disabled action, so the
    // action must be enabled again before the shortcut is looked up, not when it is triggered.
    QTest::keyClick(fx.view()->viewport(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(runs, 1);
}

void tst_Framework::menuOpenAndIdleRunUpdates()
{
    Fixture fx;
    QString tool = QStringLiteral("Tool=*");
    bool lockOn = true;
    bool enable = true;
    // The three handlers read locals by reference, so the test can change the state behind the
    // frame's back and then see which event makes the frame notice.
    fx.frame()->Update(ID_TEST, [&](CCmdUI &ui) { ui.SetText(tool); });
    fx.frame()->Update(ID_TEST + 1, [&](CCmdUI &ui) { ui.Enable(lockOn); });
    // A menu command needs a handler to be enabled at all; the update handler on the next line
    // then decides from moment to moment.
    fx.frame()->Handle(ID_TEST + 2, [] {});
    fx.frame()->Update(ID_TEST + 2, [&](CCmdUI &ui) { ui.Enable(enable); });
    auto *toolPane = new QLabel(fx.frame());
    auto *capsPane = new QLabel(QStringLiteral("CAP"), fx.frame());
    auto *plainPane = new QLabel(QStringLiteral("kept"), fx.frame());
    fx.frame()->BindPane(ID_TEST, toolPane);
    // Pane ids use the same update handlers as commands. Disabling a pane blanks its text, and
    // enabling it brings back the "CAP" it was made with.
    fx.frame()->BindPane(ID_TEST + 1, capsPane);
    fx.frame()->BindPane(ID_TEST + 3, plainPane);
    auto *menu = new QMenu(fx.frame());
    QAction *item = menu->addAction(QStringLiteral("Item"));
    fx.frame()->BindAction(ID_TEST + 2, item);
    fx.frame()->BindMenu(menu);
    fx.frame()->show();
    QVERIFY(QTest::qWaitForWindowActive(fx.frame()));
    QTRY_COMPARE(toolPane->text(), QStringLiteral("Tool=*"));
    QTest::qWait(20); // let the window's own start-up events drain
    QCOMPARE(capsPane->text(), QStringLiteral("CAP"));
    QCOMPARE(plainPane->text(), QStringLiteral("kept")); // no handler: left alone

    // Without input nothing polls.
    tool = QStringLiteral("Tool=+");
    lockOn = false;
    // The wait gives a timer or idle loop time to run; the old text afterwards shows that the
    // frame does not refresh on its own.
    QTest::qWait(50);
    QCOMPARE(toolPane->text(), QStringLiteral("Tool=*"));

    // An input event brings one pass once it has been handled.
    QTest::mouseClick(fx.view()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    // The pass comes after the click has been handled, not during it, so the test has to keep
    // trying instead of comparing at once. The same pass blanks the lock pane checked next.
    QTRY_COMPARE(toolPane->text(), QStringLiteral("Tool=+"));
    QCOMPARE(capsPane->text(), QString());
    lockOn = true;
    // Shift triggers no command, so the refresh comes from the input event as such.
    QTest::keyClick(fx.view()->viewport(), Qt::Key_Shift);
    QTRY_COMPARE(capsPane->text(), QStringLiteral("CAP"));

    enable = false;
    // Emitting the signal stands in for opening the menu. The item must be up to date when the
    // signal returns, because the menu is drawn right after it, so this is compared at once.
    emit menu->aboutToShow();
    QVERIFY(!item->isEnabled());
    enable = true;
    emit menu->aboutToShow();
    QVERIFY(item->isEnabled());
}

void tst_Framework::exchangeChecks_data()
{
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");

    const QString integer = QStringLiteral("Please enter an integer.");
    const QString range = QStringLiteral("Please enter an integer between 2 and 256.");
    // Blanks and tabs around a number are allowed, and 40 and 7 are what the members must hold; an
    // inner blank, as in "2 4" below, is not.
    QTest::newRow("valid with blanks and tabs") << " 40 " << "\t7\t" << "abcde" << "" << "";
    QTest::newRow("signed") << "+12" << "256" << "" << "" << "";
    // Both fields are wrong, 300 by range and "abc" by form, but one message is expected, about
    // the height, since the exchange stops at its first failure.
    QTest::newRow("height first, though width is wrong too") << "300" << "abc" << "" << range << "IDC_HEIGHT";
    QTest::newRow("height not a number") << "abc" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("width below range") << "24" << "1" << "" << range << "IDC_WIDTH";
    QTest::newRow("trailing letters") << "24" << "40x" << "" << integer << "IDC_WIDTH";
    QTest::newRow("empty") << "" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("sign alone") << "-" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("inner blank") << "2 4" << "40" << "" << integer << "IDC_HEIGHT";
    // The value does not fit an int, so reading it as a number fails and the message is the one
    // for no integer, not the one for the range.
    QTest::newRow("too large for an int") << "99999999999" << "40" << "" << integer << "IDC_HEIGHT";
    QTest::newRow("text too long") << "24" << "40" << "abcdef"
                                   << "Please enter no more than 5 characters." << "IDC_TEXT";
}

void tst_Framework::exchangeChecks()
{
    QFETCH(QString, height);
    QFETCH(QString, width);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    MessageRecorder messages;
    SizeDialog dlg;
    // Fills the edits from the members and sets the length limit. It has to come before the test
    // writes its own texts, which it would overwrite.
    PrepareDialog(dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    // The text edit is limited on opening. The check on OK must hold even
    // when the limit did not (a value put there by the program itself).
    QCOMPARE(dlg.label->maxLength(), 5);
    // At a limit of 5, setText would cut "abcdef" to "abcde" and the check on OK would have
    // nothing to refuse.
    dlg.label->setMaxLength(100);
    dlg.height->setText(height);
    dlg.width->setText(width);
    dlg.label->setText(text);
    // The focus starts on the width, so in the height and text rows it has to move for the focus
    // check to pass.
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
    // A refused OK leaves the dialog open with its result unset, so the user can correct the field
    // and press OK again.
    QVERIFY(dlg.result() != CDialog::IDOK);
    auto *edit = dlg.findChild<QLineEdit *>(focus);
    QCOMPARE(dlg.focusWidget(), edit);
    // The whole text is selected, so that typing replaces the wrong value.
    QCOMPARE(edit->selectedText(), edit->text());
    // Nothing after the failed field was read.
    if (focus == QLatin1String("IDC_HEIGHT"))
        QCOMPARE(dlg.m_width, 80);
}

void tst_Framework::modalSeamFillsAndAnswers()
{
    SizeDialog dlg;
    dlg.m_width = 33;
    QString seenWidth;
    // DoModal hands the dialog to this presenter instead of waiting for a user. The presenter has
    // to prepare the dialog itself, otherwise the edits would not yet hold the members' values.
    SetModalPresenter([&](CDialog &d) {
        PrepareDialog(d);
        auto *w = d.findChild<QLineEdit *>(QStringLiteral("IDC_WIDTH"));
        seenWidth = w->text();
        w->setText(QStringLiteral("64"));
        // OnOK runs the exchange the other way, so 33 travels from member to edit before this and
        // 64 from edit to member here.
        d.OnOK();
        return d.result();
    });
    QCOMPARE(dlg.DoModal(), int(CDialog::IDOK));
    // The presenter refers to seenWidth on this function's stack, so it must be gone before the
    // function returns.
    SetModalPresenter(nullptr);
    QCOMPARE(seenWidth, QStringLiteral("33"));
    QCOMPARE(dlg.m_width, 64);
}

// The real box: a file name is shown as it is spelled, never read as markup.
void tst_Framework::messageBoxShowsTextAsIs()
{
    InstallWidgetPresenters();
    const QString text = QStringLiteral("Save changes to <b>box</b>.txt?");
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    // AfxMessageBox blocks in the box's own event loop. A timer of 0 ms set beforehand fires
    // inside that loop, when the box is already up.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        shown = box->text();
        // The click ends the modal loop and lets AfxMessageBox return; the text and format were
        // copied before because the box may not outlive the call.
        box->button(QMessageBox::Cancel)->click();
    });
    const MsgAnswer answer = AfxMessageBox(text, MsgButtons::YesNoCancel);
    SetMessagePresenter(nullptr);
    QCOMPARE(answer, MsgAnswer::Cancel);
    QCOMPARE(shown, text);
    // format started as AutoText, under which Qt would read the b tags as markup, so PlainText can
    // come from the box alone.
    QCOMPARE(format, Qt::PlainText);
}

void tst_Framework::saveQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<bool>("saves");
    QTest::addColumn<bool>("saveWorks");
    // goesOn tells whether the command does its work, saves whether the save hook is reached. They
    // part in two rows: a failed save is reached but stops the command, and No goes on without a
    // save.
    for (const char *cmd : {"new", "open", "close"}) {
        QTest::addRow("%s yes", cmd) << cmd << MsgAnswer::Yes << true << true << true;
        QTest::addRow("%s yes, save fails", cmd) << cmd << MsgAnswer::Yes << false << true << false;
        QTest::addRow("%s no", cmd) << cmd << MsgAnswer::No << true << false << true;
        QTest::addRow("%s cancel", cmd) << cmd << MsgAnswer::Cancel << false << false << true;
    }
}

void tst_Framework::saveQuestion()
{
    QFETCH(QString, command);
    QFETCH(MsgAnswer, answer);
    QFETCH(bool, goesOn);
    QFETCH(bool, saves);
    QFETCH(bool, saveWorks);
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    const QString other = writeFile(dir.filePath(QStringLiteral("other.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    fx.doc()->SetModifiedFlag(true);
    fx.doc()->saveResult = saveWorks;
    FileChooser chooser;
    chooser.answer = other;
    MessageRecorder messages;
    messages.answers = {answer};
    // The Fixture's own New has raised the count already, so the test looks for a rise and not for
    // a total.
    const int newCalls = fx.doc()->newCalls;

    bool went = false;
    if (command == QLatin1String("new")) {
        fx.app.OnFileNew();
        went = fx.doc()->newCalls > newCalls;
    } else if (command == QLatin1String("open")) {
        fx.app.OnFileOpen();
        went = fx.doc()->opened.contains(other);
        // Checked for all four answers: the chooser comes up even when the question is then
        // cancelled, so the file is picked first and the question follows.
        QCOMPARE(chooser.titles, QStringList{QStringLiteral("Open")});
    } else {
        fx.frame()->show();
        went = fx.frame()->close();
    }
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Save changes to box.txt?")});
    QCOMPARE(messages.shown.front().buttons, MsgButtons::YesNoCancel);
    QCOMPARE(went, goesOn);
    QCOMPARE(fx.doc()->saved, saves ? QStringList{own} : QStringList{});
    // Whether stopped by Cancel or by a failed save, the command must leave the document modified
    // and under its old path.
    if (!goesOn) {
        QVERIFY(fx.doc()->IsModified());
        QCOMPARE(fx.doc()->GetPathName(), own);
    }
}

void tst_Framework::newHookFailureRestores()
{
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    QCOMPARE(fx.frame()->windowTitle(), QStringLiteral("box.txt - orvendal"));
    // Set after opening, so the failed New has a raised flag to bring back; a clean document could
    // not show that.
    fx.doc()->SetModifiedFlag(true);
    fx.doc()->newResult = false;
    const int updates = fx.view()->initialUpdates;
    MessageRecorder messages;
    messages.answers = {MsgAnswer::No};

    // The count of one box shows that the question was put before the hook ran. After the hook's
    // refusal the title, path, flag, window title and view must all be as they were.
    fx.app.OnFileNew();
    QCOMPARE(messages.shown.size(), size_t(1)); // the question came first
    QCOMPARE(fx.doc()->GetTitle(), QStringLiteral("box.txt"));
    QCOMPARE(fx.doc()->GetPathName(), own);
    QVERIFY(fx.doc()->IsModified());
    QCOMPARE(fx.frame()->windowTitle(), QStringLiteral("box.txt - orvendal"));
    QCOMPARE(fx.view()->initialUpdates, updates);

    fx.doc()->SetModifiedFlag(false);
    fx.doc()->newResult = true;
    fx.app.OnFileNew();
    QCOMPARE(fx.doc()->GetTitle(), QStringLiteral("Untitled"));
    QVERIFY(fx.doc()->GetPathName().isEmpty());
    QCOMPARE(fx.frame()->windowTitle(), QStringLiteral("Untitled - orvendal"));
    // The rise by one is counted from before the failed New, so it also proves that the failed one
    // added nothing.
    QCOMPARE(fx.view()->initialUpdates, updates + 1);
}

void tst_Framework::startupFailureGivesUpObjects()
{
    TestApp app;
    app.AddDocTemplate(new CSingleDocTemplate(
        IDR_MAINFRAME,
        [] {
            // With no earlier document to fall back on, a failed hook must end with no main window
            // and no document at all. Both hooks fail, so one app can show this first for Open and
            // then for New.
            auto *d = new FakeDoc;
            d->openResult = false;
            d->newResult = false;
            return d;
        },
        [] { return new FakeFrame; }, [](CFrameWnd *f, CDocument *) { return new FakeView(f); }));
    QVERIFY(!app.OpenDocumentFile(QStringLiteral("/nonexistent/box.txt")));
    QVERIFY(!app.GetMainWnd());
    QVERIFY(!app.GetDocTemplate()->Document());
    app.OnFileNew();
    QVERIFY(!app.GetMainWnd());
    QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
            std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                         [](QWidget *w) { return qobject_cast<CFrameWnd *>(w); }));
}

void tst_Framework::openOwnPathOnlyRaises()
{
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    const QString upper = writeFile(dir.filePath(QStringLiteral("BOX.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    fx.doc()->SetModifiedFlag(true);
    MessageRecorder messages;
    messages.answers = {MsgAnswer::No};

    // The same file, named through another spelling of its folder.
    QVERIFY(fx.app.OpenDocumentFile(dir.path() + QStringLiteral("/./box.txt")));
    QVERIFY(messages.shown.empty());
    // One entry means the path was recognised as the open file and the hook was left out. Asking
    // or reading again would have cost the unsaved changes.
    QCOMPARE(fx.doc()->opened, QStringList{own});
    QVERIFY(fx.doc()->IsModified());

    // Letter case makes another file here.
    QVERIFY(fx.app.OpenDocumentFile(upper));
    // The same open with another path does ask, which shows that the silence before came from the
    // path and not from a missing flag.
    QCOMPARE(messages.shown.size(), size_t(1));
    QCOMPARE(fx.doc()->GetPathName(), upper);
}

void tst_Framework::openFailureRestoresFlag()
{
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    Fixture fx;
    QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    fx.doc()->SetModifiedFlag(true);
    fx.doc()->openResult = false;
    MessageRecorder messages;
    messages.answers = {MsgAnswer::No};
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    QVERIFY(!fx.app.OpenDocumentFile(missing));
    QVERIFY(fx.tmpl()->OpenHookFailed());
    // No lets go of the changes for a file that then cannot be opened, so the old document stays
    // and must still count as modified.
    QVERIFY(fx.doc()->IsModified());
    QCOMPARE(fx.doc()->GetPathName(), own);
    QVERIFY(fx.frame()); // a later open failing keeps the window
    QVERIFY(!fx.app.RecentFiles().Entries().contains(missing));
}

void tst_Framework::saveBecomesSaveAs_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("asks");
    QTest::newRow("writable file") << "writable" << false;
    QTest::newRow("read-only file") << "readonly" << true;
    QTest::newRow("file gone") << "missing" << true;
    QTest::newRow("never saved") << "untitled" << true;
}

void tst_Framework::saveBecomesSaveAs()
{
    QFETCH(QString, state);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    const QString own = writeFile(dir.filePath(QStringLiteral("box.txt")));
    const QString chosen = dir.filePath(QStringLiteral("new name"));
    Fixture fx;
    if (state != QLatin1String("untitled"))
        QVERIFY(fx.tmpl()->OpenDocumentFile(own));
    if (state == QLatin1String("readonly"))
        QFile::setPermissions(own, QFile::ReadOwner | QFile::ReadGroup);
    if (state == QLatin1String("missing"))
        QFile::remove(own);
    FileChooser chooser;
    chooser.answer = chosen;
    MessageRecorder messages;
    fx.doc()->SetModifiedFlag(true);

    // Saving is started by command id and not by a direct call, so the route from the frame to the
    // template is covered as well.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_SAVE));
    QCOMPARE(chooser.titles, asks ? QStringList{QStringLiteral("Save As")} : QStringList{});
    const QString target = asks ? chosen : own;
    QCOMPARE(fx.doc()->saved, QStringList{target});
    QCOMPARE(fx.doc()->GetPathName(), target); // no extension added
    QCOMPARE(fx.doc()->GetTitle(), QFileInfo(target).fileName());
    QVERIFY(!fx.doc()->IsModified());
    // A successful save puts the path it used at the head of the recent list, whether the path was
    // chosen or already the document's own.
    QCOMPARE(fx.app.RecentFiles().Entries().first(), target);
    QVERIFY(messages.shown.empty());
}

void tst_Framework::saveAsAsksBeforeReplacing()
{
    QTemporaryDir dir;
    const QString other = writeFile(dir.filePath(QStringLiteral("other.txt")));
    Fixture fx;
    FileChooser chooser;
    chooser.answer = other;
    MessageRecorder messages;
    // The two answers serve the two runs of Save As in turn. After No, neither the save hook nor
    // the document's path may have been touched.
    messages.answers = {MsgAnswer::No, MsgAnswer::Yes};

    QVERIFY(fx.frame()->RouteCommand(ID_FILE_SAVE_AS));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("other.txt already exists.\nDo you want to replace it?")});
    QCOMPARE(messages.shown.front().buttons, MsgButtons::YesNo);
    QVERIFY(fx.doc()->saved.isEmpty());
    QVERIFY(fx.doc()->GetPathName().isEmpty());

    QVERIFY(fx.frame()->RouteCommand(ID_FILE_SAVE_AS));
    QCOMPARE(fx.doc()->saved, QStringList{other});
    QCOMPARE(fx.doc()->GetPathName(), other);
}

void tst_Framework::failedSaveAsLeavesNoNewFile()
{
    QTemporaryDir dir;
    const QString before = writeFile(dir.filePath(QStringLiteral("before.txt")), "kept\r\n");
    const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
    Fixture fx;
    fx.doc()->saveResult = false;
    fx.doc()->saveCreatesFile = true;
    fx.doc()->SetModifiedFlag(true);
    FileChooser chooser;
    MessageRecorder messages;
    messages.answers = {MsgAnswer::Yes};

    chooser.answer = fresh;
    // DoSave is given no path here, so the one it uses comes from the chooser.
    QVERIFY(!fx.tmpl()->DoSave(QString()));
    QVERIFY(!QFile::exists(fresh));
    QVERIFY(fx.doc()->GetPathName().isEmpty());
    QVERIFY(fx.doc()->IsModified());

    chooser.answer = before;
    QVERIFY(!fx.tmpl()->DoSave(QString()));
    // The file was replaced with the user's consent, so it is not the failed save's to delete.
    // This checks that it exists, not what it holds.
    QVERIFY(QFile::exists(before));
    QVERIFY(fx.app.RecentFiles().Entries().isEmpty());
}

void tst_Framework::recentListOrder()
{
    CRecentFileList list(4);
    // Five paths go into a list of four: newest stands first and "/a", the oldest, drops off the
    // end.
    for (const char *p : {"/a", "/b", "/c", "/d", "/e"})
        list.Add(QString::fromLatin1(p));
    QCOMPARE(list.Entries(), (QStringList{"/e", "/d", "/c", "/b"}));
    // Adding a path already listed moves it to the front instead of listing it twice, so the
    // length stays four and nothing is pushed out.
    list.Add(QStringLiteral("/c"));
    QCOMPARE(list.Entries(), (QStringList{"/c", "/e", "/d", "/b"}));
    list.Add(QStringLiteral("/C")); // another file here
    QCOMPARE(list.Entries(), (QStringList{"/C", "/c", "/e", "/d"}));
    // Indexes start at 0, so this takes out "/c", and the entries behind it move up.
    list.Remove(1);
    QCOMPARE(list.Entries(), (QStringList{"/C", "/e", "/d"}));
}

void tst_Framework::recentListStore()
{
    const QString section = QStringLiteral("Recent File List");
    // A stale fourth entry and a gap: the gap is skipped on reading, the
    // stale entry gone after writing.
    CSettingsStore::WriteProfileString(section, QStringLiteral("File2"), QStringLiteral("/x"));
    CSettingsStore::WriteProfileString(section, QStringLiteral("File4"), QStringLiteral("/y"));
    CRecentFileList list(4);
    list.ReadList();
    QCOMPARE(list.Entries(), (QStringList{"/x", "/y"}));
    // Index 1 is "/y". With "/z" then added in front, the list is "/z", "/x" and is written as
    // File1 and File2 without a gap.
    list.Remove(1);
    list.Add(QStringLiteral("/z"));
    list.WriteList();

    // The file is read with QSettings directly, so the test sees the stored keys themselves, among
    // which the old File4 must no longer be.
    QSettings ini(CSettingsStore::FilePath(), QSettings::IniFormat);
    ini.beginGroup(section);
    QCOMPARE(ini.childKeys(), (QStringList{"File1", "File2"}));
    QCOMPARE(ini.value("File1").toString(), QStringLiteral("/z"));
    QCOMPARE(ini.value("File2").toString(), QStringLiteral("/x"));
}

void tst_Framework::recentMenuEntries()
{
    TestApp app;
    auto state = [&app](int id) {
        CCmdUIState ui(id);
        ui.enabled = true;
        // The update handler hides unused entries through SetVisible, so the probe overrides it to
        // record the call. visible starts as true, which means an entry nobody hid counts as
        // shown.
        struct Probe : CCmdUIState
        {
            using CCmdUIState::CCmdUIState;
            void SetVisible(bool on) override { visible = on; }
            bool visible = true;
        } probe(id);
        app.RunUpdate(probe);
        return std::tuple{probe.text, probe.enabled, probe.visible};
    };
    // With an empty list the first entry stays visible as a disabled placeholder, while the second
    // is hidden.
    QCOMPARE(state(ID_FILE_MRU_FILE1), std::tuple(QStringLiteral("Recent File"), false, true));
    QCOMPARE(std::get<2>(state(ID_FILE_MRU_FILE2)), false);

    app.RecentFiles().Add(QStringLiteral("/home/me/b&w.txt"));
    app.RecentFiles().Add(QStringLiteral("/home/me/box.txt"));
    QCOMPARE(state(ID_FILE_MRU_FILE1), std::tuple(QStringLiteral("&1 /home/me/box.txt"), true, true));
    // The first & marks the digit as the menu's access key; the one in the file name is doubled so
    // that the menu shows it as a plain character. The path added last takes number 1, so this
    // older one is number 2.
    QCOMPARE(state(ID_FILE_MRU_FILE2), std::tuple(QStringLiteral("&2 /home/me/b&&w.txt"), true, true));
    QCOMPARE(std::get<2>(state(ID_FILE_MRU_FILE3)), false);
}

void tst_Framework::recentEntryDroppedOnlyWhenUnreadable()
{
    QTemporaryDir dir;
    const QString good = writeFile(dir.filePath(QStringLiteral("good.txt")));
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    Fixture fx;
    fx.app.RecentFiles().Add(good);
    // Added last, the missing file is the first entry, the one ID_FILE_MRU_FILE1 opens.
    fx.app.RecentFiles().Add(bad);
    fx.doc()->SetModifiedFlag(true);
    MessageRecorder messages;

    // Cancel at the save question: the entry stays.
    messages.answers = {MsgAnswer::Cancel};
    // The command is reported as handled even though the open was cancelled, so what became of it
    // has to be read from the list.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(fx.app.RecentFiles().Entries(), (QStringList{bad, good}));

    // The file cannot be read: the entry goes.
    fx.doc()->openResult = false;
    messages.answers = {MsgAnswer::No};
    // The failed open puts the modified flag back, so the question will come up again at the next
    // try and needs another No.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(fx.app.RecentFiles().Entries(), QStringList{good});

    fx.doc()->openResult = true;
    messages.answers = {MsgAnswer::No};
    // With the bad entry gone, the good file has moved up and the same command id now opens it.
    QVERIFY(fx.frame()->RouteCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(fx.doc()->GetPathName(), good);
}

// The recent-file list and the preview's page count are in the store the
// moment they change, so a run that ends without ExitInstance keeps them.
void tst_Framework::settingsWrittenWhenTheyChange()
{
    const auto recent = [](int n) {
        return CSettingsStore::GetProfileString(QStringLiteral("Recent File List"), QStringLiteral("File%1").arg(n));
    };
    const auto pages = [] {
        // The fallback of -1 tells "not stored" from a stored 0, which is the count an app starts
        // with.
        return CSettingsStore::GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), -1);
    };
    {
        TestApp app;
        app.LoadStdProfileSettings(4);
        QCOMPARE(app.PreviewPages(), 0);
        app.RecentFiles().Add(QStringLiteral("/a"));
        QCOMPARE(recent(1), QStringLiteral("/a"));
        QCOMPARE(pages(), -1);
        app.SetPreviewPages(2);
        QCOMPARE(pages(), 2);
        app.RecentFiles().Add(QStringLiteral("/b"));
        QCOMPARE(recent(1), QStringLiteral("/b"));
        // Removing an entry rewrites the stored list: "/a" moves to File1 and File2 disappears
        // instead of keeping its old value.
        app.RecentFiles().Remove(0);
        QCOMPARE(recent(1), QStringLiteral("/a"));
        QCOMPARE(recent(2), QString());
        app.RecentFiles().Add(QStringLiteral("/b"));
    }
    {
        // A second app on the same store plays the next run of the program; it must find what the
        // first one left, the last "/b" included.
        TestApp app;
        app.LoadStdProfileSettings(4);
        QCOMPARE(app.RecentFiles().Entries(), (QStringList{"/b", "/a"}));
        QCOMPARE(app.PreviewPages(), 2);
        // From here on, changes stay in memory. The checks after this block must still find "/b"
        // and 2, not "/c" and 1.
        app.SkipSaveSettings();
        app.RecentFiles().Add(QStringLiteral("/c"));
        app.SetPreviewPages(1);
    }
    QCOMPARE(recent(1), QStringLiteral("/b"));
    QCOMPARE(pages(), 2);
}

void tst_Framework::scrollBarsFollowSizes()
{
    FakeView view;
    // With both bars shown from the start, the viewport keeps its size when the scroll sizes are
    // set. Bars that appeared later would shrink it and make the measured area wrong.
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QSize area = view.viewport()->size();
    // The arguments are the whole surface, the page step and the line step, each with its own
    // value per direction, so swapped axes show up. The largest position is the surface less the
    // viewport, which brings its far edge just into view.
    view.SetScrollSizes(QSize(1000, 800), QSize(100, 50), QSize(10, 5));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 1000 - area.width());
    QCOMPARE(view.verticalScrollBar()->maximum(), 800 - area.height());
    QCOMPARE(view.horizontalScrollBar()->pageStep(), 100);
    QCOMPARE(view.verticalScrollBar()->singleStep(), 5);
    view.ScrollToPosition(QPoint(30, 40));
    QCOMPARE(view.GetScrollPosition(), QPoint(30, 40));

    // A surface smaller than the viewport does not scroll.
    view.SetScrollSizes(QSize(50, 50), QSize(10, 10), QSize(1, 1));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    // The view stood at (30, 40) before, so the smaller surface must also have pulled the position
    // back to its origin.
    QCOMPARE(view.GetScrollPosition(), QPoint(0, 0));
}

void tst_Framework::paintIsInDocumentCoordinates()
{
    FakeView view;
    view.resize(200, 160);
    // The surface is larger than the window both ways by far more than 30 and 40, so the scroll
    // below is not cut short.
    view.SetScrollSizes(QSize(400, 400), QSize(50, 50), QSize(1, 1));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.ScrollToPosition(QPoint(30, 40));
    // grab() paints the whole viewport, so the recorded region begins at its top left corner.
    const QImage shot = view.viewport()->grab().toImage();
    QCOMPARE(view.drawnPrinting, false);
    // The region painted, in document coordinates, starts at the scroll
    // position.
    QCOMPARE(view.drawnRegion.boundingRect().topLeft(), QPoint(30, 40));
    // Document (0..99) is red, (100, 100) blue: at viewport (70, 60).
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::red));
    // Viewport (69, 59) is document (99, 99), the last red pixel; one step further both ways lies
    // the first blue one.
    QCOMPARE(shot.pixelColor(69, 59), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(70, 60), QColor(Qt::blue));
    // Outside what the view draws, the window colour shows.
    QCOMPARE(shot.pixelColor(120, 100), view.palette().color(QPalette::Window));
}

QTEST_MAIN(tst_Framework)
#include "tst_framework.moc"
