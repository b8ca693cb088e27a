// The daily report: A4 pages whose body flows under a header and above a
// footer that every page repeats, the footer counting the pages.

#include "features/sessions/domain/daily_report_pdf_service.h"

#include "core/services/pdf/pdf_fonts.h"
#include "core/theme/palette.h"
#include "core/utils/app_paths.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "shared/documents/document_store.h"
#include "shared/documents/invoice_document_kit.h"
#include "shared/sale_record/payment_methods.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <stdexcept>

using namespace invoice_doc;

namespace {

// A4 in points. The side margins leave 595.28 - 2 * 42.52 = 510.24 for the body, the width that
// the worked numbers below use.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kSideMargin = 42.52;
constexpr double kTopMargin = 56.69;
constexpr double kBottomMargin = 56.69;

const QColor kLine = QColor::fromRgb(Palette::kBorder);
const QColor kTotalFill = QColor::fromRgb(Palette::kPaleGrey);
const QColor kBoxFill = QColor::fromRgb(Palette::kReportBoxFill);
const QColor kGreyText = QColor::fromRgb(Palette::kReportGrey);
const QColor kLabelText = QColor::fromRgb(Palette::kReportLabel);
const QColor kFrame = QColor::fromRgb(Palette::kReportFrame);
const QColor kTitle = QColor::fromRgb(Palette::kReportNavy);

// Guards defaultLogoPath(). Both are function-local statics, so they are built on first use, and
// the language makes that first use safe from several threads.
std::mutex& defaultLogoMutex() {
    static std::mutex mutex;
    return mutex;
}
// Hands out a reference to the shared path, so the caller must hold defaultLogoMutex() for as long
// as it reads or writes through it.
QString& defaultLogoPath() {
    static QString path;
    return path;
}

// Throws std::runtime_error with the file's name in the message, both when the file cannot be
// opened and when its bytes are no image. The format is found from the content, so a wrong file
// ending does no harm.
QImage readImage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString(file + QStringLiteral(": ") + f.errorString()).toStdString());
    QImage image;
    if (!image.loadFromData(f.readAll()))
        throw std::runtime_error(QString(file + QStringLiteral(": not an image")).toStdString());
    return image;
}

// The store's own logo when its file is there, else the application's: the
// report always carries one. A file that is there but unreadable fails.
QImage loadLogo(const StoreInfo& store) {
    const QString path = logoPathOf(store.logoPath);
    if (!path.isEmpty() && QFileInfo::exists(path)) return readImage(path);
    QString fallback;
    {
        // The lock covers just the copy of the path; the slower reading and decoding of the file
        // happens after it is released.
        std::lock_guard lock(defaultLogoMutex());
        fallback = defaultLogoPath();
    }
    return readImage(fallback.isEmpty() ? AppPaths::assetPath(QStringLiteral("images/logo.png")) : fallback);
}

// The logo fitted whole into a circle, the corners left clear.
QImage circleImage(const QImage& source, int pixels) {
    QImage out(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn over it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, pixels, pixels));
    painter.setClipPath(clip);
    // The longer side fills the square and the shorter one is centred: a 400 x 200 logo at 240
    // pixels becomes 240 x 120 with 60 clear pixels above and below. What reaches into the
    // square's corners is cut off by the clip.
    const QSizeF size = QSizeF(source.size()).scaled(pixels, pixels, Qt::KeepAspectRatio);
    painter.drawImage(QRectF((pixels - size.width()) / 2, (pixels - size.height()) / 2, size.width(), size.height()),
                      source);
    return out;
}

// Fonts first: a document without them fails before anything else is read.
// The bold face is required here; no regular face stands in for it.
void requireFonts() {
    PdfFonts::regularFamily();
    PdfFonts::boldFamily();
    if (!PdfFonts::hasBoldFace()) throw PdfFontError(QStringLiteral("The bold document font could not be loaded"));
    PdfFonts::fallback();
}

QString amount(double value) { return Money::formatNumber(value); }
// The value is already a percentage and is not multiplied here: 33.333 becomes "33.3%".
QString percent(double value) { return QString::number(value, 'f', 1) + QLatin1Char('%'); }
// Pads to two digits with a zero, 7 to "07". A longer number is kept whole.
QString two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

struct Column {
    double flex = 0;  // 0: as wide as its widest cell
    Qt::Alignment align = kCenter;
};

// The heading row is kept apart from the others so that putSection can place it again at the top
// of each page the table runs on to.
struct Table {
    Block header;
    std::vector<Block> rows;
};

// The builders of one document: its width between the margins and its language.
struct ReportLayout {
    // Each builder lays out its texts first, to learn the height, and returns a Block: that height
    // and a function that draws at a given point. The caller can so decide on page breaks before
    // anything is drawn. A drawing function may run long after its builder has returned, as the
    // page header's does, so it must own copies of all it uses.
    double width;
    Flags flags;

    bool rtl() const { return flags.rtl(); }
    QString L(const char* arabic, const char* english) const {
        return flags.label(QString::fromUtf8(arabic), QString::fromUtf8(english));
    }
    // A label, ": " and a value kept in its own order.
    // The value goes on each language's line, so the English line keeps
    // its reading order on a right-to-left page.
    QString labelled(const char* arabic, const char* english, const QString& value,
                     const QString& separator = QStringLiteral(": ")) const {
        // The separator and the value are joined to each language's label before label() picks or
        // combines them, so with both languages shown the value stands on both lines.
        const QString tail = separator + pdfIsolate(value);
        return flags.label(QString::fromUtf8(arabic) + tail, QString::fromUtf8(english) + tail);
    }

    static pdf::PdfText t(const QString& text, double size, bool bold, const QColor& color, Qt::Alignment align) {
        return txt(text, size, bold, color, align);
    }

    Block header(const StoreInfo& store, const QImage& logo, const QDateTime& date, bool coversPeriod) const {
        constexpr double kLogo = 60, kLogoGap = 15, kColumnGap = 10, kDividerGap = 10, kDividerBand = 16;
        // The title side is limited to 45% of the width, 229.6 of 510.24, so that a long title
        // wraps instead of squeezing out the store's name.
        const double endMax = width * 0.45;
        // Figures summed over a period are no day's report, and the title must not say so.
        const QString heading =
            coversPeriod ? L("تقرير المبيعات", "SALES REPORT") : L("تقرير المبيعات اليومية", "DAILY SALES REPORT");
        auto title = pdf::layoutText(t(heading, 18, true, kTitle, endAlign(rtl())), endMax);
        auto number = pdf::layoutText(t(labelled("رقم التقرير", "Report #", DailyReportPdfService::reportNumber(date)),
                                        10, false, kGreyText, endAlign(rtl())),
                                      endMax);
        // Title and number share the width of the wider one, so they line up on the page's outer
        // side.
        const double endWidth = std::max(title->width(), number->width());
        const double endHeight = title->height() + 5 + number->height();
        // The store's texts get what the logo, the gaps and the title side leave over. With a
        // title side of 200 that is 510.24 - 60 - 15 - 10 - 200 = 225.24. The lower limit of 1
        // keeps the layout width positive on a very narrow page.
        const double startWidth = std::max(1.0, width - kLogo - kLogoGap - kColumnGap - endWidth);
        std::vector<pdf::TextBlockPtr> details;
        details.push_back(pdf::layoutText(t(store.name, 20, true, Qt::black, startAlign(rtl())), startWidth));
        if (!store.address.isEmpty())
            details.push_back(pdf::layoutText(t(store.address, 10, false, kGreyText, startAlign(rtl())), startWidth));
        if (!store.vat.isEmpty())
            details.push_back(pdf::layoutText(
                t(labelled("الرقم الضريبي", "VAT Number", store.vat), 10, false, kGreyText, startAlign(rtl())),
                startWidth));
        double startHeight = 0;
        for (const auto& d : details) startHeight += d->height();
        // The tallest of logo, store texts and title side sets the row's height; the drawing below
        // centres the other parts vertically in it.
        const double rowHeight = std::max({kLogo, startHeight, endHeight});
        // 240 pixels for a box of 60 points gives 4 pixels per point, which keeps the logo sharp
        // in print.
        const QImage round = circleImage(logo, 240);
        // Local copies, because naming the members inside a [=] lambda would capture the this
        // pointer instead of the values, and the drawing function would then depend on the layout
        // object still being alive. The other builders copy them for the same reason.
        const double w = width;
        const bool r = rtl();
        return Block{rowHeight + kDividerGap + kDividerBand, [=](pdf::Page& page, QPointF at) {
                         const double logoX = atStart(at.x(), w, kLogo, r);
                         const QRectF logoRect(logoX, at.y() + (rowHeight - kLogo) / 2, kLogo, kLogo);
                         page.image(logoRect, round);
                         // The ring is drawn half its line width further in, so that the 1 pt
                         // stroke stays inside the logo's square.
                         QPainterPath ring;
                         ring.addEllipse(logoRect.adjusted(0.5, 0.5, -0.5, -0.5));
                         page.stroke(ring, kFrame, 1);
                         // On a right-to-left page the logo stands at the right, so the texts
                         // begin a full column width to the left of it.
                         const double columnX = r ? logoX - kLogoGap - startWidth : logoX + kLogo + kLogoGap;
                         double y = at.y() + (rowHeight - startHeight) / 2;
                         for (const auto& d : details) {
                             page.text(d, QPointF(columnX, y), startWidth);
                             y += d->height();
                         }
                         const double endX = atEnd(at.x(), w, endWidth, r);
                         y = at.y() + (rowHeight - endHeight) / 2;
                         page.text(title, QPointF(endX, y), endWidth);
                         page.text(number, QPointF(endX, y + title->height() + 5), endWidth);
                         // The rule is 2 high and sits in the middle of the 16 high band, with 7
                         // free above and below it.
                         page.fill(QRectF(at.x(), at.y() + rowHeight + kDividerGap + (kDividerBand - 2) / 2, w, 2),
                                   kLine);
                     }};
    }

    // Built anew for each page because its number is part of the text. The two texts may take 60%
    // and 35% of the width, so at least 5%, about 25 points, stays free between them. The
    // separator is a plain space, since the first label already ends in a colon and "Page 2 / 5"
    // needs none.
    Block footer(const QDateTime& generatedAt, int pageNumber, int pageCount) const {
        constexpr double kSpace = 10;
        auto generated = pdf::layoutText(
            t(labelled("تم إنشاء التقرير في:", "Generated:",
                       DailyReportPdfService::formatDateTime(generatedAt) + QStringLiteral(" | Tallora POS"),
                       QStringLiteral(" ")),
              9, false, kGreyText, startAlign(rtl())),
            width * 0.6);
        auto pages = pdf::layoutText(
            t(labelled("صفحة", "Page", QString::number(pageNumber) + QStringLiteral(" / ") + QString::number(pageCount),
                       QStringLiteral(" ")),
              9, false, kGreyText, endAlign(rtl())),
            width * 0.35);
        const double w = width;
        const bool r = rtl();
        const double textHeight = std::max(generated->height(), pages->height());
        return Block{kSpace + 1 + kSpace + textHeight, [=](pdf::Page& page, QPointF at) {
                         page.fill(QRectF(at.x(), at.y() + kSpace, w, 1), kLine);
                         const double y = at.y() + kSpace + 1 + kSpace;
                         page.text(generated, QPointF(atStart(at.x(), w, generated->width(), r), y),
                                   generated->width());
                         page.text(pages, QPointF(atEnd(at.x(), w, pages->width(), r), y), pages->width());
                     }};
    }

    Block sectionTitle(const char* arabic, const char* english) const {
        return textBlock(t(L(arabic, english), 14, true, Qt::black, startAlign(rtl())), width);
    }

    QList<QPair<QString, QString>> periodItems(const ReportPeriod& period) const {
        // Both end days count: from 1 May to 3 May is 2 days apart and gives 3. The lower limit of
        // 1 applied below covers an end that lies before its start.
        const qint64 days = period.start.date().daysTo(period.end.date()) + 1;
        return {
            {L("من", "From"), pdfIsolate(DailyReportPdfService::formatDateTime(period.start))},
            {L("إلى", "To"), pdfIsolate(DailyReportPdfService::formatDateTime(period.end))},
            {L("عدد الأيام", "Days"), QString::number(std::max<qint64>(days, 1))},
        };
    }

    // The framed row of facts under the header. Each item is a small label over a bold value. A
    // report over a period shows its three facts, and a single day shows six about its session.
    Block details(const DailyReport& report) const {
        constexpr double kBorder = 0.8, kPad = 12, kLabelGap = 2;
        // A missing name and an empty one are treated alike: the day counts as still open.
        const QString closedBy = report.closedByUserName && !report.closedByUserName->isEmpty()
                                     ? *report.closedByUserName
                                     : L("مفتوح", "Open");
        const QList<QPair<QString, QString>> items =
            report.period
                ? periodItems(*report.period)
                : QList<QPair<QString, QString>>{
                      {L("تاريخ العمل", "Business Date"), DailyReportPdfService::formatDate(report.date)},
                      {L("الوردية", "Shift"), report.shiftName.isEmpty() ? L("غير محدد", "N/A") : report.shiftName},
                      {L("نقطة البيع", "Terminal"),
                       report.terminalName.isEmpty() ? QStringLiteral("POS-01") : report.terminalName},
                      {L("تم الفتح بواسطة", "Opened By"),
                       report.userName + QLatin1Char('\n') +
                           pdfIsolate(DailyReportPdfService::formatDateTime(report.openTime.value_or(report.date)))},
                      {L("تم الإغلاق بواسطة", "Closed By"),
                       closedBy + QLatin1Char('\n') +
                           (report.closeTime ? pdfIsolate(DailyReportPdfService::formatDateTime(*report.closeTime))
                                             : QStringLiteral("--"))},
                      {L("المدة", "Duration"), pdfIsolate(report.sessionDuration())},
                  };
        const double inner = width - 2 * (kBorder + kPad);
        // Divides by the real number of items: of the 484.64 inside frame and padding, six items
        // get 80.77 each and the three of a period 161.55.
        const double slot = inner / items.size();
        struct Item {
            pdf::TextBlockPtr label, value;
            double width;
        };
        std::vector<Item> laid;
        double used = 0, contentHeight = 0;
        // Each item as wide as its texts while the six fit side by side,
        // else a sixth of the row each.
        double natural = 0;
        // Measured with a width of 1e6 so that nothing wraps and the sum shows what the items need
        // on one line each.
        for (const auto& [label, value] : items)
            natural += std::max(pdf::TextBlock(t(label, 10, false, kLabelText, kCenter), 1e6).width(),
                                pdf::TextBlock(t(value, 11, true, Qt::black, kCenter), 1e6).width());
        // When the sum fits, each item may use the whole inner width, which no single one can
        // exceed, so no line wraps. Otherwise each is held to its equal slot and wraps inside it.
        const double itemMax = natural <= inner ? inner : slot;
        for (const auto& [label, value] : items) {
            Item item{pdf::layoutText(t(label, 10, false, kLabelText, kCenter), itemMax),
                      pdf::layoutText(t(value, 11, true, Qt::black, kCenter), itemMax), 0};
            // Label and value are drawn in the width of the wider one, so the narrower one is
            // centred against it.
            item.width = std::max(item.label->width(), item.value->width());
            used += item.width;
            contentHeight = std::max(contentHeight, item.label->height() + kLabelGap + item.value->height());
            laid.push_back(item);
        }
        // Spread evenly: the same space before, between and after the items.
        const double space = std::max(0.0, (inner - used) / (laid.size() + 1));
        const double height = contentHeight + 2 * (kBorder + kPad);
        const double w = width;
        const bool r = rtl();
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         page.roundedBox(QRectF(at.x(), at.y(), w, height), 8, QColor(), kFrame, kBorder);
                         const double left = at.x() + kBorder + kPad;
                         double offset = space;
                         for (const Item& item : laid) {
                             // The offset counts from the page's start side. On a right-to-left
                             // page it is taken from the right edge, so the first item stands
                             // rightmost.
                             const double x = r ? left + inner - offset - item.width : left + offset;
                             const double y = at.y() + kBorder + kPad;
                             page.text(item.label, QPointF(x, y), item.width);
                             page.text(item.value, QPointF(x, y + item.label->height() + kLabelGap), item.width);
                             offset += item.width + space;
                         }
                     }};
    }

    // One row of equally wide figure boxes. Each entry holds the label, the value and whether the
    // value is money; the flag is false for a plain count. The list must not be empty, since the
    // width is divided by its size.
    Block summaryRow(const QList<std::tuple<QString, double, bool>>& boxes) const {
        constexpr double kMarginX = 4, kPad = 10, kBorder = 1, kGap = 4;
        // With four boxes each slot is 127.56 wide. Margin, padding and border take 15 on each
        // side, which leaves 97.56 for the texts.
        const double boxWidth = width / boxes.size();
        const double inner = boxWidth - 2 * (kMarginX + kPad + kBorder);
        struct Box {
            pdf::TextBlockPtr label, value;
        };
        std::vector<Box> laid;
        double contentHeight = 0;
        for (const auto& [label, value, currency] : boxes) {
            // A count arrives as a double because it shares the tuple with the amounts; the cast
            // prints it without decimals.
            const QString text = currency ? Money::format(value) : QString::number(static_cast<qint64>(value));
            Box box{pdf::layoutText(t(label, 10, false, kGreyText, kCenter), inner),
                    pdf::layoutOnOneLine(t(pdfIsolate(text), 13, true, Qt::black, kCenter), inner)};
            contentHeight = std::max(contentHeight, box.label->height() + kGap + box.value->height());
            laid.push_back(box);
        }
        const double height = contentHeight + 2 * (kPad + kBorder);
        const bool r = rtl();
        return Block{height, [=](pdf::Page& page, QPointF at) {
                         for (size_t i = 0; i < laid.size(); ++i) {
                             // Mirrors the order on a right-to-left page: the first of four boxes
                             // goes to slot 3, 382.68 from the left edge.
                             const double slotX = r ? at.x() + (laid.size() - 1 - i) * boxWidth : at.x() + i * boxWidth;
                             const QRectF box(slotX + kMarginX, at.y(), boxWidth - 2 * kMarginX, height);
                             page.roundedBox(box, 6, kBoxFill, kLine, kBorder);
                             const double x = box.x() + kBorder + kPad;
                             const double y = at.y() + kBorder + kPad;
                             page.text(laid[i].label, QPointF(x, y), inner);
                             // The value sits at the bottom of the box, not right under its label,
                             // so the values of a row stay level when one label wraps to two lines
                             // and the others do not.
                             const double valueY = y + (contentHeight - laid[i].value->height());
                             page.text(laid[i].value, QPointF(x, valueY), inner);
                         }
                     }};
    }

    // Lines of 1 pt around and between all cells; the first row holds the
    // headings on a grey ground. Columns run in the page's direction.
    Table table(const std::vector<Column>& columns, const QStringList& headings, const std::vector<QStringList>& rows,
                int boldLastRows = 0) const {
        constexpr double kPadX = 4, kPadY = 6, kLineWidth = 1;
        const size_t n = columns.size();
        const auto cellText = [&](const QString& text, bool bold, Qt::Alignment align) {
            return t(pdfIsolateIfNumber(text), 10, bold, Qt::black, align);
        };
        // Natural widths of the content-sized columns; flexible ones share the rest.
        std::vector<double> widths(n, 0);
        double fixed = 0, flexTotal = 0;
        for (size_t c = 0; c < n; ++c) {
            // Flexible columns add up their shares here and get their width once the fixed ones
            // are known.
            if (columns[c].flex > 0) {
                flexTotal += columns[c].flex;
                continue;
            }
            // Cells are measured in bold even though most rows are not, because the heading and
            // the closing rows are drawn in bold and must fit as well. value() gives an empty text
            // where a row has fewer cells than there are columns.
            double natural =
                pdf::TextBlock(cellText(headings.value(static_cast<qsizetype>(c)), true, kCenter), 1e6).width();
            for (const QStringList& row : rows)
                natural = std::max(
                    natural,
                    pdf::TextBlock(cellText(row.value(static_cast<qsizetype>(c)), true, kCenter), 1e6).width());
            // The padding on both sides and one line width are added to the text: a widest cell of
            // 40 makes a column of 49. makeRow takes the same 9 off again when it lays out the
            // text.
            widths[c] = natural + 2 * kPadX + kLineWidth;
            fixed += widths[c];
        }
        // The products table shows the sharing: if its content-sized columns take 300, then 210.24
        // is left, and flex 0.5 and 3 split it into 30.03 and 180.21. A table without flexible
        // columns is scaled as a whole to the page width instead.
        if (flexTotal > 0) {
            const double rest = std::max(0.0, width - fixed);
            if (fixed > width)
                for (double& w : widths) w *= width / fixed;
            for (size_t c = 0; c < n; ++c)
                if (columns[c].flex > 0) widths[c] = rest * columns[c].flex / flexTotal;
        } else if (fixed > 0) {
            // The table spans the page body; the space is shared in proportion.
            for (double& w : widths) w *= width / fixed;
        }
        // x of each column, the first at the page's start side.
        std::vector<double> offsets(n, 0);
        double run = 0;
        for (size_t c = 0; c < n; ++c) {
            // Counted from the right edge on a right-to-left page: columns of 300 and 210.24 start
            // at 210.24 and 0 there, and at 0 and 300 on a left-to-right one.
            offsets[c] = rtl() ? width - run - widths[c] : run;
            run += widths[c];
        }
        const double w = width;
        // Lays out the cells of one row and takes the tallest as the row's height, so a product
        // name that wraps makes its whole row taller. An invalid colour means no ground.
        const auto makeRow = [=](const QStringList& texts, bool bold, const QColor& fill) {
            std::vector<pdf::TextBlockPtr> cells;
            double contentHeight = 0;
            for (size_t c = 0; c < n; ++c) {
                cells.push_back(
                    pdf::layoutText(cellText(texts.value(static_cast<qsizetype>(c)), bold, columns[c].align),
                                    widths[c] - 2 * kPadX - kLineWidth));
                contentHeight = std::max(contentHeight, cells.back()->height());
            }
            const double height = contentHeight + 2 * kPadY + kLineWidth;
            return Block{height, [=](pdf::Page& page, QPointF at) {
                             // The ground goes first, since texts and lines painted before it
                             // would be covered.
                             if (fill.isValid()) page.fill(QRectF(at.x(), at.y(), w, height), fill);
                             for (size_t c = 0; c < n; ++c) {
                                 const double x = at.x() + offsets[c];
                                 page.text(cells[c],
                                           QPointF(x + kLineWidth / 2 + kPadX, at.y() + kLineWidth / 2 + kPadY),
                                           widths[c] - 2 * kPadX - kLineWidth);
                                 // Each column draws its left line; the table's right edge is
                                 // added after the loop. The lines run one line width past the
                                 // row's height to meet the outer side of the bottom line.
                                 page.fill(QRectF(x, at.y(), kLineWidth, height + kLineWidth), kLine);
                             }
                             page.fill(QRectF(at.x() + w - kLineWidth, at.y(), kLineWidth, height + kLineWidth), kLine);
                             // The bottom line lies just below the row's height, exactly where the
                             // next row draws its top line, so the two show as one. The top line
                             // is needed because the next row's ground paints over the bottom line
                             // of the row above.
                             page.fill(QRectF(at.x(), at.y(), w, kLineWidth), kLine);
                             page.fill(QRectF(at.x(), at.y() + height, w, kLineWidth), kLine);
                         }};
        };
        Table out;
        out.header = makeRow(headings, true, kLine);
        for (size_t i = 0; i < rows.size(); ++i) {
            // Counts from the end: with 5 rows and boldLastRows 1, just i = 4 gives 5 - 4 = 1 and
            // qualifies. With 0 no row does, as the difference is at least 1.
            const bool closing = static_cast<int>(rows.size() - i) <= boldLastRows;
            out.rows.push_back(makeRow(rows[i], closing, closing ? kTotalFill : QColor()));
        }
        return out;
    }

    // Digits and signs keep their own order beside Arabic.
    static QString pdfIsolateIfNumber(const QString& text) {
        // Matches when the whole text is made of digits, signs, separators and spaces, such as
        // "-12.50", "100%" or "14:00". A text with a letter in it or an empty one is passed on
        // unchanged. The expression is static so that it is compiled once and not for each cell.
        static const QRegularExpression number(QStringLiteral("^[-+0-9.,%/: ]+$"));
        return number.match(text).hasMatch() ? pdfIsolate(text) : text;
    }

    Table payments(const DailyReport& report) const {
        // The start value must be 0.0: with a plain 0 the sum would be kept as an int and lose the
        // decimals at each step.
        const double sum = std::accumulate(report.paymentTotals.cbegin(), report.paymentTotals.cend(), 0.0);
        std::vector<QStringList> rows;
        for (auto it = report.paymentTotals.cbegin(); it != report.paymentTotals.cend(); ++it) {
            // Totals of 75 and 25 give 75.0% and 25.0%. A sum of zero or less gives 0 and avoids a
            // division by zero. Each share is rounded by itself, so three equal ones read 33.3%
            // and together miss the 100% of the closing row by a tenth.
            const double share = sum > 0 ? it.value() / sum * 100 : 0;
            rows.push_back({PaymentMethod::shortLabel(it.key()),
                            QString::number(report.paymentCounts.value(it.key(), 0)), amount(it.value()),
                            percent(share)});
        }
        const int count = std::accumulate(report.paymentCounts.cbegin(), report.paymentCounts.cend(), 0);
        rows.push_back({L("الإجمالي", "Total"), QString::number(count), amount(sum), QStringLiteral("100%")});
        return table({{}, {}, {}, {}},
                     {L("طريقة الدفع", "Payment Method"), L("العمليات", "Transactions"), L("المبلغ", "Amount (SAR)"),
                      L("النسبة", "% of Total")},
                     rows, 1);
    }

    Table products(const DailyReport& report) const {
        std::vector<QStringList> rows;
        // Cuts the list at kMaxProductRows. The first products are taken in the order in which the
        // report gives them, and the number column simply counts the rows.
        const qsizetype shown = std::min<qsizetype>(report.topProducts.size(), DailyReportPdfService::kMaxProductRows);
        for (qsizetype i = 0; i < shown; ++i) {
            const ProductPerformanceModel& p = report.topProducts.at(i);
            // The cost is not stored but derived as revenue less profit: 120 sold with a profit of
            // 45 shows a cost of 75.
            rows.push_back({QString::number(i + 1), p.productName, QString::number(p.quantitySold), amount(p.revenue),
                            amount(p.revenue - p.profit), amount(p.profit), percent(p.profitMargin)});
        }
        return table(
            {{0.5, kCenter}, {3, kLeft}, {}, {}, {}, {}, {}},
            {QStringLiteral("#"), L("المنتج", "Product"), L("الكمية", "Qty"), L("إجمالي المبيعات", "Gross Sales"),
             L("التكلفة", "Cost"), L("الربح", "Profit"), L("الهامش", "Margin")},
            rows);
    }

    Table cashiers(const DailyReport& report) const {
        std::vector<QStringList> rows;
        for (const CashierPerformanceModel& c : report.cashierPerformance)
            rows.push_back({c.cashierName, QString::number(c.orderCount), amount(c.totalSales), amount(c.averageSale)});
        return table({{}, {}, {}, {}},
                     {L("الموظف", "Cashier"), L("الطلبات", "Orders"), L("المبيعات", "Sales (SAR)"),
                      L("متوسط الفاتورة", "Avg Ticket")},
                     rows);
    }

    // One line of hour tiles per block, so a page break falls between lines.
    std::vector<Block> hourLines(const DailyReport& report) const {
        constexpr double kTile = 80, kSpacing = 10, kPad = 6, kBorder = 1;
        // One spacing is added to the width because the last tile of a line needs none after it:
        // (510.24 + 10) / 90 = 5.78, so 5 tiles. The lower limit of 1 matters for the loop below,
        // which steps by this number and would not end with 0.
        const int perLine = std::max(1, static_cast<int>((width + kSpacing) / (kTile + kSpacing)));
        struct Tile {
            pdf::TextBlockPtr hour, value;
        };
        std::vector<Tile> tiles;
        double contentHeight = 0;
        const double inner = kTile - 2 * (kPad + kBorder);
        // Hours that are not in the report's map get no tile, so the tiles may skip from one hour
        // to a later one.
        for (auto it = report.hourlySales.cbegin(); it != report.hourlySales.cend(); ++it) {
            Tile tile{pdf::layoutText(
                          t(pdfIsolate(two(it.key()) + QStringLiteral(":00")), 10, true, Qt::black, kCenter), inner),
                      pdf::layoutOnOneLine(t(pdfIsolate(amount(it.value())), 10, false, Qt::black, kCenter), inner)};
            // The tallest tile of all sets the height, so the tiles match across lines as well as
            // within one.
            contentHeight = std::max(contentHeight, tile.hour->height() + tile.value->height());
            tiles.push_back(tile);
        }
        const double tileHeight = contentHeight + 2 * (kPad + kBorder);
        std::vector<Block> lines;
        const bool r = rtl();
        const double w = width;
        for (size_t first = 0; first < tiles.size(); first += static_cast<size_t>(perLine)) {
            // A copy of this line's tiles, which the drawing function captures by value; it must
            // not refer to the tiles vector, which is gone when the function runs.
            const std::vector<Tile> line(
                tiles.begin() + static_cast<std::ptrdiff_t>(first),
                tiles.begin() + static_cast<std::ptrdiff_t>(std::min(tiles.size(), first + perLine)));
            // The spacing below a line belongs to its block, and the last line goes without it.
            // With 12 tiles the lines start at 0, 5 and 10, and 10 + 5 >= 12 marks the third as
            // the last.
            const bool last = first + static_cast<size_t>(perLine) >= tiles.size();
            lines.push_back(
                Block{tileHeight + (last ? 0 : kSpacing), [=](pdf::Page& page, QPointF at) {
                          for (size_t i = 0; i < line.size(); ++i) {
                              const double offset = i * (kTile + kSpacing);
                              const double x = r ? at.x() + w - offset - kTile : at.x() + offset;
                              page.roundedBox(QRectF(x, at.y(), kTile, tileHeight), 4, QColor(), kLine, kBorder);
                              const double y = at.y() + kBorder + kPad;
                              page.text(line[i].hour, QPointF(x + kBorder + kPad, y), inner);
                              page.text(line[i].value, QPointF(x + kBorder + kPad, y + line[i].hour->height()), inner);
                          }
                      }});
        }
        return lines;
    }
};

// Keeps a section's title with the start of its content.
void putSection(Flow& flow, const Block& title, const std::vector<Block>& body, const Block* repeatedHeader = nullptr) {
    constexpr double kTitleGap = 8;
    // The space the section needs to begin: title, gap, the heading row if there is one, and the
    // first block. With 20 + 8 + 26 + 26 = 80 and 70 left on the page, the title moves to the next
    // page with its first row.
    const double lead = title.height + kTitleGap + (repeatedHeader ? repeatedHeader->height : 0) +
                        (body.empty() ? 0 : body.front().height);
    // At the top of a page a break would gain nothing and leave an empty page behind, so a start
    // that is too tall even for a whole page is placed there anyway.
    if (!flow.fits(lead) && !flow.atTop()) flow.newPage();
    flow.put(title, kSideMargin);
    flow.skip(kTitleGap);
    if (repeatedHeader) flow.put(*repeatedHeader, kSideMargin);
    for (const Block& block : body) {
        // The check comes before each block, so no block is split. After a break the heading row
        // is placed first, and then the block that did not fit.
        if (!flow.fits(block.height)) {
            flow.newPage();
            if (repeatedHeader) flow.put(*repeatedHeader, kSideMargin);
        }
        flow.put(block, kSideMargin);
    }
}

}  // namespace

StoreInfo DailyReportPdfService::storeOrDefault(const Result<StoreInfo>& store) {
    return store ? *store : defaultDocumentStore();
}

// Built from the date alone, so 7 March 2024 gives "DSR-20240307" and two reports of the same date
// share their number.
QString DailyReportPdfService::reportNumber(const QDateTime& date) {
    const QDate d = date.date();
    return QStringLiteral("DSR-") + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) + two(d.month()) +
           two(d.day());
}

// Put together digit by digit rather than through a locale, so it reads "07/03/2024" on any
// system.
QString DailyReportPdfService::formatDate(const QDateTime& date) {
    const QDate d = date.date();
    return two(d.day()) + QLatin1Char('/') + two(d.month()) + QLatin1Char('/') +
           QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

// Hours run from 00 to 23 and seconds are dropped: "07/03/2024 21:05".
QString DailyReportPdfService::formatDateTime(const QDateTime& date) {
    const QTime time = date.time();
    return formatDate(date) + QLatin1Char(' ') + two(time.hour()) + QLatin1Char(':') + two(time.minute());
}

// Affects documents built after the call. The file is not checked here: one that is missing makes
// a later document without a store logo throw in readImage. An empty path brings the application's
// own logo back.
void DailyReportPdfService::setDefaultLogo(const QString& path) {
    std::lock_guard lock(defaultLogoMutex());
    defaultLogoPath() = path;
}

QByteArray DailyReportPdfService::generateDailyReportPDF(const DailyReport& report, const Result<StoreInfo>& store) {
    return document(report, store).toPdf();
}

// Fills in the store and the present time and hands over to the overload below, which does the
// work. That one takes both as arguments, so the same input can be rendered again with the same
// time in its footer. Exceptions about fonts or logo files pass through to the caller.
pdf::Document DailyReportPdfService::document(const DailyReport& report, const Result<StoreInfo>& store) {
    return document(report, storeOrDefault(store), Clock::now());
}

pdf::Document DailyReportPdfService::document(const DailyReport& report, const StoreInfo& store,
                                              const QDateTime& generatedAt) {
    requireFonts();
    const QImage logo = loadLogo(store);
    const ReportLayout layout{kPageWidth - 2 * kSideMargin, Flags{store.printInArabic(), store.printBilingual()}};

    // Laid out once and drawn on each page at the end. Its height is needed now, because the body
    // starts right under it.
    const Block header = layout.header(store, logo, report.date, report.period.has_value());
    // Every footer is as tall as any other, so one measured now tells where the body ends.
    const double footerHeight = layout.footer(generatedAt, 99, 99).height;
    const double bodyTop = kTopMargin + header.height;
    // The body may use the space from under the header down to here; Flow starts a new page when
    // asked and keeps the finished ones.
    const double footerTop = kPageHeight - kBottomMargin - footerHeight;
    Flow flow(bodyTop, footerTop);

    flow.skip(15);
    flow.put(layout.details(report), kSideMargin);
    flow.skip(20);
    {
        // The two rows of figures are separate blocks with the gap as a block between them, so
        // they can be divided between two pages if need be.
        const std::vector<Block> rows = {
            layout.summaryRow({{layout.L("إجمالي المبيعات", "Gross Sales"), report.grossSales, true},
                               {layout.L("صافي المبيعات", "Net Sales"), report.netSales, true},
                               {layout.L("ضريبة القيمة المضافة", "VAT Collected"), report.vatAmount, true},
                               {layout.L("صافي الربح", "Net Profit"), report.netProfit, true}}),
            gap(10),
            layout.summaryRow(
                {{layout.L("المرتجعات", "Refunds"), report.totalRefunds, true},
                 {layout.L("الخصومات", "Discounts"), report.totalDiscounts, true},
                 {layout.L("متوسط الفاتورة", "Avg Bill"), report.averageBill, true},
                 {layout.L("الطلبات", "Total Orders"), static_cast<double>(report.totalInvoices), false}}),
        };
        putSection(flow, layout.sectionTitle("ملخص الأداء", "Performance Summary"), rows);
    }
    flow.skip(20);
    // A section without data is left out together with its title, so no empty table is shown.
    if (!report.paymentTotals.isEmpty()) {
        const Table payments = layout.payments(report);
        putSection(flow, layout.sectionTitle("ملخص طرق الدفع", "Payment Breakdown"), payments.rows, &payments.header);
    }
    flow.skip(20);
    if (!report.topProducts.isEmpty()) {
        const Table products = layout.products(report);
        putSection(flow, layout.sectionTitle("أداء المنتجات", "Top Products"), products.rows, &products.header);
    }
    if (!report.hourlySales.isEmpty()) {
        // The space is added inside the condition, so a missing section leaves no gap of its own.
        // The cashier section below does the same.
        flow.skip(20);
        putSection(flow, layout.sectionTitle("المبيعات بالساعة", "Sales by Hour"), layout.hourLines(report));
    }
    if (!report.cashierPerformance.isEmpty()) {
        flow.skip(20);
        const Table cashiers = layout.cashiers(report);
        putSection(flow, layout.sectionTitle("أداء الموظفين", "Employee Performance"), cashiers.rows, &cashiers.header);
    }

    pdf::Document document;
    // The report number becomes the document's title.
    document.title = reportNumber(report.date);
    document.pageSize = QSizeF(kPageWidth, kPageHeight);
    // The pages are moved out of the flow, so nothing may be placed through it from here on.
    document.pages = std::move(flow.pages);
    const int count = static_cast<int>(document.pages.size());
    // Header and footer come last because the page count in each footer is known just now that the
    // body is complete. They lie outside the body's area, so drawing them after it covers nothing.
    // For three pages the footers read "1 / 3" to "3 / 3".
    for (int i = 0; i < count; ++i) {
        pdf::Page& page = document.pages[static_cast<size_t>(i)];
        header.place(page, QPointF(kSideMargin, kTopMargin));
        layout.footer(generatedAt, i + 1, count).place(page, QPointF(kSideMargin, footerTop));
    }
    return document;
}
