#pragma once

#include <QSizeF>

// The width of a receipt roll and what follows from it: the page width in
// points, the margin on every side and the scale of every size on the
// receipt (1 at 80 mm).
struct PaperWidth {
    static constexpr double kPointsPerMm = 72.0 / 25.4;
    static constexpr double k80mm = 80;
    static constexpr double k58mm = 58;

    double mm = k80mm;

    double pointWidth() const { return mm * kPointsPerMm; }
    double marginMm() const { return mm >= k80mm ? 5.0 : 3.0; }
    double margin() const { return marginMm() * kPointsPerMm; }
    double scale() const { return mm / k80mm; }
    double contentWidth() const { return pointWidth() - 2 * margin(); }
};
