#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace pdf {

// The modules of a QR code, row by row; true is a dark module.
struct QrMatrix {
    int size = 0;
    std::vector<bool> modules;

    bool dark(int x, int y) const { return modules[static_cast<size_t>(y * size + x)]; }

    // Byte-mode symbol at error-correction level L, the smallest version
    // that holds the data; none when the data does not fit any version.
    static std::optional<QrMatrix> encode(const QByteArray& data);
};

}  // namespace pdf
