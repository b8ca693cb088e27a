/*
 * Shows one day's report as a page: a title bar with a close button, a band of three figures, and
 * below it either a table of the day's sales or a note that there are none. The screen's
 * constructor builds all of it once from the report it takes over, so a different report needs a
 * new screen. The table model sorts its own copy of the sales and answers the view's requests for
 * text, colour, font and alignment cell by cell. The type column is painted by a delegate that
 * asks the model through kRefundRole which colour its chip gets. Closing goes out as a signal, and
 * also ends the dialog when the screen stands in one.
 */
#include "features/sessions/ui/daily_report_datasheet_screen.h"

#include "core/locale/clock_text.h"
#include "core/locale/localization.h"
#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/ui/components/fade_slide_in.h"
#include "core/ui/components/settings_ui.h"
#include "core/utils/money.h"

#include <QDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QStackedLayout>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace SettingsUi;

namespace {

// Shared by the delegate, the model and the screen, so that a refund has the same red in its chip,
// its amount and its summary card.
const QColor kBar = QColor::fromRgb(Palette::kBrand);
const QColor kSaleGreen = QColor::fromRgb(Palette::kGreen);
const QColor kRefundRed = QColor::fromRgb(Palette::kRed);
const QColor kAmountGrey = QColor::fromRgb(Palette::kDarkGrey);

// The kind of a row as a rounded chip in its colour.
class TypeChipDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in two passes: the style draws the empty cell, then a chip sized to the text goes on
    // top, centred in the cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The cell's ground without its text: the chip carries the text. (The
        // base delegate's paint would fill the text in again.)
        QStyleOptionViewItem plain = option;
        // Fills in what the model says about the cell, its background included, so the shading of
        // every second row also runs beneath the chip.
        initStyleOption(&plain, index);
        plain.text.clear();
        // An option may come without a widget; the application's style then draws the cell.
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);
        // Asked for by role rather than read from the text, which changes with the language.
        const bool refund = index.data(DailyReportTransactionsModel::kRefundRole).toBool();
        const QColor color = refund ? kRefundRed : kSaleGreen;
        const QString text = index.data(Qt::DisplayRole).toString();
        QFont font = option.font;
        font.setPixelSize(11);
        font.setWeight(QFont::DemiBold);
        const QFontMetrics metrics(font);
        // The additions are padding for both sides together: 8 pixels left and right, 3 above and
        // below. Text 40 wide and 14 high gives a chip of 56 by 20.
        const QSize size(metrics.horizontalAdvance(text) + 16, metrics.height() + 6);
        QRect chip(QPoint(0, 0), size);
        chip.moveCenter(option.rect.center());
        // The view paints its cells with one painter, so the pen, brush, font and render hint set
        // here must not reach the next cell.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(faded(color, 0.12));
        // A radius of half the height makes the short ends full half circles, whatever the font's
        // height.
        painter->drawRoundedRect(chip, chip.height() / 2.0, chip.height() / 2.0);
        painter->setPen(color);
        painter->setFont(font);
        painter->drawText(chip, Qt::AlignCenter, text);
        painter->restore();
    }
};

}  // namespace

// ---------------------------------------------------------------------------

DailyReportTransactionsModel::DailyReportTransactionsModel(const QList<Sale>& transactions, QObject* parent)
    : QAbstractTableModel(parent), m_sales(transactions) {
    // Newest first. Being stable, the sort leaves sales with the same time in the report's order.
    // It works on the model's list only; the report held by the screen keeps its own order.
    std::stable_sort(m_sales.begin(), m_sales.end(), [](const Sale& a, const Sale& b) { return a.date > b.date; });
}

// A table has no rows below a cell, so a valid parent gets 0; the same holds for the columns.
int DailyReportTransactionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_sales.size());
}

int DailyReportTransactionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// An id of eight characters or fewer is shown whole, since left() takes what there is.
QString DailyReportTransactionsModel::idText(const Sale& sale) { return QLatin1Char('#') + sale.id.left(8); }

QString DailyReportTransactionsModel::timeText(const Sale& sale) {
    return ClockText::format(sale.date, QStringLiteral("hh:mm AP"), LocalizedBuildContext::isAr());
}

// Two items read as "Tea (2), Cake (1)", with the Arabic comma when the language is Arabic. A sale
// without items gives an empty text.
QString DailyReportTransactionsModel::productsText(const Sale& sale) {
    QStringList parts;
    for (const SaleItem& item : sale.saleItems)
        parts << item.name + QStringLiteral(" (") + QString::number(item.quantity) + QLatin1Char(')');
    return parts.join(isAr() ? QStringLiteral("، ") : QStringLiteral(", "));
}

// The minus follows from the kind of sale, not from the sign of the total, and stands before
// whatever Money writes.
QString DailyReportTransactionsModel::amountText(const Sale& sale) {
    return (sale.isRefund() ? QStringLiteral("-") : QString()) + Money::format(sale.total);
}

// A role or column not handled here ends in an empty QVariant, which leaves the view to its
// defaults.
QVariant DailyReportTransactionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_sales.size()) return {};
    const Sale& sale = m_sales.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
        // The tool tip repeats the cell's text, so a product list cut short by the column's width
        // can still be read in full.
        case Qt::ToolTipRole:
            switch (index.column()) {
                case TxnId:
                    return idText(sale);
                case Time:
                    return timeText(sale);
                case Type:
                    return sale.isRefund() ? pick("مرتجع", "Refund") : pick("بيع", "Sale");
                case By:
                    // A name that is missing and one that is empty both show as a dash.
                    return sale.cashierName && !sale.cashierName->isEmpty() ? *sale.cashierName : QStringLiteral("-");
                case Products:
                    return productsText(sale);
                case Amount:
                    return amountText(sale);
            }
            return {};
        // Answered for every column, though only the delegate of the type column asks.
        case kRefundRole:
            return sale.isRefund();
        case Qt::ForegroundRole:
            if (index.column() == Amount) return sale.isRefund() ? kRefundRed : kAmountGrey;
            return kText;
        case Qt::FontRole: {
            if (index.column() == TxnId) {
                // A fixed-width font gives the shortened ids the same width, so they line up down
                // the column.
                QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                mono.setBold(true);
                return mono;
            }
            if (index.column() == Amount) return font(13, 700);
            return font(13, 400);
        }
        case Qt::BackgroundRole:
            // Every second row lightly shaded.
            if (index.row() % 2 == 1) return faded(QColor::fromRgb(Palette::kPageGround), 0.5);
            return {};
        case Qt::TextAlignmentRole:
            // Qt mirrors AlignLeft in a right-to-left layout; AlignAbsolute keeps the amounts on
            // the left in Arabic too. The other text columns use AlignLeading and do follow the
            // layout.
            if (index.column() == Amount) return static_cast<int>(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
            if (index.column() == Type) return static_cast<int>(Qt::AlignCenter);
            return static_cast<int>(Qt::AlignLeading | Qt::AlignVCenter);
    }
    return {};
}

// Only the column captions are given; the row header is hidden by the screen. The cases must match
// those in data(), or a caption stands over the wrong column.
QVariant DailyReportTransactionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case TxnId:
            return pick("رقم المعاملة", "Txn ID");
        case Time:
            return pick("الوقت", "Time");
        case Type:
            return pick("النوع", "Type");
        case By:
            return pick("بواسطة", "By");
        case Products:
            return pick("المنتجات", "Products");
        case Amount:
            return pick("القيمة", "Amount");
    }
    return {};
}

// ---------------------------------------------------------------------------

DailyReportDatasheetScreen::DailyReportDatasheetScreen(DailyReport report, QWidget* parent)
    : QWidget(parent),
      m_report(std::move(report)),
      m_model(new DailyReportTransactionsModel(m_report.transactions, this)) {
    // The style sheet below finds the screen by this name. The model was created from m_report,
    // not from the parameter, which had been moved from by then; m_report must therefore stay
    // declared before m_model.
    setObjectName(QStringLiteral("dailyReportDatasheet"));
    setLayoutDirection(Localization::instance().layoutDirection());
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // sets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#dailyReportDatasheet { background: %1; }").arg(QColor::fromRgb(Palette::kPageGround).name()));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeaderBar());
    // Built before it is placed because its size hint sets the length of the slide: a height of 80
    // gives -12, which is then divided by FadeSlideIn::kUnit.
    QWidget* summary = buildSummary();
    // The figures slide down from 15 % of their height above while fading in;
    // the list fades in beside them.
    const double drop = -0.15 * summary->sizeHint().height() / FadeSlideIn::kUnit;
    root->addWidget(new FadeSlideIn(summary, 500, QPointF(0, drop), QEasingCurve::OutCubic, this));
    // Just one of the two is built: m_table and m_badge are set only when there are transactions,
    // m_empty only when there are none.
    QWidget* body = m_report.transactions.isEmpty() ? buildEmptyState() : buildList();
    root->addWidget(new FadeSlideIn(body, 500, QPointF(0, 0), QEasingCurve::Linear, this), 1);
}

QWidget* DailyReportDatasheetScreen::buildHeaderBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("datasheetBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setFixedHeight(64);
    // Selecting by object name keeps the colour on the bar itself; a bare background rule would
    // pass down to the button and labels.
    bar->setStyleSheet(QStringLiteral("#datasheetBar { background: %1; }").arg(kBar.name()));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 16, 8);
    row->setSpacing(12);
    m_close = new QToolButton(bar);
    m_close->setObjectName(QStringLiteral("datasheetClose"));
    m_close->setIcon(KitIcon::close().toIcon(QColor(Palette::kWhite), 22));
    m_close->setIconSize(QSize(22, 22));
    m_close->setFixedSize(40, 40);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setToolTip(pick("إغلاق", "Close"));
    // The alpha values count to 255, so the white ground is about 15 % opaque at rest and 25 %
    // under the pointer.
    m_close->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(255,255,255,38); border: none; border-radius: 10px; }"
                       "QToolButton:hover { background: rgba(255,255,255,64); }"));
    connect(m_close, &QToolButton::clicked, this, &DailyReportDatasheetScreen::close);
    row->addWidget(m_close);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    titles->addWidget(label(pick("تفاصيل المعاملات", "Transaction Details"), 18, 700, QColor(Palette::kWhite), bar));
    // Taken from the report's own count, as are the badge and the middle card, so the three agree.
    m_subtitle = label(QString::number(m_report.totalTransactions()) + pick(" معاملة", " Transactions"), 12, 400,
                       Palette::withAlpha(Palette::kWhite, 200), bar);
    m_subtitle->setObjectName(QStringLiteral("datasheetSubtitle"));
    titles->addWidget(m_subtitle);
    row->addLayout(titles, 1);
    return bar;
}

QWidget* DailyReportDatasheetScreen::summaryCard(const QString& caption, const QString& value, const QString& unit,
                                                 const QColor& color, const KitIcon& icon) {
    // Keeps the figure as plain text beside the widget, for example "Transaction Count" with "12
    // txn". Entries follow the order of the calls, and building the summary twice would list them
    // twice.
    m_figures.append({caption, value + QLatin1Char(' ') + unit});
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("datasheetFigure"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    card->setStyleSheet(
        QStringLiteral("#datasheetFigure { background: white; border: 1px solid %1; border-radius: 14px; }")
            .arg(kBorder.name()));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto* iconView = new IconView(icon, 20, color, card);
    iconView->setTile(40, faded(color, 0.12), 10);
    row->addWidget(iconView);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* valueRow = new QHBoxLayout;
    valueRow->setSpacing(4);
    // Value and unit differ in size; aligning both on the baseline makes them read as one line.
    valueRow->addWidget(label(value, 22, 700, color, card), 0, Qt::AlignBaseline);
    valueRow->addWidget(label(unit, 13, 600, kGrey, card), 0, Qt::AlignBaseline);
    valueRow->addStretch(1);
    texts->addLayout(valueRow);
    texts->addWidget(label(caption, 12, 500, kGrey, card));
    row->addLayout(texts, 1);
    return card;
}

QWidget* DailyReportDatasheetScreen::buildSummary() {
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("datasheetSummary"));
    band->setAttribute(Qt::WA_StyledBackground, true);
    band->setStyleSheet(QStringLiteral("#datasheetSummary { background: white; }"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(14);
    const QString riyal = Money::kRiyalSign;
    // The three cards have the same stretch, so they share the band's width by equal weight rather
    // than by the length of their numbers.
    row->addWidget(summaryCard(pick("صافي المبيعات", "Net Sales"), Money::formatNumber(m_report.netSales), riyal,
                               kSaleGreen, KitIcon::trendingUp()),
                   1);
    row->addWidget(
        summaryCard(pick("عدد المعاملات", "Transaction Count"), QString::number(m_report.totalTransactions()),
                    pick("عملية", "txn"), kBar, KitIcon::receipt()),
        1);
    row->addWidget(summaryCard(pick("المرتجعات", "Refunds"), Money::formatNumber(m_report.totalRefunds), riyal,
                               kRefundRed, KitIcon::historyArrow()),
                   1);
    return band;
}

QWidget* DailyReportDatasheetScreen::buildList() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new IconView(KitIcon::tableView(), 18, kBar, panel));
    title->addWidget(label(pick("سجل الحركات التفصيلي", "Detailed Transaction History"), 15, 700, kText, panel), 1);
    m_badge =
        label(QString::number(m_report.totalTransactions()) + pick(" عملية", " operations"), 12, 600, kBar, panel);
    m_badge->setObjectName(QStringLiteral("datasheetBadge"));
    // Setting a style sheet replaces the old one, so the label's own is put in front. HexArgb is
    // needed because the plain colour name leaves out the alpha and the faint tint would turn
    // solid.
    m_badge->setStyleSheet(m_badge->styleSheet() +
                           QStringLiteral(" background: %1; border-radius: 10px; padding: 3px 10px;")
                               .arg(faded(kBar, 0.1).name(QColor::HexArgb)));
    title->addWidget(m_badge);
    column->addLayout(title);

    m_table = new QTableView(panel);
    m_table->setObjectName(QStringLiteral("datasheetTable"));
    m_table->setModel(m_model);
    // The view does not take ownership of a delegate; the table as parent frees it.
    m_table->setItemDelegateForColumn(DailyReportTransactionsModel::Type, new TypeChipDelegate(m_table));
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setWordWrap(false);
    // All rows have one fixed height, which is enough because wrapping is off and long texts are
    // elided.
    m_table->verticalHeader()->setDefaultSectionSize(44);
    QHeaderView* header = m_table->horizontalHeader();
    // Sets all columns at once, so it must come before the exception made for Products. Both need
    // the model in place, as the header has no sections until then.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(DailyReportTransactionsModel::Products, QHeaderView::Stretch);
    // One width per column in the order of the model's enum, which a new column must extend. The 0
    // marks Products, which is skipped below and takes the rest: the others add up to 410, so a
    // view 1000 wide leaves it 590.
    const int widths[] = {90, 80, 70, 80, 0, 90};
    for (int c = 0; c < DailyReportTransactionsModel::ColumnCount; ++c)
        if (widths[c] > 0) header->resizeSection(c, widths[c]);
    header->setDefaultAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_table->setStyleSheet(
        QStringLiteral(
            "QTableView { background: white; border: 1px solid %1; border-radius: 12px; }"
            "QTableView::item { border-bottom: 1px solid %2; padding: 0 6px; }"
            "QHeaderView::section { background: %3; color: %4; border: none; padding: 8px 6px; font-weight: 700; }")
            .arg(kBorder.name(), faded(kBorder, 0.4).name(QColor::HexArgb),
                 QColor::fromRgb(Palette::kHeaderShade).name(), kGrey.name()));
    column->addWidget(m_table, 1);
    return panel;
}

QWidget* DailyReportDatasheetScreen::buildEmptyState() {
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("datasheetEmpty"));
    auto* column = new QVBoxLayout(m_empty);
    column->setSpacing(10);
    // Equal stretches here and after the hint keep the icon and texts in the middle of the height.
    column->addStretch(1);
    auto* icon = new IconView(KitIcon::receipt(), 48, kGrey, m_empty);
    icon->setTile(96, faded(kGrey, 0.08), 48);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* title =
        label(pick("لا توجد معاملات في هذا التقرير", "No transactions in this report"), 16, 700, kText, m_empty);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* hint =
        label(pick("سيتم عرض المعاملات هنا عند توفرها", "Transactions will be displayed here when available"), 13, 400,
              kGrey, m_empty);
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
    column->addStretch(1);
    return m_empty;
}

// Hides QWidget::close(), so a call through a QWidget pointer runs Qt's version and sends no
// closeRequested. The signal goes out first, and window() is read after it: a slot that disposes
// of the screen must use deleteLater() rather than delete. Outside a dialog the signal is all that
// happens, and its receiver has to take the screen away.
void DailyReportDatasheetScreen::close() {
    emit closeRequested();
    // Opened in a dialog of its own: closing the screen closes the dialog.
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->reject();
}
