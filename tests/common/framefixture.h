/*
 * Gives widget tests a small application whose document, view and frame are driven by plain
 * fields. Fixture registers a template and runs New, and the template's factories then supply the
 * fake objects that its accessors hand back. Tests set result fields or bind commands, act through
 * the framework, then read the counters and recorded values. Message and file choosers go through
 * presenters installed for the lifetime of a recorder object, so that object has to exist before
 * the action that asks.
 */
#pragma once

// Shared by the framework's widget tests: a document, view, frame and
// application that answer from fields, a template that makes them, the
// message and file dialog seams answered here, and a size dialog.

#include "commands/commandids.h"
#include "framework/cmdui.h"
#include "framework/document.h"
#include "framework/message.h"
#include "framework/settingsstore.h"
#include "framework/ui/dialog.h"
#include "framework/ui/filedialog.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/msgbox.h"
#include "framework/ui/scrollview.h"
#include "framework/ui/singledoctemplate.h"
#include "framework/ui/winapp.h"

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

inline constexpr int ID_TEST = 40001;

// Records every message box and answers from a queue (Ok, or Cancel for a
// question, when the queue is empty).
struct MessageRecorder
{
    MessageRecorder()
    {
        // The lambda captures this, so the recorder must stay at its address while it is
        // installed.
        SetMessagePresenter([this](const MsgRequest &r) {
            shown.push_back(r);
            // The queue is consulted before the buttons, so a box with OK alone uses up an answer
            // too. With No queued, an OK box followed by a question gives No to the box and Cancel
            // to the question.
            if (!answers.empty()) {
                const MsgAnswer a = answers.front();
                answers.pop_front();
                return a;
            }
            return r.buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
        });
    }
    // Clears the presenter instead of restoring an earlier one, so recorders do not nest.
    ~MessageRecorder() { SetMessagePresenter(nullptr); }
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
        // The answer is read at each call, so a test can change it between two choosers.
        SetFileDialogPresenter([this](const FileDialogRequest &r) {
            titles << r.title;
            return answer;
        });
    }
    ~FileChooser() { SetFileDialogPresenter(nullptr); }
    QString answer;
    QStringList titles;
};

class FakeDoc : public CDocument
{
public:
    CDocOutcome OnNewDocument() override
    {
        ++newCalls;
        return newResult;
    }
    CDocOutcome OnOpenDocument(const QString &path) override
    {
        opened << path;
        return openResult;
    }
    CDocOutcome OnSaveDocument(const QString &path) override
    {
        saved << path;
        // The file is written before the result is returned; with saveResult false this imitates a
        // save that fails after leaving partial content behind.
        if (saveCreatesFile) {
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write("partial");
        }
        return saveResult;
    }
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
        drawnRegion = region;
        drawnPrinting = printing;
        // Red covers pixels 0 to 99 both ways and blue 100 to 109, so the two squares meet only at
        // a corner and the drawing spans 110 by 110.
        painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
        painter.fillRect(QRect(100, 100, 10, 10), Qt::blue);
    }
    void OnInitialUpdate() override { ++initialUpdates; }
    void Handle(int id, std::function<void()> h) { HandleCommand(id, std::move(h)); }
    void Update(int id, UpdateHandler h) { HandleUpdate(id, std::move(h)); }

    QRegion drawnRegion;
    // Starts true so that a paint with printing false leaves a visible change.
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
    TestApp() { RegisterStdCommands(); }
    bool InitInstance() override { return true; }
    void Handle(int id, std::function<void()> h) { HandleCommand(id, std::move(h)); }
    void Update(int id, UpdateHandler h) { HandleUpdate(id, std::move(h)); }
};

inline CSingleDocTemplate *makeTemplate()
{
    // The lambdas capture nothing, so they stay valid however long the template keeps them.
    return new CSingleDocTemplate(
        ids::IDR_MAINFRAME, [] { return new FakeDoc; }, [] { return new FakeFrame; },
        [](CFrameWnd *frame, CDocument *) { return new FakeView(frame); });
}

// An app with its template and a new document already made.
struct Fixture
{
    Fixture()
    {
        // The template has to be registered before New, which needs it to make the document, frame
        // and view.
        app.AddDocTemplate(makeTemplate());
        app.OnFileNew();
    }
    CSingleDocTemplate *tmpl() const { return app.GetDocTemplate(); }
    // These casts are unchecked and hold because makeTemplate's factories create exactly these
    // types.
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
        // Writes each new edit through a pointer to its member; the object names let a test find
        // the fields.
        for (auto [edit, name] : {std::pair{&width, "IDC_WIDTH"}, {&height, "IDC_HEIGHT"}, {&label, "IDC_TEXT"}}) {
            *edit = new QLineEdit(this);
            (*edit)->setObjectName(QString::fromLatin1(name));
            layout->addWidget(*edit);
        }
    }
    void DoDataExchange(CDataExchange &dx) override
    {
        // Each DDV call checks the member that the DDX call before it has just exchanged, so the
        // pairs must keep their order.
        DDX_Text(dx, height, m_height);
        DDV_MinMaxInt(dx, m_height, 2, 256);
        DDX_Text(dx, width, m_width);
        DDV_MinMaxInt(dx, m_width, 2, 256);
        DDX_Text(dx, label, m_text);
        DDV_MaxChars(dx, m_text, 5, label);
    }
    QLineEdit *width = nullptr;
    QLineEdit *height = nullptr;
    QLineEdit *label = nullptr;
    int m_width = 80;
    int m_height = 24;
    QString m_text = QStringLiteral("ab");
};

// Replaces existing content and returns the path, so a call can stand directly as an argument.
inline QString writeFile(const QString &path, const QByteArray &bytes = "x\r\n")
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}
