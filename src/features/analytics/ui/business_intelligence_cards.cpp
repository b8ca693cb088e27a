/*
 * Builds four cards under a heading: best sellers, slow movers, stock and cashiers. The
 * constructor keeps copies of the lists and either builds the cards at once or hands the caller a
 * list of steps, each of which builds one card from those copies. The steps are meant to run in
 * their order, since each appends to the end of a shared layout. The two middle cards share a box
 * layout of their own, which is turned between a row and a column as the page width changes. The
 * two tabular cards go through one table builder, which draws its rows as plain text where it can.
 */
#include "features/analytics/ui/business_intelligence_cards.h"

#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/ui/components/kit_text.h"
#include "core/ui/components/settings_ui.h"
#include "core/ui/components/slim_scroll_bar.h"
#include "features/analytics/domain/arp_figures.h"
#include "features/analytics/ui/arp_widgets.h"
#include "core/theme/responsive_helper.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTextDocument>

#include <algorithm>

namespace {

const QColor kDarkGreen = QColor::fromRgb(Palette::kBrand);
const QColor kRed = QColor::fromRgb(Palette::kRed);
const QColor kAmber = QColor::fromRgb(Palette::kAmber);

// A table's cells take their colour from their palette, with no style sheet
// of their own: a year's Top 10 has 44 of them, and a sheet on each had Qt
// style every cell against it, most of the cost of making the card.
QLabel* plainCell(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent) {
    QLabel* cell = KitText::label(text, SettingsUi::font(pixelSize, weight), color.rgba(), parent);
    SettingsUi::alignToReadingStart(cell);
    return cell;
}

// Around a body cell's text, drawn by the table or by a label of its own.
const QMargins kCellMargins(10, 9, 10, 9);

QLabel* _tableHeader(const QString& text, QWidget* parent) {
    QLabel* cell = plainCell(text, 12, 700, QColor::fromRgb(Palette::kText), parent);
    cell->setObjectName(QStringLiteral("tableHeader"));
    return cell;
}

QLabel* _tableCell(const QString& text, QWidget* parent, bool isBold = false) {
    QLabel* cell = plainCell(text, 12.5, isBold ? 700 : 400, kDarkGreen, parent);
    cell->setObjectName(QStringLiteral("tableCell"));
    return cell;
}

// A table of flexible columns (a weight each, 0 for a fixed width) with a
// tinted header row; at least `minWidth` wide, scrolling sideways below that.
struct Column {
    QString header;
    // Scaled by ten and cut to a whole number for the grid's stretch: 1.5 becomes 15 and 3 becomes
    // 30, so anything finer than a tenth is lost.
    double weight;
    // In pixels; above zero it takes over and the weight is not read.
    int fixed = 0;
};

// Lays a header row of labels over a grid, then fills the rows in one of two ways and wraps the
// result in a scroll area, which is what the caller gets. A row may hold fewer cells than there
// are columns but not more, because each cell looks up its column by position. The flag beside
// each text makes it bold.
QWidget* table(const QList<Column>& columns, const QList<QList<std::pair<QString, bool>>>& rows, int minWidth,
               const QString& name, QWidget* parent) {
    // A text a label would read as markup keeps a label of its own.
    const bool plain = std::ranges::none_of(rows, [](const auto& row) {
        // One such cell anywhere moves the whole table to labels, so the two ways of drawing are
        // not mixed within a table.
        return std::ranges::any_of(row, [](const auto& cell) { return Qt::mightBeRichText(cell.first); });
    });
    // Made without a parent; the scroll area takes ownership further down.
    QWidget* body = plain ? new ArpTextRows : new QWidget;
    body->setObjectName(name);
    body->setMinimumWidth(minWidth);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(0);
    // Created before the header labels, so it lies beneath them: sibling widgets stack in the
    // order they are made. It spans the columns of row 0 to give them one unbroken tint.
    auto* headerGround = new QWidget(body);
    headerGround->setObjectName(QStringLiteral("tableHeaderRow"));
    headerGround->setAttribute(Qt::WA_StyledBackground, true);
    headerGround->setStyleSheet(QStringLiteral("#tableHeaderRow { background: %1; border-radius: 8px; }")
                                    .arg(SettingsUi::faded(kDarkGreen, 0.07).name(QColor::HexArgb)));
    grid->addWidget(headerGround, 0, 0, 1, static_cast<int>(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        QLabel* head = _tableHeader(columns[c].header, body);
        head->setContentsMargins(10, 10, 10, 10);
        grid->addWidget(head, 0, c);
        if (columns[c].fixed > 0) grid->setColumnMinimumWidth(c, columns[c].fixed);
        else grid->setColumnStretch(c, static_cast<int>(columns[c].weight * 10));
    }
    // Text drawn by the body is given an absolute side, so the side has to be worked out here from
    // the reading direction.
    const bool rtl = Localization::instance().isRightToLeft();
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            if (plain) {
                // The cast holds because `plain` is also what chose the body's type. Row 0 belongs
                // to the header, so data row r goes to grid row r + 1.
                static_cast<ArpTextRows*>(body)->addCell(
                    r + 1, c, rows[r][c].first, SettingsUi::font(12.5, rows[r][c].second ? 700 : 400), kDarkGreen,
                    kCellMargins, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                    columns[c].fixed);
                continue;
            }
            QLabel* cell = _tableCell(rows[r][c].first, body, rows[r][c].second);
            cell->setContentsMargins(kCellMargins);
            if (columns[c].fixed > 0) cell->setFixedWidth(columns[c].fixed);
            grid->addWidget(cell, r + 1, c);
        }
    }
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the body grow with the viewport while its minimum width still holds: a 500 pixel table
    // in a 400 pixel card keeps its width and scrolls.
    area->setWidgetResizable(true);
    area->setWidget(body);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SlimScrollBar::applyHorizontal(area);
    StyleRole::set(area, "clear");
    area->viewport()->setAutoFillBackground(false);
    // Has to follow setWidget(), which turns this fill on for the widget it is given; set earlier,
    // it would be undone and the body would cover the card.
    body->setAutoFillBackground(false);
    // Read once the rows are in, since the hint depends on them. With vertical scrolling off, the
    // area must be as tall as the table; the 14 pixels more leave space for the sideways scroll
    // bar.
    area->setMinimumHeight(body->sizeHint().height() + 14);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return area;
}

// Makes an empty titled panel and passes its column layout back through `body`, so that each
// builder can append its content below the header. The pointer must not be null.
ArpPanel* card(const KitIcon& icon, const QColor& color, const QString& title, const QString& name, QWidget* parent,
               QVBoxLayout** body) {
    auto* box = new ArpPanel(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(22, 20, 22, 22);
    column->setSpacing(14);
    column->addLayout(ArpUi::cardHeader(icon, color, title, 16, box));
    *body = column;
    return box;
}

}  // namespace

BusinessIntelligenceCards::BusinessIntelligenceCards(const QList<ProductPerformanceModel>& topProducts,
                                                     const QList<ProductPerformanceModel>& slowMovingProducts,
                                                     const QList<ArpInventoryRow>& inventoryReport,
                                                     const QList<CashierPerformanceModel>& cashierPerformance,
                                                     bool isArabic, QWidget* parent, ArpSteps* steps)
    : QWidget(parent),
      m_topProducts(topProducts),
      m_slowMovingProducts(slowMovingProducts),
      m_inventoryReport(inventoryReport),
      m_cashierPerformance(cashierPerformance),
      m_isArabic(isArabic) {
    setObjectName(QStringLiteral("businessIntelligenceCards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(ArpUi::label(
        Bilingual::pick(m_isArabic, "ذكاء الأعمال والتحليلات المتقدمة (BI)", "Business Intelligence & Operations"), 18,
        700, QColor::fromRgb(Palette::kText), this));
    // Has no parent until the first step adds it to the column. It starts stacked and takes its
    // real direction in arrange().
    m_pair = new QBoxLayout(QBoxLayout::TopToBottom);
    m_pair->setSpacing(20);
    // Made later, the pair's cards take their places at once rather than at
    // the next show or resize.
    const bool later = steps != nullptr;
    // The steps capture `this` and the column, so they must not be run once the widget is gone.
    // The first one also puts the pair's layout under the top card, which fixes its place ahead of
    // the cashiers' card that the last step appends.
    ArpSteps cards = {
        [this, column] {
            column->addWidget(_buildTop10ProductsCard());
            column->addLayout(m_pair);
        },
        [this, later] {
            m_pair->addWidget(_buildSlowMovingItemsCard(), 1, Qt::AlignTop);
            if (later) arrange();
        },
        [this, later] {
            m_pair->addWidget(_buildInventoryConsumptionCard(), 1, Qt::AlignTop);
            if (later) arrange();
        },
        [this, column] { column->addWidget(_buildEmployeePerformanceCard()); },
    };
    // Given somewhere to put them, the constructor makes just the heading and leaves the cards to
    // whoever runs the steps; what the list held before is replaced. Without it the cards are
    // complete when the constructor returns.
    if (steps) *steps = std::move(cards);
    else
        for (const auto& step : cards) step();
}

// Adding the pair to the column gives it a parent, and it is then deleted along with that layout.
// The test keeps it from being deleted twice.
BusinessIntelligenceCards::~BusinessIntelligenceCards() {
    // The pair joins the column with the first card's step: a page taken down
    // before that step ran still owns it here.
    if (!m_pair->parent()) delete m_pair;
}

// Reads the layout itself rather than a flag, so it tells how the cards were last arranged; before
// the first arrange() it is false.
bool BusinessIntelligenceCards::sideBySide() const { return m_pair->direction() == QBoxLayout::LeftToRight; }

// Runs on show, on resize and after a late step adds a card to the pair. It copes with a pair that
// is still empty or half filled, as it goes by the layout's own count.
void BusinessIntelligenceCards::arrange() {
    // The page's width decides, not this widget's, so padding around the cards does not shift the
    // breakpoint.
    const bool wide = ArpUi::pageWidthOf(this) >= Breakpoints::kWide;
    const auto direction = wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The direction is left alone when it is already right, but the alignments below are set each
    // time, because a card may have joined since the last call.
    if (m_pair->direction() != direction) m_pair->setDirection(direction);
    // Stacked cards fill the width; side by side they keep their tops in line.
    for (int i = 0; i < m_pair->count(); ++i)
        m_pair->setAlignment(m_pair->itemAt(i)->widget(), wide ? Qt::AlignTop : Qt::Alignment());
}

void BusinessIntelligenceCards::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool BusinessIntelligenceCards::event(QEvent* event) {
    // A widget can be shown in a page of another width without being resized itself, so the choice
    // is made again here.
    if (event->type() == QEvent::Show) arrange();
    return QWidget::event(event);
}

QWidget* BusinessIntelligenceCards::_buildTop10ProductsCard() {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    QVBoxLayout* body = nullptr;
    ArpPanel* box = card(KitIcon::star(), kAmber, pick("أعلى 10 منتجات مبيعاً", "Top 10 Best Selling Products"),
                         QStringLiteral("top10Card"), this, &body);
    if (m_topProducts.isEmpty()) {
        body->addWidget(ArpUi::emptyText(pick("لا توجد بيانات للمنتجات", "No product sales recorded"), box));
        return box;
    }
    // The list is taken as already ranked: the number shown is just the position in it, from 1,
    // and entries past the tenth are dropped. A shorter list gives a shorter table.
    QList<QList<std::pair<QString, bool>>> rows;
    for (int i = 0; i < std::min<qsizetype>(10, m_topProducts.size()); ++i) {
        const ProductPerformanceModel& product = m_topProducts[i];
        rows.append({{QString::number(i + 1), true},
                     {product.productName, false},
                     {QString::number(product.quantitySold), false},
                     {ArpFigures::sar(product.revenue), false}});
    }
    // The rank column is fixed at 40 pixels and the others share the rest 30:15:20. At the minimum
    // of 500 that splits 460 pixels into about 212, 106 and 142, unless a text needs more.
    body->addWidget(table({{QStringLiteral("#"), 0, 40},
                           {pick("اسم المنتج", "Product"), 3},
                           {pick("الكمية", "Qty Sold"), 1.5},
                           {pick("الإيراد الإجمالي", "Total Revenue"), 2}},
                          rows, 500, QStringLiteral("top10Table"), box));
    return box;
}

QWidget* BusinessIntelligenceCards::_buildSlowMovingItemsCard() {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    QVBoxLayout* body = nullptr;
    ArpPanel* box = card(KitIcon::trendDown(), kAmber, pick("المنتجات المنخفضة المبيعات", "Slow Moving Items"),
                         QStringLiteral("slowMovingCard"), this, &body);
    if (m_slowMovingProducts.isEmpty()) {
        body->addWidget(ArpUi::emptyText(pick("جميع المنتجات تباع بشكل جيد", "All items are moving well"), box));
        return box;
    }
    // Unlike the best sellers there is no cut here: each product handed in gets a row, so the
    // card's height grows with the list.
    for (const ProductPerformanceModel& product : m_slowMovingProducts) {
        auto* frame = new QWidget(box);
        frame->setObjectName(QStringLiteral("slowRow"));
        frame->setAttribute(Qt::WA_StyledBackground, true);
        frame->setStyleSheet(QStringLiteral("#slowRow { border: 1px solid %1; border-radius: 12px; }")
                                 .arg(QColor::fromRgb(Palette::kBorder).name()));
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(12);
        row->addWidget(new IconView(KitIcon::warning(), 20, kAmber, frame));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(ArpUi::label(product.productName, 14, 700, QColor::fromRgb(Palette::kText), frame));
        const QString units = QString::number(product.quantitySold);
        QLabel* sold = ArpUi::label(pick("مبيعات الكلية: ", "Total Qty Sold: ") + units + pick(" قطعة", " pcs"), 12,
                                    500, QColor::fromRgb(Palette::kMuted), frame);
        sold->setObjectName(QStringLiteral("slowSold"));
        texts->addWidget(sold);
        row->addLayout(texts, 1);
        // Zero sold is told apart from a few sold: 0 gives "No Sales", 3 gives "Low Velocity". The
        // colour is the same for both, so the wording alone carries the difference.
        QLabel* badge =
            ArpUi::label(product.quantitySold != 0 ? pick("منخفض", "Low Velocity") : pick("لم يباع", "No Sales"), 11,
                         700, kAmber, frame);
        badge->setObjectName(QStringLiteral("slowBadge"));
        badge->setStyleSheet(QStringLiteral("#slowBadge { background: %1; border-radius: 8px; padding: 3px 8px; }")
                                 .arg(SettingsUi::faded(kAmber, 0.12).name(QColor::HexArgb)));
        row->addWidget(badge);
        body->addWidget(frame);
    }
    return box;
}

QWidget* BusinessIntelligenceCards::_buildInventoryConsumptionCard() {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    QVBoxLayout* body = nullptr;
    ArpPanel* box = card(KitIcon::inventory(), kRed, pick("استهلاك وتنبيهات المخزون", "Inventory & Stock Alerts"),
                         QStringLiteral("inventoryCard"), this, &body);
    if (m_inventoryReport.isEmpty()) {
        body->addWidget(ArpUi::emptyText(pick("المخزون متوفر وفي حالة ممتازة", "All stock levels are optimal"), box));
        return box;
    }
    for (const ArpInventoryRow& row : m_inventoryReport) {
        // The name, the figures, the health flag and the bar's fill come from this one reading of
        // the row, so the text and the bar of a block cannot disagree.
        const ArpFigures::StockLevel level = ArpFigures::stockLevel(row);
        // Used for both the stock figure and the bar, so a low item turns red in the two places
        // together.
        const QColor status = level.healthy ? kDarkGreen : kRed;
        auto* block = new QWidget(box);
        block->setObjectName(QStringLiteral("stockRow"));
        block->setAccessibleName(level.name);
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 4);
        column->setSpacing(4);
        auto* top = new QHBoxLayout;
        top->addWidget(ArpUi::label(level.name, 14, 700, QColor::fromRgb(Palette::kText), block), 1);
        QLabel* stock =
            ArpUi::label(pick("المتبقي: ", "In Stock: ") + QString::number(level.stock), 13, 700, status, block);
        stock->setObjectName(QStringLiteral("stockLeft"));
        top->addWidget(stock);
        column->addLayout(top);
        column->addWidget(
            ArpUi::label(pick("الحد الأدنى للتنبيه: ", "Min alert threshold: ") + QString::number(level.threshold), 12,
                         500, QColor::fromRgb(Palette::kMuted), block));
        auto* bar = new ArpBar(level.fill, status, QColor(Palette::kBorder), 7, block);
        bar->setObjectName(QStringLiteral("stockBar"));
        column->addWidget(bar);
        body->addWidget(block);
    }
    return box;
}

QWidget* BusinessIntelligenceCards::_buildEmployeePerformanceCard() {
    const auto pick = [this](const char* ar, const char* en) { return Bilingual::pick(m_isArabic, ar, en); };
    QVBoxLayout* body = nullptr;
    ArpPanel* box = card(KitIcon::badge(), QColor(Palette::kBrightViolet),
                         pick("أداء الموظفين والكاشير", "Employee & Cashier Performance"),
                         QStringLiteral("employeeCard"), this, &body);
    if (m_cashierPerformance.isEmpty()) {
        body->addWidget(
            ArpUi::emptyText(pick("لا توجد بيانات للموظفين في هذه الفترة", "No cashier records for this period"), box));
        return box;
    }
    // Cashiers keep the order they came in, with no limit on their number. The name is the bold
    // cell of each row.
    QList<QList<std::pair<QString, bool>>> rows;
    for (const CashierPerformanceModel& cashier : m_cashierPerformance)
        rows.append({{cashier.cashierName, true},
                     {QString::number(cashier.orderCount), false},
                     {ArpFigures::sar(cashier.totalSales), false},
                     {ArpFigures::sar(cashier.averageSale), false}});
    // With no fixed column the weights share the full width 25:15:20:20. At the minimum of 550
    // pixels that is about 172, 103, 138 and 138.
    body->addWidget(table({{pick("الكاشير", "Cashier Name"), 2.5},
                           {pick("الطلبات", "Orders"), 1.5},
                           {pick("إجمالي المبيعات", "Total Sales"), 2},
                           {pick("متوسط الطلب", "Average Ticket"), 2}},
                          rows, 550, QStringLiteral("employeeTable"), box));
    return box;
}
