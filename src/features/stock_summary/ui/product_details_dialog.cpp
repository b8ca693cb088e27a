/*
 * Builds a modal window listing what one category sold, product by product, with the sums below.
 * Everything is made once in the constructor, from top to bottom: header, table, totals. The
 * details are read only during that building and just the category name is kept, so later changes
 * to the figures do not reach an open dialog.
 */
#include "features/stock_summary/ui/product_details_dialog.h"

#include "core/theme/palette.h"
#include "core/ui/components/rounded_dialog.h"
#include "core/theme/ui/style_role.h"
#include "features/stock_summary/ui/stock_summary_ui.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace StockSummaryUi;

namespace {

// Serves both as the height the table gives its rows and as the factor in the table's height, so
// the two stay in step.
constexpr int kRowHeight = 46;
// Beyond this the table scrolls, keeping the totals below it in view however many products there
// are.
constexpr int kMaxTableHeight = 420;

// A strip one pixel high without a frame of its own; its object name is the handle a style sheet
// can colour it by.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("detailsRule"));
    return line;
}

// Leading and trailing follow the layout direction, so in a right-to-left layout names start at
// the right and numbers end at the left. With only the enabled flag set, a cell can be neither
// selected nor edited.
QTableWidgetItem* textItem(const QString& text, bool numeric, int weight = 400) {
    auto* item = new QTableWidgetItem(text);
    item->setFont(uiFont(14, weight));
    item->setForeground(QColor::fromRgba(kText));
    item->setTextAlignment(Qt::AlignVCenter | (numeric ? Qt::AlignTrailing : Qt::AlignLeading));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// A quantity in a pale box, at the cell's end like a number.
// `tone` names the box's ground in the theme.
QWidget* boxedQuantity(qint64 value, QRgb textColor, const char* tone, QWidget* parent) {
    auto* cell = new QWidget(parent);
    auto* layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch takes the spare width and pushes the box to the trailing end, where the plain
    // numbers of the last column also stand.
    layout->addStretch(1);
    auto* box = label(QString::number(value), 14, 700, textColor, cell);
    box->setObjectName(QStringLiteral("quantityBox"));
    box->setAlignment(Qt::AlignCenter);
    // Short numbers get boxes of one width, so they line up down the column; a longer number
    // widens its own box.
    box->setMinimumWidth(44);
    box->setProperty("tone", QString::fromLatin1(tone));
    layout->addWidget(box, 0, Qt::AlignVCenter);
    return cell;
}

}  // namespace

ProductDetailsDialog::ProductDetailsDialog(const QString& categoryName, const QList<ProductSalesDetail>& details,
                                           QWidget* parent)
    : QDialog(parent), m_categoryName(categoryName) {
    setObjectName(QStringLiteral("productDetailsDialog"));
    RoundedDialog::frame(this);
    setWindowTitle(titleText());
    setModal(true);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(Palette::kWhite));
    setPalette(pal);

    // Sections stack in the order they are added, so the three calls below fix the layout from top
    // to bottom.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 22);
    root->setSpacing(14);

    addHeader(root);
    addTable(root, details);
    addTotals(root, details);
    // The dialog deletes itself once closed, so it must be created with new, and a plain pointer
    // to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
}

// The chart tile, the title and the close button, over a divider.
void ProductDetailsDialog::addHeader(QVBoxLayout* root) {
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    auto* iconTile = new QLabel(this);
    iconTile->setFixedSize(40, 40);
    iconTile->setAlignment(Qt::AlignCenter);
    iconTile->setPixmap(KitIcon::chart().toIcon(QColor::fromRgba(kBrand), 22).pixmap(22, 22));
    iconTile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(rgba(kBrand, 0.1)));
    header->addWidget(iconTile);
    auto* title = label(titleText(), 18, 700, kText, this);
    title->setObjectName(QStringLiteral("detailsTitle"));
    // The title takes all spare width, which holds the close button at the far end of the header.
    header->addWidget(title, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("detailsClose"));
    close->setIcon(KitIcon::close().toIcon(QColor::fromRgba(kMuted), 20));
    close->setIconSize(QSize(20, 20));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(pick(QStringLiteral("إغلاق"), QStringLiteral("Close")));
    // Closes with the rejected result, the same path the Escape key takes.
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    root->addLayout(header);
    root->addWidget(divider(this));
}

// One row per product, its sold and refunded quantities boxed in colour.
void ProductDetailsDialog::addTable(QVBoxLayout* root, const QList<ProductSalesDetail>& details) {
    // The row count is fixed here, before any cell is filled, because setting an item in a row
    // that does not exist has no effect.
    m_table = new QTableWidget(static_cast<int>(details.size()), 4, this);
    m_table->setObjectName(QStringLiteral("detailsTable"));
    m_table->setHorizontalHeaderLabels({pick(QStringLiteral("المنتج"), QStringLiteral("Product")),
                                        pick(QStringLiteral("المخرجات (مبيعات)"), QStringLiteral("Outputs (Sales)")),
                                        pick(QStringLiteral("المدخلات (مرتجعات)"), QStringLiteral("Inputs (Refunds)")),
                                        pick(QStringLiteral("صافي المبيعات"), QStringLiteral("Net Sales"))});
    // Headings align as their cells do: the name column leading, the three quantities trailing.
    for (int c = 0; c < 4; ++c)
        m_table->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignVCenter |
                                                           (c == 0 ? Qt::AlignLeading : Qt::AlignTrailing));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling moves by pixels; by items it would jump a whole row of 46 at a time.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    auto* head = m_table->horizontalHeader();
    head->setFixedHeight(42);
    head->setHighlightSections(false);
    head->setSectionResizeMode(QHeaderView::Stretch);
    head->setSectionResizeMode(0, QHeaderView::Stretch);
    StyleRole::restyle(m_table);
    head->setFont(uiFont(13, 700));

    // The two boxed columns get both an item holding the number as text and a widget drawn over
    // it. The table takes ownership of both. Each product therefore costs two cell widgets, built
    // up front even for rows scrolled out of view.
    for (int r = 0; r < details.size(); ++r) {
        const ProductSalesDetail& d = details.at(r);
        m_table->setItem(r, 0, textItem(d.productName, false));
        m_table->setItem(r, 1, textItem(QString::number(d.soldQuantity), true));
        m_table->setCellWidget(r, 1, boxedQuantity(d.soldQuantity, kRed, "sold", m_table));
        m_table->setItem(r, 2, textItem(QString::number(d.refundedQuantity), true));
        m_table->setCellWidget(r, 2, boxedQuantity(d.refundedQuantity, kBrand, "refunded", m_table));
        m_table->setItem(r, 3, textItem(QString::number(d.netQuantity), true, 700));
    }
    // The item texts of the boxed cells stay for reading the table, unseen.
    for (int r = 0; r < details.size(); ++r)
        for (int c : {1, 2}) m_table->item(r, c)->setForeground(Qt::transparent);

    // Header, rows and 2 pixels to spare. Eight products need 42 + 8 × 46 + 2 = 412 and show in
    // full; nine need 458, are cut to 420 and scroll. With no products only the header's 44
    // remain.
    const int contentHeight = head->height() + kRowHeight * static_cast<int>(details.size()) + 2;
    m_table->setFixedHeight(qMin(contentHeight, kMaxTableHeight));
    root->addWidget(m_table);
    root->addWidget(divider(this));
}

// The category's sums in three chips.
void ProductDetailsDialog::addTotals(QVBoxLayout* root, const QList<ProductSalesDetail>& details) {
    // Net is summed from each product's own net figure, not worked out from the other two sums, so
    // the chip agrees with the table's last column. An empty list gives three zeros.
    qint64 sold = 0, refunded = 0, net = 0;
    for (const ProductSalesDetail& d : details) {
        sold += d.soldQuantity;
        refunded += d.refundedQuantity;
        net += d.netQuantity;
    }
    auto* chips = new QHBoxLayout;
    chips->setSpacing(12);
    // Equal stretch factors share the width evenly among the chips, whatever the length of their
    // captions.
    chips->addWidget(
        buildSummaryChip(pick(QStringLiteral("إجمالي المخرجات"), QStringLiteral("Total Outputs")), sold, kRed, this),
        1);
    chips->addWidget(buildSummaryChip(pick(QStringLiteral("إجمالي المدخلات"), QStringLiteral("Total Inputs")), refunded,
                                      kGreen, this),
                     1);
    chips->addWidget(
        buildSummaryChip(pick(QStringLiteral("صافي المبيعات"), QStringLiteral("Net Sales")), net, kBrand, this), 1);
    root->addLayout(chips);
}

// The window title and the heading inside the dialog both come from here, so they cannot differ.
QString ProductDetailsDialog::titleText() const {
    return pick(QStringLiteral("تفاصيل المنتجات - "), QStringLiteral("Product Details - ")) + m_categoryName;
}

QWidget* ProductDetailsDialog::buildSummaryChip(const QString& text, qint64 value, QRgb color, QWidget* parent) {
    auto* chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("summaryChip"));
    // The selector limits the ground and border to the chip itself. Without it the style would
    // pass down to the two labels inside, and each would draw a border of its own.
    chip->setStyleSheet(QStringLiteral("#summaryChip { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(rgba(color, 0.08), rgba(color, 0.9)));
    auto* layout = new QVBoxLayout(chip);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(2);
    auto* caption = label(text, 12, 600, color, chip);
    caption->setObjectName(QStringLiteral("chipLabel"));
    caption->setAlignment(Qt::AlignCenter);
    auto* number = label(QString::number(value), 24, 700, color, chip);
    number->setObjectName(QStringLiteral("chipValue"));
    number->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    layout->addWidget(number);
    return chip;
}
