#pragma once

// Reading documents back the way a user meets them: the PDF through
// poppler's tools, the QR code through a barcode reader.

#include "core/services/pdf/pdf_document.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace doctest_tools {

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
};

inline ToolResult runTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000)) return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput()};
}

inline QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

struct PdfInfo {
    int pages = 0;
    double width = 0;
    double height = 0;
};

// pdfinfo of the first page (every page of our documents has one size).
inline PdfInfo pdfInfo(const QByteArray& pdfBytes) {
    QTemporaryDir dir;
    const ToolResult r = runTool(QStringLiteral("pdfinfo"), {writeTemp(dir, QStringLiteral("doc.pdf"), pdfBytes)});
    PdfInfo info;
    const QString text = QString::fromUtf8(r.out);
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(text);
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

// A text without its invisible direction controls: the isolates a document
// puts around values, and the embedding marks pdftotext writes around runs.
inline QString withoutBidiControls(QString text) {
    static const QRegularExpression controls(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(controls);
}

// The text poppler extracts, one page or all (page 0). Arabic comes out in
// the contextual glyph forms it was shaped to; `normalized` folds them back
// to plain letters and drops the direction marks poppler writes around
// runs, the way a search would. `layout` keeps each printed row on one line
// of text.
inline QString pdfToText(const QByteArray& pdfBytes, int page = 0, bool normalized = true, bool layout = false) {
    QTemporaryDir dir;
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << writeTemp(dir, QStringLiteral("doc.pdf"), pdfBytes) << QStringLiteral("-");
    const QString text = QString::fromUtf8(runTool(QStringLiteral("pdftotext"), args).out);
    return normalized ? withoutBidiControls(text.normalized(QString::NormalizationForm_KC)) : text;
}

inline QString pdfFonts(const QByteArray& pdfBytes) {
    QTemporaryDir dir;
    return QString::fromUtf8(
        runTool(QStringLiteral("pdffonts"), {writeTemp(dir, QStringLiteral("doc.pdf"), pdfBytes)}).out);
}

// Every QR code zbar finds in the image, as raw text.
inline QStringList decodeQr(const QImage& image) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("page.png"));
    image.save(path);
    const ToolResult r =
        runTool(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                            QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), path});
    QStringList codes;
    for (const QString& line : QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) codes << line;
    return codes;
}

// tag → value of a TLV payload; none when the records do not add up.
inline std::optional<QMap<int, QByteArray>> parseTlv(const QByteArray& payload) {
    QMap<int, QByteArray> records;
    qsizetype i = 0;
    while (i < payload.size()) {
        if (i + 2 > payload.size()) return std::nullopt;
        const int tag = static_cast<unsigned char>(payload[i]);
        const int length = static_cast<unsigned char>(payload[i + 1]);
        if (i + 2 + length > payload.size()) return std::nullopt;
        records.insert(tag, payload.mid(i + 2, length));
        i += 2 + length;
    }
    return records;
}

// The text operations of a page whose text, read without its direction
// controls, equals `text`.
inline std::vector<pdf::TextOp> textOps(const pdf::Page& page, const QString& text) {
    std::vector<pdf::TextOp> found;
    for (const pdf::Op& op : page.ops)
        if (const auto* t = std::get_if<pdf::TextOp>(&op); t && withoutBidiControls(t->block->text().text) == text)
            found.push_back(*t);
    return found;
}

// Every text operation of a page.
inline std::vector<pdf::TextOp> allTextOps(const pdf::Page& page) {
    std::vector<pdf::TextOp> found;
    for (const pdf::Op& op : page.ops)
        if (const auto* t = std::get_if<pdf::TextOp>(&op)) found.push_back(*t);
    return found;
}

// Where the widest line of a placed text starts, after its alignment.
inline double inkLeft(const pdf::TextOp& op) {
    const Qt::Alignment align = op.block->text().resolvedAlignment();
    if (align & Qt::AlignHCenter) return op.topLeft.x() + (op.boxWidth - op.block->width()) / 2;
    if (align & Qt::AlignRight) return op.topLeft.x() + op.boxWidth - op.block->width();
    return op.topLeft.x();
}

inline std::vector<pdf::QrOp> qrOps(const pdf::Document& document) {
    std::vector<pdf::QrOp> found;
    for (const pdf::Page& page : document.pages)
        for (const pdf::Op& op : page.ops)
            if (const auto* q = std::get_if<pdf::QrOp>(&op)) found.push_back(*q);
    return found;
}

}  // namespace doctest_tools
