#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QStackedWidget;
class QToolBar;
class CFrameWnd;
class CScrollView;

// The print preview, shown inside the main frame in place of the view. It has
// its own bar (print, next and previous page, one or two pages, zoom in and
// out, close) whose prompts go to the frame's message pane. While it is shown
// the frame's menu bar and toolbars are hidden, the status bar stays, and the
// frame's own commands are off, so the main keys do nothing; Page Down and
// Page Up step through the pages and Esc closes it. The one or two page
// choice is kept in the application's preview page count.
class CPrintPreview : public QWidget
{
    Q_OBJECT
public:
    // Shows the preview of `view` in the frame that holds it. Without a
    // printer to lay the pages out for (no spooler, or none of its printers),
    // the pages are those of the locale's paper (Letter where the US system
    // of measures is used, A4 elsewhere). Returns the preview, or null.
    static CPrintPreview *Show(CScrollView &view);
    // The preview shown in `frame`, or null.
    static CPrintPreview *Current(const CFrameWnd &frame);

    int CurrentPage() const;
    int PageCount() const;
    int PagesShown() const { return m_pagesShown; }
    QPrintPreviewWidget *PreviewWidget() const { return m_preview; }
    QToolBar *Bar() const { return m_bar; }
    // "Page 2 of 5", or "Pages 1-2 of 5" with two pages side by side.
    QString PageText() const;

    void NextPage();
    void PrevPage();
    // Switches between one page and two pages side by side.
    void TogglePages();
    // Ends the preview: the view, the bars and the commands come back.
    void ClosePreview();
    // Ends the preview and prints with the print dialog; without a printer
    // the preview stays and the message says why nothing can be printed.
    void PrintFromPreview();
    // The printer the pages are laid out for: the run's printer, or the
    // preview's own sheet of the locale's paper when there is no printer.
    QPrinter &LayoutPrinter() const;

private:
    CPrintPreview(CFrameWnd &frame, CScrollView &view, QStackedWidget &stack);
    ~CPrintPreview() override;

    QAction *AddButton(const QString &text, const QString &prompt, const std::function<void()> &run,
                       QKeySequence key = {});
    void ApplyPages();
    void ShowPageText();
    void EnterFrame();
    void LeaveFrame();
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::unique_ptr<QPrinter> m_sheet;
    QPointer<CFrameWnd> m_frame;
    QPointer<CScrollView> m_view;
    QPointer<QStackedWidget> m_stack;
    QToolBar *m_bar = nullptr;
    QPrintPreviewWidget *m_preview = nullptr;
    QAction *m_pagesAction = nullptr;
    QLabel *m_pageLabel = nullptr;
    QList<QPointer<QWidget>> m_hiddenBars;
    int m_pagesShown = 1;
    bool m_closing = false;
};
