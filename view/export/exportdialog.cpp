/*
 * Asks where and in which format to export, and settles the answer into one path and one format.
 * AskExportFile sends the request through a seam with the Qt dialog as its real answerer, drops an
 * empty reply, then weighs the name against the filter and makes the path absolute. One table ties
 * formats to filter texts, so the dialog's list and the lookups in both directions agree.
 */
#include "view/export/exportdialog.h"

#include "framework/seam.h"

#include <QFileDialog>
#include <QFileInfo>

namespace drawingexport {

namespace {

struct CFilter
{
    Format format;
    const char *text;
};

// Each text must be unique, because FormatOfFilter returns the first exact match. The first entry
// is also what FilterOf falls back to.
const CFilter kFilters[] = {
    {Format::Png, "PNG image (*.png)"},
    {Format::Svg, "SVG image (*.svg)"},
    {Format::SvgLines, "SVG line art (*.svg)"},
    {Format::Html, "HTML page (*.html)"},
    {Format::Text, "Text with LF line ends (*.txt)"},
};

// The one instance that installing and asking share, built at the first call.
CSeam<std::optional<CExportChoice>(const CExportChoice &)> &Seam()
{
    static CSeam<std::optional<CExportChoice>(const CExportChoice &)> seam;
    return seam;
}

QString FilterOf(Format format)
{
    for (const CFilter &f : kFilters)
        if (f.format == format)
            return QLatin1String(f.text);
    return QLatin1String(kFilters[0].text);
}

std::optional<CExportChoice> RunQtDialog(const CExportChoice &initial, QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Export"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The replace question is asked after the format has decided the name.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(ExportFilters());
    dialog.selectNameFilter(FilterOf(initial.filter));
    const QFileInfo start(initial.path);
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    // Switching the filter switches the extension of the name typed so far.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        const std::optional<Format> format = FormatOfFilter(filter);
        // With no name typed, Qt returns the current directory here, which must not be turned into
        // a file name.
        const QStringList chosen = dialog.selectedFiles();
        if (!format || chosen.isEmpty() || QFileInfo(chosen.first()).isDir())
            return;
        // Only the last suffix is replaced, so "plan.v2.png" keeps "plan.v2" before the new
        // extension.
        dialog.selectFile(QFileInfo(chosen.first()).completeBaseName() + Extension(*format));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    CExportChoice choice;
    choice.path = dialog.selectedFiles().constFirst();
    // A filter text missing from the table leaves the format the dialog was opened with.
    choice.filter = FormatOfFilter(dialog.selectedNameFilter()).value_or(initial.filter);
    return choice;
}

} // namespace

QStringList ExportFilters()
{
    QStringList filters;
    for (const CFilter &f : kFilters)
        filters << QLatin1String(f.text);
    return filters;
}

std::optional<Format> FormatOfFilter(const QString &filter)
{
    for (const CFilter &f : kFilters)
        if (filter == QLatin1String(f.text))
            return f.format;
    return std::nullopt;
}

CExportChoice ResolveChoice(const CExportChoice &choice)
{
    CExportChoice resolved = choice;
    const std::optional<Format> byName = FormatFromPath(choice.path);
    if (!byName) {
        // The extension is appended, not swapped in, so a dot inside the typed name survives.
        resolved.path += Extension(choice.filter);
        return resolved;
    }
    // Both SVG styles write .svg; the filter tells them apart.
    const bool svgFilter = choice.filter == Format::Svg || choice.filter == Format::SvgLines;
    // "a.svg" under the line art filter stays line art, under the PNG filter it becomes plain SVG,
    // and "a.png" under either SVG filter becomes PNG.
    resolved.filter = *byName == Format::Svg && svgFilter ? choice.filter : *byName;
    return resolved;
}

ExportDialogPresenter SetExportDialogPresenter(ExportDialogPresenter presenter)
{
    return Seam().Install(std::move(presenter));
}

std::optional<CExportChoice> AskExportFile(const CExportChoice &initial, QWidget *parent)
{
    const auto real = [parent](const CExportChoice &start) { return RunQtDialog(start, parent); };
    const std::optional<CExportChoice> answer = Seam().Ask(real, initial);
    // The empty path is caught before resolving, which would otherwise make a file name of the
    // extension alone.
    if (!answer || answer->path.isEmpty())
        return std::nullopt;
    CExportChoice resolved = ResolveChoice(*answer);
    // A presenter may answer with a relative name, which is taken from the working directory.
    resolved.path = QFileInfo(resolved.path).absoluteFilePath();
    return resolved;
}

} // namespace drawingexport
