#pragma once

#include <QByteArray>
#include <QString>

// How one-byte cells meet the clipboard's Unicode text: byte n is code point
// n (ISO 8859-1), so printable ASCII passes unchanged and Copy then Paste
// gives back the same bytes.
namespace cliptext {

QString CellsToClipboardText(const QByteArray &cells);
// Characters beyond U+00FF become "?" (one for a whole surrogate pair). The
// text ends at the first U+0000, so no zero byte ever reaches a cell.
QByteArray ClipboardTextToCells(const QString &text);

} // namespace cliptext
