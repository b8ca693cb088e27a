/*
 * Turns bytes into a square of dark and light modules with libqrencode, whose symbol is freed on
 * every return path.
 */
#include "core/services/pdf/qr_matrix.h"

#include <qrencode.h>

#include <memory>

namespace pdf {

std::optional<QrMatrix> QrMatrix::encode(const QByteArray& data) {
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_L),
        &QRcode_free);
    if (!code) return std::nullopt;
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.modules.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
    // The library keeps one byte per module; only its lowest bit says dark, the others carry
    // layout flags.
    for (size_t i = 0; i < matrix.modules.size(); ++i) matrix.modules[i] = (code->data[i] & 1) != 0;
    return matrix;
}

}  // namespace pdf
