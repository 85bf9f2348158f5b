#include "view/cells/pointerpane.h"

#include "document/orvendaldoc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CPointerPane CPointerPane::Band(int x1, int y1, int x2, int y2)
{
    // The corners bound a half-open rectangle: the far corner's own column
    // and row lie outside it.
    return {Kind::Band, std::abs(x2 - x1), std::abs(y2 - y1)};
}

QString CPointerPane::Text() const
{
    // Made once per cell the pointer enters, so without QString::arg's
    // parsing and its temporaries.
    const char *format = nullptr;
    switch (kind) {
    case Kind::Cell:
        format = "%d, %d";
        break;
    case Kind::Band:
        format = "%d x %d";
        break;
    case Kind::Blank:
        return QString();
    }
    char text[32];
    const int length = std::snprintf(text, sizeof text, format, x, y);
    return QString::fromLatin1(text, std::clamp(length, 0, int(sizeof text) - 1));
}

QStringList PointerPaneTexts()
{
    constexpr int kMax = COrvendalDoc::kMaxSize;
    return {CPointerPane::Cell(kMax - 1, kMax - 1).Text(), CPointerPane::Band(0, 0, kMax, kMax).Text()};
}
