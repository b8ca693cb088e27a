/*
 * Picks the direction of document texts from their content and wraps values in Unicode isolates,
 * so mixed Arabic and Latin text keeps its order.
 */
#include "core/services/pdf/pdf_i18n.h"

namespace {

// The pattern behind pdfTextDir, compiled once.
const QRegularExpression& arabicRe() {
    static const QRegularExpression pattern(QStringLiteral(
        "[\\x{0600}-\\x{06FF}\\x{0750}-\\x{077F}\\x{08A0}-\\x{08FF}\\x{FB50}-\\x{FDFF}\\x{FE70}-\\x{FEFF}]"));
    return pattern;
}

}  // namespace

Qt::LayoutDirection pdfTextDir(const QString& text) {
    return arabicRe().match(text).hasMatch() ? Qt::RightToLeft : Qt::LeftToRight;
}

pdf::PdfText pdfText(const QString& text, const pdf::TextStyle& style, std::optional<Qt::Alignment> alignment) {
    return pdf::PdfText{text, style, alignment, pdfTextDir(text)};
}

QString pdfIsolate(const QString& value) {
    if (value.isEmpty()) return value;
    return QChar(0x2068) + value + QChar(0x2069);
}

QString pdfLabel(const QString& arabic, const QString& english, bool bilingual, bool arabicFlag) {
    // The line break stays outside the isolates, because each line becomes a paragraph of its own
    // and needs its opening and closing mark together.
    if (bilingual) return pdfIsolate(arabic) + QLatin1Char('\n') + pdfIsolate(english);
    return arabicFlag ? arabic : english;
}
