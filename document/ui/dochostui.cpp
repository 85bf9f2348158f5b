#include "document/ui/dochostui.h"

#include "document/cliptext.h"
#include "document/ui/docsizedlg.h"
#include "document/ui/textdlg.h"
#include "framework/ui/filedialog.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/winapp.h"

#include <QClipboard>
#include <QTimer>
#include <QGuiApplication>
#include <QMimeData>

CDocHostUi::CDocHostUi()
{
    WatchClipboard();
}

QWidget *CDocHostUi::DialogParent()
{
    CWinApp *app = CWinApp::Instance();
    return app ? app->GetMainWnd() : nullptr;
}

void CDocHostUi::ShowStatusMessage(const QString &text)
{
    // Once the menu that chose the command has closed, which empties the pane.
    if (auto *frame = qobject_cast<CFrameWnd *>(DialogParent()))
        QTimer::singleShot(0, frame, [frame, text] { frame->SetMessageText(text); });
}

bool CDocHostUi::AskDocSize(int &width, int &height)
{
    CDocSizeDlg dlg(DialogParent());
    dlg.m_width = width;
    dlg.m_height = height;
    if (dlg.DoModal() != CDialog::IDOK)
        return false;
    width = dlg.m_width;
    height = dlg.m_height;
    return true;
}

bool CDocHostUi::AskText(QByteArray &text)
{
    CTextDlg dlg(DialogParent());
    if (dlg.DoModal() != CDialog::IDOK)
        return false;
    text = cliptext::ClipboardTextToCells(dlg.m_text);
    return true;
}

bool CDocHostUi::AskLibraryFile(QString &path)
{
    // Many library parts on this system have no suffix: "All Files" takes a
    // name as typed.
    const QString chosen = AfxOpenFileDialog(
        {QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")}, QStringLiteral("txt"));
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

// The clipboard exists only once the application object does; the host may
// be made before it.
void CDocHostUi::WatchClipboard() const
{
    if (m_watching || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    m_watching = true;
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
                     [this] { ClipboardChanged(); });
    ClipboardChanged();
}

void CDocHostUi::ClipboardChanged() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    m_hasText = data && data->hasText();
}

bool CDocHostUi::ClipboardHasText() const
{
    WatchClipboard();
    return m_hasText;
}

std::optional<QByteArray> CDocHostUi::ClipboardText() const
{
    WatchClipboard();
    if (!m_watching)
        return std::nullopt;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasText())
        return std::nullopt;
    return cliptext::ClipboardTextToCells(data->text());
}

void CDocHostUi::SetClipboardText(const QByteArray &text)
{
    WatchClipboard();
    if (!m_watching)
        return;
    QGuiApplication::clipboard()->setText(cliptext::CellsToClipboardText(text), QClipboard::Clipboard);
    // Our own change is seen at once, not only when the signal arrives.
    m_hasText = true;
}
