#include "framework/ui/filedialog.h"

#include "framework/filelocation.h"
#include "framework/seam.h"
#include "framework/ui/framewnd.h"
#include "framework/ui/winapp.h"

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

// The Open dialog also takes "FILE:LINE" in its name field, a block of FILE.
class COpenFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    QString location;

protected:
    void accept() override
    {
        QString file;
        int line = 0;
        const QStringList chosen = selectedFiles();
        if (acceptMode() == AcceptOpen && chosen.size() == 1 && SplitFileLocation(chosen.first(), file, line)) {
            location = chosen.first();
            done(Accepted);
            return;
        }
        QFileDialog::accept();
    }
};

QString runQtFileDialog(const FileDialogRequest &request)
{
    QWidget *parent = CWinApp::Instance() ? CWinApp::Instance()->GetMainWnd() : nullptr;
    COpenFileDialog dialog(parent, request.title);
    // The widget dialog, always: the same on every desktop, and its name field
    // can be typed into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool open = request.kind == FileDialogKind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The replace question is asked by the caller, through the message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (request.nameFilters.isEmpty()) {
        dialog.setNameFilter(kAllFiles);
        // Here "*.*" would hide every name without a dot; the one filter means
        // all files, so the list is told to show everything whenever the
        // dialog applies the filter.
        if (auto *model = dialog.findChild<QFileSystemModel *>()) {
            auto showAll = [model] { model->setNameFilters({QStringLiteral("*")}); };
            showAll();
            QObject::connect(&dialog, &QFileDialog::filterSelected, model, showAll);
        }
    } else {
        const QString first = request.nameFilters.constFirst();
        dialog.setNameFilters(request.nameFilters);
        dialog.selectNameFilter(first);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Under another filter ("All Files") a name is taken as typed: many
        // files on this system have no suffix, and one would be added to any
        // name without it.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, first, suffix = request.defaultSuffix](const QString &filter) {
                             dialog.setDefaultSuffix(filter == first ? suffix : QString());
                         });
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
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    if (!dialog.location.isEmpty())
        return dialog.location;
    if (dialog.selectedFiles().isEmpty())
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

QString AfxOpenFileDialog(const QStringList &nameFilters, const QString &defaultSuffix)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.nameFilters = nameFilters;
    request.defaultSuffix = defaultSuffix;
    return Seam().Ask(runQtFileDialog, request);
}

FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter p)
{
    return Seam().Install(std::move(p));
}
