/*
 * Draws a header, a strip of category chips and a grid of report cards, and swaps the grid when
 * another chip is clicked. The catalogue is fixed text, built afresh in the page's language each
 * time it is needed. A click runs through selectCategory() and showReports() to startReports(),
 * which replaces m_grid and returns one closure per card; the constructor takes the same path or
 * hands the closures to its caller. m_selectedCategoryIndex ties chips and catalogue together, so
 * both must keep one order. No report is produced here: the buttons pass a title to the callbacks
 * in m_actions.
 */
#include "features/analytics/ui/printable_reports_library.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/settings_ui.h"
#include "core/theme/responsive_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kBrand = QColor::fromRgb(Palette::kBrand);

// A text wrapped over at most `lines` lines, the last cut with an ellipsis.
class ClampedText final : public QWidget {
public:
    // The height is that of all the allowed lines, however short the text, so cards side by side
    // keep their rows level. A line spacing of 17.2 over two lines gives 34.4, rounded up to 35,
    // plus 2: 37 px. The tooltip and accessible name hold the full text that the ellipsis may
    // hide.
    ClampedText(const QString& text, const QFont& font, const QColor& color, int lines, QWidget* parent)
        : QWidget(parent), m_text(text), m_font(font), m_color(color), m_lines(lines) {
        setObjectName(QStringLiteral("clampedText"));
        setAccessibleName(text);
        setToolTip(text);
        setFixedHeight(static_cast<int>(std::ceil(QFontMetricsF(font).lineSpacing() * lines)) + 2);
        // Ignored leaves the text's length out of the layout's sums: the widget takes the width it
        // is given and wraps or cuts to it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QString text() const { return m_text; }
    // The lines as drawn at the current width.
    QStringList shownLines() const {
        // Laid out again on each call, so nothing is cached that a resize could make stale. The
        // list is shorter than m_lines when the text ends early.
        QStringList out;
        QTextLayout layout(m_text, m_font);
        QTextOption option;
        // Breaks inside a word just when the word is wider than a whole line and would otherwise
        // run over the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setTextDirection(layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        for (int i = 0; i < m_lines; ++i) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            // Setting the width is what lays the line out, so textLength() must be read after it.
            line.setLineWidth(width());
            const QString part = m_text.mid(line.textStart(), line.textLength());
            // On the last allowed line with text left over, the whole remainder goes to
            // elidedText(), since the part that fits would get no ellipsis. With 50 characters and
            // a second of two lines covering 22 to 41, 42 < 50 holds and everything from 22 on is
            // cut to the width. Other lines lose the blank at which they wrapped.
            if (i == m_lines - 1 && line.textStart() + line.textLength() < m_text.size())
                out << QFontMetrics(m_font).elidedText(m_text.mid(line.textStart()), Qt::ElideRight, width());
            else out << part.trimmed();
        }
        layout.endLayout();
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(m_font);
        painter.setPen(m_color);
        const double step = QFontMetricsF(m_font).lineSpacing();
        double y = 0;
        for (const QString& line : shownLines()) {
            // AlignLeading follows the layout direction, so the lines start at the right edge on
            // an Arabic page.
            painter.drawText(QRectF(0, y, width(), step), Qt::AlignVCenter | Qt::AlignLeading, line);
            y += step;
        }
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_lines;
};

PrintableReportsLibrary::Report report(bool arabic, const char* titleAr, const char* titleEn, const char* descAr,
                                       const char* descEn) {
    return {Bilingual::pick(arabic, titleAr, titleEn), Bilingual::pick(arabic, descAr, descEn)};
}

}  // namespace

// The order here is the chip order and what m_selectedCategoryIndex counts through. The titles do
// more than label the cards: each is what the callbacks receive, in the page's language, so
// rewording one changes what the page is handed. Figures in the descriptions, such as the top 20,
// are wording and steer nothing here.
QList<PrintableReportsLibrary::Category> PrintableReportsLibrary::_getReportCategories(bool a) {
    const auto pick = [a](const char* ar, const char* en) { return Bilingual::pick(a, ar, en); };
    return {
        {pick("تقارير المبيعات", "Sales Reports"),
         KitIcon::money(),
         {report(a, "ملخص المبيعات اليومي", "Daily Sales Summary", "ملخص كلي للمبيعات والضرائب والخصومات اليومية",
                 "Comprehensive total of daily sales, VAT, and discounts"),
          report(a, "تفاصيل الفواتير", "Sales Details", "قائمة تفصيلية بجميع الفواتير الصادرة وساعات إصدارها",
                 "Detailed log of all issued invoices and timestamps"),
          report(a, "سجل مبيعات الاصناف", "Item Sales History", "حركة مبيعات كل صنف وتوزيع الكميات المباعة",
                 "Historical movement and volume for each menu item"),
          report(a, "ملخص مبيعات الأقسام", "Category Sales Summary", "مقارنة المبيعات بين أقسام الوجبات والمشروبات",
                 "Revenue comparison across food and beverage categories"),
          report(a, "تقرير المبيعات بالساعة", "Hourly Sales Report", "توزيع المبيعات على مدار 24 ساعة لتحديد الذروة",
                 "24-hour sales distribution identifying peak business hours"),
          report(a, "تقرير ورديات الكاشير", "Shift Sales Report", "تقرير إغلاق الوردية والمطابقة النقدية",
                 "Shift closing summary and cash reconciliation log")}},
        {pick("تقارير المنتجات", "Product Reports"),
         KitIcon::food(),
         {report(a, "مبيعات المنتجات", "Product Sales", "أداء كل منتج بالكميات والإيرادات والربحية",
                 "Volume, revenue, and profitability per product"),
          report(a, "المنتجات الأكثر مبيعا", "Best Selling Products", "ترتيب أعلى 20 منتج تحقيقاً للأرباح",
                 "Top 20 revenue-generating products"),
          report(a, "المنتجات الركود", "Slow Moving Products", "قائمة المنتجات المنخفضة الحركة لتقليل الهدر",
                 "Low-velocity items list for waste reduction"),
          report(a, "ربحية المنتجات", "Product Profitability", "مقارنة تكلفة الشراء بسعر البيع وهامش الربح",
                 "COGS vs selling price and profit margins")}},
        {pick("تقارير المخزون", "Inventory Reports"),
         KitIcon::inventory(),
         {report(a, "المخزون الحالي", "Current Stock", "الكميات الحالية المتوفرة بالمستودع والفرع",
                 "Real-time stock quantities across branch & warehouse"),
          report(a, "النواقص والحد الأدنى", "Low Stock Alert", "قائمة الاصناف التي وصلت لنسبة التنبيه",
                 "Products reaching minimum reorder threshold"),
          report(a, "تقييم المخزون", "Stock Valuation", "القيمة المالية الإجمالية للمخزون بسعر التكلفة",
                 "Total monetary valuation of stock at cost price"),
          report(a, "حركة المخزون", "Stock Movement Log", "سجل الإدخال والإخراج والتحويلات بين الفروع",
                 "Inbound, outbound, and inter-branch transfer log")}},
        {pick("التقارير المالية", "Financial Reports"),
         KitIcon::bank(),
         {report(a, "ملخص ضريبة القيمة المضافة", "VAT Summary Report", "تقرير الإقرار الضريبي المعتمد (15%)",
                 "Official 15% VAT tax return summary"),
          report(a, "تفاصيل الضريبة", "VAT Details Report", "تفاصيل المخرجات والمُدخلات الضريبية للفواتير",
                 "Itemized tax output and input transaction log"),
          report(a, "الأرباح والخسائر", "Profit & Loss (P&L)", "صافي الأرباح التشغيلية بعد خصم المصروفات والتكلفة",
                 "Net operating profit after expenses and COGS"),
          report(a, "طرق الدفع والتحصيل", "Payment Methods Report", "توزيع المبيعات النقدية وشبكة ومدى والعروض",
                 "Cash, Mada, credit card, and online payment breakdown")}},
        {pick("تقارير العملاء", "Customer Reports"),
         KitIcon::people(),
         {report(a, "مبيعات العملاء", "Customer Sales Report", "مبيعات وحجم كشوفات كبار العملاء",
                 "Purchase volume and statement for key clients"),
          report(a, "برنامج الولاء وال نقاط", "Loyalty Program Report", "رصيد النقاط واستبدالات خصومات العملاء",
                 "Customer points balances and reward redemptions"),
          report(a, "سجل مشتريات العملاء", "Customer Purchase History", "سجل الطلبات السابقة حسب العميل",
                 "Historical order log filterable by customer")}},
        {pick("تقارير الموظفين", "Employee Reports"),
         KitIcon::badge(),
         {report(a, "أداء الكاشير", "Cashier Performance", "إحصائيات سرعة وحجم مبيعات كل كاشير",
                 "Speed and total revenue stats per cashier"),
          report(a, "سجل ورديات العمل", "Shift Log Report", "سجل فتح وإغلاق الشفتات والفروقات النقدية",
                 "Open/close timestamps and cash variance history")}},
    };
}

PrintableReportsLibrary::PrintableReportsLibrary(bool isArabic, Actions actions, QWidget* parent, ArpSteps* steps)
    : ArpPanel(parent), m_isArabic(isArabic), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("printableReportsLibrary"));
    const auto pick = [isArabic](const char* ar, const char* en) { return Bilingual::pick(isArabic, ar, en); };
    // Kept as a member because each new grid is appended to it; with nothing laid out after the
    // grid, the replacement takes the old one's place.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(24, 20, 24, 24);
    m_column->setSpacing(16);
    QHBoxLayout* header = ArpUi::cardHeader(
        KitIcon::printer(), kBrand, pick("مكتبة التقارير القابلة للطباعة", "Printable Reports Library"), 18, this);
    QLabel* badge = ArpUi::label(pick("25+ تقرير مصنف", "25+ Official Reports"), 12, 700, kBrand, this);
    badge->setObjectName(QStringLiteral("libraryBadge"));
    badge->setStyleSheet(QStringLiteral("#libraryBadge { background: %1; border-radius: 10px; padding: 4px 10px; }")
                             .arg(QColor::fromRgb(Palette::kChipSelected).name()));
    header->addWidget(badge);
    m_column->addLayout(header);

    auto* strip = new QWidget;
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    const QList<Category> categories = _getReportCategories(m_isArabic);
    // Chip i stands for category i. The click handler takes i by value, as the loop variable is
    // gone when the click comes.
    for (int i = 0; i < categories.size(); ++i) {
        auto* chip = new ArpChip(categories[i].title, categories[i].icon, strip);
        chip->setObjectName(QStringLiteral("categoryChip"));
        chip->setSelected(i == m_selectedCategoryIndex);
        connect(chip, &QAbstractButton::clicked, this, [this, i] { selectCategory(i); });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    m_column->addWidget(ArpUi::sideways(strip, this));
    // Assigns the caller's list, so anything it held is replaced. The grid itself is made either
    // way; with `steps` it stays empty until they are run.
    if (steps) *steps = startReports();
    else showReports();
}

// The index must lie within the catalogue, as startReports() passes it to at(). It is stored
// before showReports(), which reads it to choose the reports. A click on the current chip ends at
// the first line and leaves the grid standing.
void PrintableReportsLibrary::selectCategory(int index) {
    if (index == m_selectedCategoryIndex) return;
    m_selectedCategoryIndex = index;
    for (int i = 0; i < m_chips.size(); ++i) m_chips[i]->setSelected(i == index);
    showReports();
}

void PrintableReportsLibrary::showReports() {
    for (const auto& step : startReports()) step();
}

ArpSteps PrintableReportsLibrary::startReports() {
    // deleteLater() puts off the destruction until control is back in the event loop, so for a
    // while the old grid exists beside the new one; the steps below allow for that.
    if (m_grid) m_grid->deleteLater();
    // Here the columns follow the grid's own width. A card 460 px wide is 200 px high in two
    // columns (ratio 2.3) and 230 px in one (2.0).
    m_grid =
        new ArpGrid([](const QWidget*, int width) { return width >= Breakpoints::kReportsLibraryTwoColumns ? 2 : 1; },
                    [](int columns) { return columns == 2 ? 2.3 : 2.0; }, 12, this);
    m_grid->setObjectName(QStringLiteral("reportGrid"));
    m_column->addWidget(m_grid);
    m_grid->show();
    ArpSteps steps;
    // A named list, not a loop straight over the call: before C++23 the returned temporary would
    // be destroyed before the first turn and the reference to its reports would dangle.
    const QList<Category> categories = _getReportCategories(m_isArabic);
    for (const Report& report : categories.at(m_selectedCategoryIndex).reports) {
        // A grid another category replaced meanwhile is left as it is.
        steps.append([this, grid = QPointer<ArpGrid>(m_grid), report] {
            // Both tests are needed. The QPointer is null once the grid is destroyed, be it with
            // the whole library, and comes first so that `this` is not touched then. A grid merely
            // awaiting deletion is still there but is no longer m_grid. If six sales steps are
            // pending and another chip is clicked after two, the other four do nothing.
            if (grid && grid == m_grid) grid->addCard(_buildReportCard(report));
        });
    }
    return steps;
}

QWidget* PrintableReportsLibrary::_buildReportCard(const Report& report) {
    // Made in the grid: moved into it afterwards, every one of its widgets would be styled again.
    auto* card = new QWidget(m_grid);
    card->setObjectName(QStringLiteral("reportCard"));
    card->setAccessibleName(report.title);
    // Its panel comes from the theme's rule for its name: a sheet of its own
    // would restyle every widget in it apart from the rest of the page.
    card->setAttribute(Qt::WA_StyledBackground, true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    auto* icon = new IconView(KitIcon::report(), 18, kBrand, card);
    icon->setTile(32, SettingsUi::faded(kBrand, 0.1), 9);
    top->addWidget(icon);
    // The title asks for no width itself, so the stretch given to it below is what hands it the
    // rest of the row beside the icon.
    auto* title = new ClampedText(report.title, SettingsUi::font(14, 700), QColor::fromRgb(Palette::kText), 1, card);
    title->setObjectName(QStringLiteral("reportTitle"));
    top->addWidget(title, 1);
    column->addLayout(top);
    auto* desc = new ClampedText(report.desc, SettingsUi::font(12, 400), QColor::fromRgb(Palette::kMuted), 2, card);
    desc->setObjectName(QStringLiteral("reportDesc"));
    column->addWidget(desc);
    // Takes up the spare height, so the buttons line up at the bottom of cards of equal height.
    column->addStretch(1);

    auto* strip = new QWidget;
    auto* buttons = new QHBoxLayout(strip);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(6);
    const auto _actionBtn = [&](const QColor& color, const KitIcon& glyph, const QString& label, const char* name,
                                const std::function<void(const QString&)>& action) {
        auto* button = new ArpActionButton(label, glyph, color, ArpActionButton::Look::tinted, strip);
        button->setObjectName(QString::fromLatin1(name));
        // A click can come after `report` is gone, so the title is copied into the handler. The
        // callback is copied too; an unset one leaves a button that does nothing.
        const QString reportTitle = report.title;
        connect(button, &QAbstractButton::clicked, this, [action, reportTitle] {
            if (action) action(reportTitle);
        });
        buttons->addWidget(button);
    };
    _actionBtn(QColor(Palette::kGlowBlue), KitIcon::eye(), Bilingual::pick(m_isArabic, "معاينة", "Preview"),
               "previewButton", m_actions.onPreview);
    _actionBtn(kBrand, KitIcon::printer(), Bilingual::pick(m_isArabic, "طباعة", "Print"), "printButton",
               m_actions.onPrint);
    _actionBtn(QColor::fromRgb(Palette::kRed), KitIcon::pdfFile(), QStringLiteral("PDF"), "pdfButton", m_actions.onPdf);
    _actionBtn(QColor::fromRgb(Palette::kDocumentGreen), KitIcon::tableView(), QStringLiteral("Excel"), "excelButton",
               m_actions.onExcel);
    buttons->addStretch(1);
    column->addWidget(ArpUi::sideways(strip, card));
    return card;
}
