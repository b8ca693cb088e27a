/*
 * Prepares what the receipt and the A4 layout both need: fonts, store settings, logo, VAT split
 * and QR text. The document builders that take no store load the fonts first, then the store, and
 * hand over to the overload that draws; the byte builders only turn such a document into PDF. The
 * store loader and the logo cache are shared by the whole process, each behind its own mutex, so a
 * loader or default logo set once serves later documents. Problems with settings, logo or QR text
 * are absorbed here and the document is still built with a default or without that part.
 */
#include "shared/documents/invoice_pdf_service.h"

#include "core/logging/file_logger.h"
#include "core/services/pdf/pdf_fonts.h"
#include "core/services/zatca/zatca_qr_generator.h"
#include "core/utils/app_paths.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <mutex>

namespace {

const QString kSource = QStringLiteral("InvoicePdfService");
const QString kDefaultLogoAsset = QStringLiteral("images/logo.png");
// Logos are shown at most 72 pt wide; more pixels only make the file bigger.
constexpr int kMaxLogoPixels = 600;

struct StoreSource {
    std::mutex mutex;
    InvoicePdfService::StoreLoader loader;
};

// A function-local static is built on first use, so a loader can be set even while other statics
// are still being initialised.
StoreSource& storeSource() {
    static StoreSource s;
    return s;
}

// One image with the path it was made for; a changed path or a settings
// save replaces it.
struct LogoCache {
    // Held by loadLogo through the file read as well, so two documents built at once do not decode
    // the same logo twice.
    std::mutex mutex;
    std::optional<QImage> image;
    // The path that was asked for, not the file the image came from; after a fallback it names the
    // logo that could not be read.
    QString path;
    QString defaultAsset = kDefaultLogoAsset;
};

LogoCache& logoCache() {
    static LogoCache cache;
    return cache;
}

// Absolute paths pass through. "assets/images/logo.png" loses its seven-character prefix and is
// looked up as "images/logo.png", so keys with and without the prefix reach the same file.
QString assetFile(const QString& key) {
    if (QFileInfo(key).isAbsolute()) return key;
    QString relative = key;
    if (relative.startsWith(QLatin1String("assets/"))) relative = relative.mid(7);
    return AppPaths::assetPath(relative);
}

// Throws both when the file cannot be opened and when its bytes are no image; loadLogo relies on
// that to move on to the default.
QImage readImage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(f.errorString().toStdString());
    QImage image;
    if (!image.loadFromData(f.readAll())) throw std::runtime_error("the file is not an image");
    // Only shrinks: 1200 × 300 becomes 600 × 150, while an image within the limit on both sides
    // keeps its pixels.
    if (image.width() > kMaxLogoPixels || image.height() > kMaxLogoPixels)
        image = image.scaled(kMaxLogoPixels, kMaxLogoPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Fonts first: a document without its fonts fails before anything is read.
void loadFonts() {
    PdfFonts::regularFamily();
    PdfFonts::boldFamily();
    PdfFonts::fallback();
}

}  // namespace

void InvoicePdfService::setStoreLoader(StoreLoader loader) {
    auto& s = storeSource();
    std::lock_guard lock(s.mutex);
    s.loader = std::move(loader);
}

DocumentStore InvoicePdfService::loadStore() {
    // The loader is copied under the lock and called after it is released, so a slow loader blocks
    // nobody and one that calls setStoreLoader itself does not deadlock.
    StoreLoader loader;
    {
        auto& s = storeSource();
        std::lock_guard lock(s.mutex);
        loader = s.loader;
    }
    // A loader that throws a std::exception ends in the default record just like one that returns
    // a failure.
    try {
        if (loader)
            if (auto store = loader()) return *store;
    } catch (const std::exception&) {}
    return defaultDocumentStore();
}

// `rate` is a fraction, 0.15 for 15 %. A VAT carried by the invoice is copied together with its
// subtotal, and nothing is recomputed. Without one the total is taken as VAT-inclusive: 115 at
// 0.15 gives net 100 and VAT 15.
InvoicePdfService::Vat InvoicePdfService::vatSplit(const InvoiceData& data, double rate) {
    Vat split;
    if (data.vatAmount > 0) {
        split.net = data.subtotal;
        split.vat = data.vatAmount;
    } else if (rate > 0) {
        split.net = data.total / (1 + rate);
        split.vat = data.total - split.net;
    } else {
        split.net = data.total;
        split.vat = 0;
    }
    split.total = data.total;
    // The rate a carried VAT really forms of the subtotal, not the store's
    // current rate; the store rate only splits a total without VAT.
    const double percent = split.net > 0 ? split.vat / split.net * 100 : rate * 100;
    // Decided on the figure as printed: 115 ÷ 1.15 leaves 14.999999999999982,
    // which must print as the same "15" as a carried VAT of exactly 15 %.
    const double shown = std::round(percent * 10) / 10;
    // A whole figure drops its decimal: a net of 80 with VAT 6 prints "7.5", while 15.04 rounds to
    // 15.0 and prints "15".
    split.rateLabel = shown == std::round(shown) ? QString::number(shown, 'f', 0) : QString::number(shown, 'f', 1);
    return split;
}

QString InvoicePdfService::_pad2(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

QString InvoicePdfService::dateText(const QDateTime& date) {
    const QDate d = date.date();
    const QTime t = date.time();
    return QString::number(d.year()) + QLatin1Char('/') + _pad2(d.month()) + QLatin1Char('/') + _pad2(d.day()) +
           QLatin1Char(' ') + _pad2(t.hour()) + QLatin1Char(':') + _pad2(t.minute());
}

std::optional<QImage> InvoicePdfService::loadLogo(const QString& path) {
    auto& cache = logoCache();
    std::lock_guard lock(cache.mutex);
    if (cache.image && cache.path == path) return cache.image;
    cache.image.reset();
    if (!path.isEmpty()) {
        try {
            // A path that exists as given wins; otherwise it is tried as an asset key.
            const QImage image = readImage(QFileInfo::exists(path) ? path : assetFile(path));
            cache.image = image;
            cache.path = path;
            return image;
        } catch (const std::exception& e) {
            FileLogger::error(QStringLiteral("❌ Error loading logo from ") + path + QStringLiteral(": ") +
                                  QString::fromUtf8(e.what()),
                              {}, kSource);
        }
    }
    try {
        const QImage image = readImage(assetFile(cache.defaultAsset));
        cache.image = image;
        // Stored under the requested path although the image is the default one, so an unreadable
        // logo is tried and logged once, not for each document, until the path changes or the
        // cache is cleared.
        cache.path = path;
        return image;
    } catch (const std::exception&) {
        // Nothing is cached here, so the next document tries both files again.
        return std::nullopt;
    }
}

// Needed when a logo file is overwritten in place: the cache compares paths only and would go on
// serving the old image.
void InvoicePdfService::clearLogoCache() {
    auto& cache = logoCache();
    std::lock_guard lock(cache.mutex);
    cache.image.reset();
    cache.path.clear();
}

void InvoicePdfService::setDefaultLogo(const QString& path) {
    auto& cache = logoCache();
    std::lock_guard lock(cache.mutex);
    cache.defaultAsset = path.isEmpty() ? kDefaultLogoAsset : path;
    // The cached image may be the previous default kept under a store's path, so it has to go as
    // well.
    cache.image.reset();
    cache.path.clear();
}

std::optional<QString> InvoicePdfService::zatcaQr(const DocumentStore& store, const InvoiceData& data,
                                                  const Vat& split) {
    // Without a valid VAT number there is no QR text, and nothing is logged because this is an
    // ordinary state of the settings.
    if (!ZatcaQrGenerator::isValidVatNumber(store.vat)) return std::nullopt;
    const QString seller = store.name.isEmpty() ? QStringLiteral("Tallora") : store.name;
    try {
        return ZatcaQrGenerator::fromInvoice(data.date, seller, store.vat, split.total, split.vat);
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("❌ ZATCA QR generation failed: ") + QString::fromUtf8(e.what()), {}, kSource);
        return std::nullopt;
    }
}

QByteArray InvoicePdfService::buildReceipt(const InvoiceData& data, double widthMm) {
    return receiptDocument(data, widthMm).toPdf();
}

pdf::Document InvoicePdfService::receiptDocument(const InvoiceData& data, double widthMm) {
    loadFonts();
    return receiptDocument(data, widthMm, loadStore());
}

QByteArray InvoicePdfService::buildA4(const InvoiceData& data, const QPageSize& format) {
    return a4Document(data, format).toPdf();
}

pdf::Document InvoicePdfService::a4Document(const InvoiceData& data, const QPageSize& format) {
    loadFonts();
    return a4Document(data, format, loadStore());
}
