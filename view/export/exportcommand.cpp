/*
 * Takes an export from the dialog to the finished file and reports a failed save in a message box.
 * The bytes are made in full before WriteExport is called, so a cancelled dialog, a refused
 * replacement or an image that comes out empty ends the command before the target is written.
 */
#include "view/export/exportcommand.h"

#include "document/drawingexport.h"
#include "document/orvendaldoc.h"
#include "framework/message.h"
#include "view/export/exportdialog.h"

#include <QDir>
#include <QFileInfo>

namespace drawingexport {

namespace {

// The format chosen last in this run, offered again next time.
Format &LastFormat()
{
    // Handed out by reference, so ExportDrawing can assign the new choice through the call.
    static Format format = Format::Png;
    return format;
}

QString InitialPath(const COrvendalDoc &doc, Format format)
{
    const QString path = doc.GetPathName();
    if (path.isEmpty())
        return QDir::current().filePath(QStringLiteral("drawing") + Extension(format));
    // Only the last suffix is replaced: plan.v2.txt is offered as plan.v2.png, in the document's
    // own folder.
    const QFileInfo file(path);
    return file.dir().filePath(file.completeBaseName() + Extension(format));
}

void ReportFailure(textfile::SaveResult result)
{
    switch (result) {
    case textfile::SaveResult::Ok:
        return;
    case textfile::SaveResult::OpenFailed:
        AfxMessageBox(QStringLiteral("File error"));
        return;
    case textfile::SaveResult::WriteFailed:
        AfxMessageBox(QStringLiteral("Write error"));
        return;
    case textfile::SaveResult::CommitFailed:
        AfxMessageBox(QStringLiteral("Can't close file"));
        return;
    }
}

} // namespace

void ExportDrawing(const COrvendalDoc &doc, const CExportLook &look, QWidget *parent)
{
    if (!doc.m_rows)
        return;
    const std::optional<CExportChoice> choice =
        AskExportFile(CExportChoice{InitialPath(doc, LastFormat()), LastFormat()}, parent);
    if (!choice)
        return;
    // Stored before the question about replacing, so the format is remembered even when the answer
    // is no.
    LastFormat() = choice->filter;
    if (QFileInfo::exists(choice->path)) {
        const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(choice->path).fileName());
        if (AfxMessageBox(question, MsgButtons::YesNo, MsgIcon::Exclamation) != MsgAnswer::Yes)
            return;
    }
    CExportLook withTitle = look;
    withTitle.title = doc.GetTitle();
    const QList<QByteArray> block = BlockRows(doc.m_rows, ExportRect(doc));
    const QByteArray bytes = ExportBytes(block, choice->filter, withTitle);
    // Empty bytes count as a failure except for text, where an empty file is accepted.
    if (bytes.isEmpty() && choice->filter != Format::Text) {
        AfxMessageBox(QStringLiteral("Write error"));
        return;
    }
    ReportFailure(WriteExport(choice->path, bytes));
}

} // namespace drawingexport
