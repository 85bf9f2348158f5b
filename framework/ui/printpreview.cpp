/*
 * Shows a view's printed pages inside the main frame and gives the frame back afterwards. Show
 * builds the preview, and EnterFrame turns the frame's commands off, hides its bars and puts the
 * preview in the central stack; ClosePreview undoes this through LeaveFrame and deletes the
 * preview later. The pages come from Qt's preview widget, which asks for them by signal and gets
 * them from CPrintJob::PaintPages, the routine that also paints the real job. Frame, view and
 * stack are held by guarded pointers, because the preview doesn't own them and they may go first.
 */
#include "framework/ui/printpreview.h"

#include "framework/message.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/printjob.h"
#include "framework/ui/scrollview.h"
#include "framework/ui/winapp.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
int RememberedPages()
{
    CWinApp *app = CWinApp::Instance();
    // Any stored count other than 2 is taken as 1, as is a missing application object.
    return app && app->PreviewPages() == 2 ? 2 : 1;
}
} // namespace

CPrintPreview *CPrintPreview::Show(CScrollView &view)
{
    // The view must sit in a window that is a CFrameWnd; in any other there is no stack to use and
    // no preview is made.
    auto *frame = qobject_cast<CFrameWnd *>(view.window());
    if (!frame)
        return nullptr;
    if (CPrintPreview *shown = Current(*frame))
        return shown;
    // The preview takes the view's place in the frame's central stack.
    auto *preview = new CPrintPreview(*frame, view, *frame->CentralStack());
    preview->EnterFrame();
    return preview;
}

CPrintPreview *CPrintPreview::Current(const CFrameWnd &frame)
{
    for (CPrintPreview *p : frame.findChildren<CPrintPreview *>()) {
        // While LeaveFrame runs, a closing preview is still a child of the frame. The flag, set
        // before that, keeps Show from handing out a preview about to go.
        if (!p->m_closing)
            return p;
    }
    return nullptr;
}

// The choice between the run's printer and a private sheet is made once, here. It must come before
// the body, which passes LayoutPrinter() to the preview widget.
CPrintPreview::CPrintPreview(CFrameWnd &frame, CScrollView &view, QStackedWidget &stack)
    : m_sheet(CPrintJob::CanStart(CPrintJob::AppPrinter()) ? nullptr : CPrintJob::NewLocalePaperPrinter()),
      m_frame(&frame), m_view(&view), m_stack(&stack), m_pagesShown(RememberedPages())
{
    setObjectName(QStringLiteral("printPreview"));
    m_bar = new QToolBar(this);
    m_bar->setObjectName(QStringLiteral("printPreviewBar"));
    m_bar->installEventFilter(this);
    m_preview = new QPrintPreviewWidget(&LayoutPrinter(), this);
    m_preview->setObjectName(QStringLiteral("printPreviewPages"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_preview, 1);

    AddButton(tr("&Print..."), tr("Print the previewed document"), [this] { PrintFromPreview(); });
    AddButton(tr("&Next Page"), tr("Show the next page"), [this] { NextPage(); },
              QKeySequence(Qt::Key_PageDown));
    AddButton(tr("Pre&v Page"), tr("Show the previous page"), [this] { PrevPage(); },
              QKeySequence(Qt::Key_PageUp));
    m_pagesAction = AddButton(QString(), tr("Show one page or two pages at a time"),
                              [this] { TogglePages(); });
    AddButton(tr("Zoom &In"), tr("Enlarge the preview"), [this] { m_preview->zoomIn(); });
    AddButton(tr("Zoom &Out"), tr("Reduce the preview"), [this] { m_preview->zoomOut(); });
    AddButton(tr("&Close"), tr("Close print preview mode"), [this] { ClosePreview(); },
              QKeySequence(Qt::Key_Escape));
    m_bar->addSeparator();
    m_pageLabel = new QLabel(m_bar);
    m_pageLabel->setObjectName(QStringLiteral("printPreviewPage"));
    m_pageLabel->setContentsMargins(6, 0, 6, 0);
    m_bar->addWidget(m_pageLabel);
    // The widget reports a new layout and every change of its current page,
    // scrolling included.
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &CPrintPreview::ShowPageText);

    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) {
        // The signal can arrive after the view has been deleted; the pages are then left
        // unpainted. Otherwise the default range paints them all.
        if (!m_view)
            return;
        QPainter painter(printer);
        CPrintJob::PaintPages(painter, *printer, *m_view);
    });
    // This comes last because it sets the text of the pages button and of the page label, which
    // must both exist by now.
    ApplyPages();
}

CPrintPreview::~CPrintPreview() = default;

QPrinter &CPrintPreview::LayoutPrinter() const
{
    return m_sheet ? *m_sheet : CPrintJob::AppPrinter();
}

QAction *CPrintPreview::AddButton(const QString &text, const QString &prompt,
                                  const std::function<void()> &run, QKeySequence key)
{
    QAction *action = m_bar->addAction(text);
    action->setData(prompt);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        // Window context lets the keys work while the focus is on the pages and not on the bar.
        action->setShortcutContext(Qt::WindowShortcut);
    }
    connect(action, &QAction::triggered, this, run);
    connect(action, &QAction::hovered, this, [this, prompt] {
        if (m_frame)
            m_frame->SetMessageText(prompt);
    });
    return action;
}

bool CPrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the bar takes its prompt away, as leaving a menu does.
    if (watched == m_bar && event->type() == QEvent::Leave && m_frame)
        m_frame->SetMessageText(QString());
    return QWidget::eventFilter(watched, event);
}

int CPrintPreview::CurrentPage() const { return m_preview->currentPage(); }

QString CPrintPreview::PageText() const
{
    const int count = m_preview->pageCount();
    const int page = std::max(1, m_preview->currentPage());
    if (m_pagesShown == 2 && page > 1) {
        // Facing pages open as a book does: page 1 alone, then 2 with 3,
        // 4 with 5, and so on.
        const int first = page % 2 ? page - 1 : page;
        // With 6 pages, page 5 is odd, so the pair starts at 4 and reads "Pages 4-5 of 6". Page 6
        // would pair with a page 7 that isn't there, so it reads "Page 6 of 6".
        if (first + 1 <= count)
            return tr("Pages %1-%2 of %3").arg(first).arg(first + 1).arg(count);
        return tr("Page %1 of %2").arg(first).arg(count);
    }
    return tr("Page %1 of %2").arg(page).arg(count);
}

void CPrintPreview::ShowPageText()
{
    m_pageLabel->setText(PageText());
}
int CPrintPreview::PageCount() const { return m_preview->pageCount(); }

void CPrintPreview::NextPage()
{
    // Two pages at a time moves by a whole pair: from page 1 to 3, shown as 2-3, and from 2 to 4.
    // The result is held to the page count here, and to 1 in PrevPage, where 2 - 2 = 0 becomes 1.
    const int step = m_pagesShown == 2 ? 2 : 1;
    m_preview->setCurrentPage(std::min(m_preview->pageCount(), m_preview->currentPage() + step));
    ShowPageText();
}

void CPrintPreview::PrevPage()
{
    const int step = m_pagesShown == 2 ? 2 : 1;
    m_preview->setCurrentPage(std::max(1, m_preview->currentPage() - step));
    ShowPageText();
}

void CPrintPreview::TogglePages()
{
    m_pagesShown = m_pagesShown == 2 ? 1 : 2;
    // The choice goes to the application too, so the next preview opens with it through
    // RememberedPages.
    if (CWinApp *app = CWinApp::Instance())
        app->SetPreviewPages(m_pagesShown);
    ApplyPages();
}

void CPrintPreview::ApplyPages()
{
    // The current page is noted before the change of mode and set again after the refit, so that
    // switching keeps the reader's place. The button names the mode it leads to, not the one now
    // shown.
    const int page = m_preview->currentPage();
    m_preview->setViewMode(m_pagesShown == 2 ? QPrintPreviewWidget::FacingPagesView
                                             : QPrintPreviewWidget::SinglePageView);
    m_preview->fitInView();
    if (page > 0)
        m_preview->setCurrentPage(page);
    m_pagesAction->setText(m_pagesShown == 2 ? tr("&One Page") : tr("&Two Page"));
    ShowPageText();
}

void CPrintPreview::EnterFrame()
{
    // 1. The frame's commands go off first, so no key reaches them once the
    //    preview is up. 2. The bars go, the status bar stays. 3. The preview
    //    takes the view's place and the focus.
    m_frame->SetPreviewMode(true);
    QList<QWidget *> bars;
    if (QWidget *menu = m_frame->menuWidget())
        bars.append(menu);
    for (QToolBar *bar : m_frame->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
        bars.append(bar);
    for (QWidget *bar : bars) {
        // Only bars visible now are hidden and noted, so LeaveFrame won't bring up a toolbar that
        // was already off.
        if (bar->isVisible()) {
            m_hiddenBars.append(bar);
            bar->hide();
        }
    }
    m_stack->addWidget(this);
    m_stack->setCurrentWidget(this);
    m_preview->setFocus();
    m_frame->SetMessageText(QString());
}

void CPrintPreview::LeaveFrame()
{
    if (m_stack) {
        // Taking a widget out of a stack doesn't delete it; ClosePreview sees to that.
        m_stack->removeWidget(this);
        if (m_view)
            m_stack->setCurrentWidget(m_view);
    }
    // A bar deleted during the preview has left a null pointer here and is passed over.
    for (const QPointer<QWidget> &bar : std::as_const(m_hiddenBars)) {
        if (bar)
            bar->show();
    }
    m_hiddenBars.clear();
    if (m_frame) {
        m_frame->SetPreviewMode(false);
        m_frame->SetMessageText(QString());
    }
    if (m_view)
        m_view->setFocus();
}

void CPrintPreview::ClosePreview()
{
    if (m_closing)
        return;
    // Set before anything else, so a second call, even one made while the frame is being restored,
    // does nothing.
    m_closing = true;
    LeaveFrame();
    hide();
    // Without a parent the preview is out of the frame's children at once. The deletion itself
    // waits for the event loop, since this may be running from an action on the preview's own bar.
    setParent(nullptr);
    deleteLater();
}

void CPrintPreview::PrintFromPreview()
{
    // With no printer the dialog could only offer a file; say why instead.
    if (!CPrintJob::CanStart(CPrintJob::AppPrinter())) {
        AfxMessageBox(CPrintJob::CouldNotStartText() + QLatin1Char('\n') + CPrintJob::NoPrinterText());
        return;
    }
    // Guarded copies are taken so that printing doesn't depend on the members of a preview already
    // closed. Closing comes first, so the dialog opens over the restored frame; cancelling it
    // doesn't bring the preview back.
    QPointer<CScrollView> view = m_view;
    QPointer<CFrameWnd> frame = m_frame;
    ClosePreview();
    if (view)
        CPrintJob::Print(*view, PrintStart::Dialog, frame);
}
