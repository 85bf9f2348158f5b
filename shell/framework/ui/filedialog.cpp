#include "shell/framework/ui/filedialog.h"

#include "shell/framework/seam.h"
#include "shell/framework/ui/framewnd.h"
#include "shell/framework/ui/winapp.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

namespace {

CSeam<QString(const FileDialogRequest &)> &Seam()
{
    static CSeam<QString(const FileDialogRequest &)> seam;
    return seam;
}

const QString kAllFiles = QStringLiteral("All Files (*.*)");

QString runQtFileDialog(const FileDialogRequest &request)
{
    QWidget *parent = CWinApp::Instance() ? CWinApp::Instance()->GetMainWnd() : nullptr;
    QFileDialog dialog(parent, request.title);
    // The widget dialog, always: the same on every desktop, and its name field
    // can be typed into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool open = request.kind == FileDialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The replace question is asked by the caller, through the message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(kAllFiles);

    // Here "*.*" would hide every name without a dot; the one filter means all
    // files, so the list is told to show everything whenever the dialog
    // applies the filter.
    if (auto *model = dialog.findChild<QFileSystemModel *>()) {
        auto showAll = [model] { model->setNameFilters({QStringLiteral("*")}); };
        showAll();
        QObject::connect(&dialog, &QFileDialog::filterSelected, model, showAll);
    }

    if (!request.initialPath.isEmpty()) {
        const QFileInfo info(request.initialPath);
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            dialog.setDirectory(info.absolutePath());
            if (!open)
                dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString AfxFileDialog(FileDialogKind kind, const QString &initialPath)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = kind == FileDialogKind::Open ? QStringLiteral("Open") : QStringLiteral("Save As");
    request.initialPath = initialPath;
    return Seam().Ask(runQtFileDialog, request);
}

FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter p)
{
    return Seam().Install(std::move(p));
}
