#include "view/cells/pointerpane.h"

#include <cstdlib>

CPointerPane CPointerPane::Band(int x1, int y1, int x2, int y2)
{
    // The corners bound a half-open rectangle: the far corner's own column
    // and row lie outside it.
    return {Kind::Band, std::abs(x2 - x1), std::abs(y2 - y1)};
}

QString CPointerPane::Text() const
{
    switch (kind) {
    case Kind::Cell:
        return QStringLiteral("%1, %2").arg(x).arg(y);
    case Kind::Band:
        return QStringLiteral("%1 x %2").arg(x).arg(y);
    case Kind::Blank:
        break;
    }
    return QString();
}
