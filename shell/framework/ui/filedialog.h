#pragma once

#include <QString>
#include <functional>

// The Open and Save As file choosers, behind one seam like the message box:
// the program calls AfxFileDialog, tests install a presenter that answers with
// a path. Both offer the one filter "All Files (*.*)" and add no extension.
enum class FileDialogKind { Open, SaveAs };

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString title;       // "Open" or "Save As"
    QString initialPath; // the folder or file to start from; may be empty
};

// Returns the chosen path, empty when the chooser was cancelled.
using FileDialogPresenter = std::function<QString(const FileDialogRequest &)>;

QString AfxFileDialog(FileDialogKind kind, const QString &initialPath = QString());
FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter);
