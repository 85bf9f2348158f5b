#pragma once

#include "view/export/drawingexporter.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The File > Export chooser, behind a seam like the other file dialogs: the
// program shows a save dialog with one filter per format, tests install a
// presenter that answers with a path and a filter.
namespace drawingexport {

struct CExportChoice
{
    QString path;
    Format filter = Format::Png;  // the format of the filter chosen
};

// The dialog's filters, in order, and the format each stands for.
QStringList ExportFilters();
std::optional<Format> FormatOfFilter(const QString &filter);

// The format to write: the name's extension when it names one, else the
// filter's, whose extension is then added to the name.
CExportChoice ResolveChoice(const CExportChoice &choice);

using ExportDialogPresenter = std::function<std::optional<CExportChoice>(const CExportChoice &initial)>;
ExportDialogPresenter SetExportDialogPresenter(ExportDialogPresenter presenter);

// Nothing when the user cancelled; the answer is resolved.
std::optional<CExportChoice> AskExportFile(const CExportChoice &initial, QWidget *parent);

} // namespace drawingexport
