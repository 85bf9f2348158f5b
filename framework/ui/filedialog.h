#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The file choosers, behind one seam like the message box: the program calls
// AfxFileDialog, tests install a presenter that answers with a path. Open and
// Save As offer the one filter "All Files (*.*)" and add no extension; a
// chooser with filters of its own (AfxOpenFileDialog) starts on the first and
// adds its default suffix to a typed name only while that filter is chosen.
enum class FileDialogKind { Open, SaveAs };

struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString title;       // "Open" or "Save As"
    QString initialPath; // the folder or file to start from; may be empty
    QStringList nameFilters; // empty: "All Files (*.*)", showing every file
    QString defaultSuffix;   // added under the first filter, as "txt"
};

// Returns the chosen path, empty when the chooser was cancelled.
using FileDialogPresenter = std::function<QString(const FileDialogRequest &)>;

QString AfxFileDialog(FileDialogKind kind, const QString &initialPath = QString());
QString AfxOpenFileDialog(const QStringList &nameFilters, const QString &defaultSuffix);
FileDialogPresenter SetFileDialogPresenter(FileDialogPresenter presenter);
