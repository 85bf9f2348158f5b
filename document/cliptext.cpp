/*
 * Converts between cell bytes and clipboard text by Latin-1 value, one character for each cell.
 */
#include "document/cliptext.h"

namespace cliptext {

QString CellsToClipboardText(const QByteArray &cells)
{
    return QString::fromLatin1(cells);
}

QByteArray ClipboardTextToCells(const QString &text)
{
    QByteArray cells;
    cells.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u == 0)
            break;
        if (u <= 0xFF) {
            cells.append(static_cast<char>(u));
            continue;
        }
        // The low half is skipped here; a surrogate without its partner gets a "?" of its own.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        cells.append('?');
    }
    return cells;
}

} // namespace cliptext
