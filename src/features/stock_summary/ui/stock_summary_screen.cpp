#include "features/stock_summary/ui/stock_summary_screen.h"

#include "core/locale/localization.h"
#include "core/theme/palette.h"
#include "core/theme/widget_styles.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/functions/later_turn.h"
#include "core/utils/money.h"
#include "features/stock_summary/data/stock_number_text.h"
#include "features/stock_summary/ui/product_details_dialog.h"
#include "features/stock_summary/ui/stock_summary_ui.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <iterator>

using namespace StockSummaryUi;

namespace {

constexpr int kColumns = 8;
constexpr int kRowHeight = 56;
constexpr int kHeaderHeight = 46;
const bool kNumeric[kColumns] = {false, true, true, true, false, false, false, false};

// A turning circle while the figures are read.
class LoadingSpinner final : public QWidget {
public:
    explicit LoadingSpinner(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("stockSummaryLoading"));
        setFixedSize(44, 44);
        spinnerTurn(this, &m_phase)->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitPainting::paintSpinner(p, QRectF(rect()).adjusted(4, 4, -4, -4), QColor::fromRgba(kBrand), 4, m_phase);
    }

private:
    double m_phase = 0;
};

// The view while the figures are read: the page's ground with the spinner.
// It paints every pixel of it, so that the figures' page can be shown under
// it a turn before it goes without being drawn.
class LoadingView final : public QWidget {
public:
    explicit LoadingView(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.fillRect(event->rect(), QColor::fromRgba(Palette::kPageGround));
    }
};

// Draws the cells whose text a widget over them shows (the name and the
// margin) without laying out that text, which is drawn in no colour: the
// table's drawing is mostly laying out its cells' texts. Measured, they keep
// their text, and the columns their widths.
class ValuationDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.column() != 0 && index.column() != kColumns - 1) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        cell.features &= ~QStyleOptionViewItem::HasDisplay;
        const QWidget* view = option.widget;
        (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    }
};

// The valuation table: as tall as its rows (the page scrolls), as wide as its
// card at least, and scrolling sideways when the columns need more room.
class ValuationTable final : public QTableWidget {
public:
    explicit ValuationTable(QWidget* parent) : QTableWidget(0, kColumns, parent) {
        setItemDelegate(new ValuationDelegate(this));
    }

    // Takes the columns' content widths as their least widths.
    void measureColumns() {
        m_natural.clear();
        resizeColumnsToContents();
        for (int c = 0; c < columnCount(); ++c) m_natural.append(columnWidth(c) + 24);
        spreadColumns();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTableWidget::resizeEvent(event);
        spreadColumns();
    }

private:
    void spreadColumns() {
        if (m_natural.size() != columnCount()) return;
        int needed = 0;
        for (int w : m_natural) needed += w;
        const int available = width() - 2 * frameWidth();
        const int extra = qMax(0, available - needed);
        int given = 0;
        for (int c = 0; c < columnCount(); ++c) {
            // The last column takes what the rounding left, so the rows reach the card's edge.
            const int share =
                c + 1 == columnCount() ? extra - given : (needed > 0 ? extra * m_natural.at(c) / needed : 0);
            given += share;
            setColumnWidth(c, m_natural.at(c) + share);
        }
        const bool sideways = needed > available;
        const int height = kHeaderHeight + kRowHeight * rowCount() + 2 * frameWidth() +
                           (sideways ? horizontalScrollBar()->sizeHint().height() : 0);
        if (minimumHeight() != height) setFixedHeight(height);
    }

    QList<int> m_natural;
};

QTableWidgetItem* cellItem(const QString& text, bool numeric, int weight = 400) {
    auto* item = new QTableWidgetItem(text);
    item->setFont(uiFont(14, weight));
    item->setForeground(QColor::fromRgba(kText));
    item->setTextAlignment(Qt::AlignVCenter | (numeric ? Qt::AlignTrailing : Qt::AlignLeading));
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// What the page is drawn into off screen before it shows; what is drawn is
// never looked at. Kept for the next visit rather than made anew each time:
// most of a megabyte of fresh memory is a fault per page on its first
// drawing, several milliseconds on the turns that draw the first bands.
QImage& hiddenPicture() {
    static QImage picture;
    return picture;
}

QString marginText(double margin) { return fixedDecimals(margin, 1) + QLatin1Char('%'); }

// The margin's box colours: good above 20 %, fair above 10 %, poor at 10 % or less.
std::pair<QRgb, QRgb> marginColors(double margin) {
    if (margin > 20) return {kBrand, kGreen};
    if (margin > 10) return {kAmberText, kAmber};
    return {kRed, kRed};
}

}  // namespace

// --- StockSummaryCard ---

StockSummaryCard::StockSummaryCard(const KitIcon& icon, QRgb accent, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("summaryCard"));
    setAttribute(Qt::WA_StyledBackground);
    setMinimumHeight(128);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(14);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* tile = new QLabel(this);
    tile->setFixedSize(44, 44);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(icon.toIcon(QColor::fromRgba(accent), 24).pixmap(24, 24));
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;").arg(rgba(accent, 0.1)));
    top->addWidget(tile);
    m_title = label(QString(), 14, 600, kMuted, this);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setWordWrap(true);
    top->addWidget(m_title, 1);
    m_info = iconLabel(KitIcon::info(), Palette::kSoftGrey, 18, QString(), this);
    m_info->setObjectName(QStringLiteral("cardInfo"));
    top->addWidget(m_info, 0, Qt::AlignTop);
    layout->addLayout(top);
    m_value = label(QString(), 26, 700, accent, this);
    m_value->setObjectName(QStringLiteral("cardValue"));
    layout->addWidget(m_value);
}

void StockSummaryCard::setTexts(const QString& title, const QString& value, const QString& tooltip) {
    m_title->setText(title);
    m_value->setText(value);
    m_info->setToolTip(tooltip);
}

QString StockSummaryCard::titleText() const { return m_title->text(); }
QString StockSummaryCard::valueText() const { return m_value->text(); }
QString StockSummaryCard::tooltipText() const { return m_info->toolTip(); }

// --- SummaryCardsRow ---

SummaryCardsRow::SummaryCardsRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("summaryCards"));
    m_layout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(16);
    m_cards[0] = new StockSummaryCard(KitIcon::historyArrow(), kBlue, this);
    m_cards[1] = new StockSummaryCard(KitIcon::walletFlap(), kBrand, this);
    m_cards[2] = new StockSummaryCard(KitIcon::trendingUp(), kGreen, this);
    for (StockSummaryCard* card : m_cards) m_layout->addWidget(card, 1);
}

bool SummaryCardsRow::sideBySide() const { return m_layout->direction() == QBoxLayout::LeftToRight; }

void SummaryCardsRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_layout->setDirection(event->size().width() > kSideBySideAbove ? QBoxLayout::LeftToRight
                                                                    : QBoxLayout::TopToBottom);
}

// --- StockFilterBar ---

StockFilterBar::StockFilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stockFilterBar"));
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setHorizontalSpacing(12);
    m_layout->setVerticalSpacing(12);
    // The choices take their font from the bar as they are made. Set on a
    // choice after, the font change makes its whole list popup there and
    // then, a list view with its scroll bars and styles, where otherwise it
    // waits for the first opening.
    setFont(uiFont(14));
    m_category = new QComboBox(this);
    m_category->setObjectName(QStringLiteral("categoryFilter"));
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("sortOption"));
    for (QComboBox* box : {m_category, m_sort}) {
        box->setProperty("role", QStringLiteral("summaryChoice"));
        box->setCursor(Qt::PointingHandCursor);
    }
    m_direction = new QToolButton(this);
    m_direction->setObjectName(QStringLiteral("sortDirection"));
    m_direction->setFixedSize(48, 48);
    m_direction->setIconSize(QSize(22, 22));
    m_direction->setCursor(Qt::PointingHandCursor);
    arrange(true);
}

void StockFilterBar::sizeChoice(QComboBox* box) {
    box->setIconSize(QSize(18, 18));
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
}

void StockFilterBar::arrange(bool oneLine) {
    m_oneLine = oneLine;
    for (QWidget* w :
         {static_cast<QWidget*>(m_category), static_cast<QWidget*>(m_sort), static_cast<QWidget*>(m_direction)})
        m_layout->removeWidget(w);
    m_layout->setColumnStretch(0, 0);
    m_layout->setColumnStretch(1, 0);
    m_layout->setColumnStretch(2, 0);
    if (oneLine) {
        m_layout->addWidget(m_category, 0, 0);
        m_layout->addWidget(m_sort, 0, 1);
        m_layout->addWidget(m_direction, 0, 2);
        m_layout->setColumnStretch(0, 1);
        m_layout->setColumnStretch(1, 1);
    } else {
        m_layout->addWidget(m_category, 0, 0, 1, 2);
        m_layout->addWidget(m_sort, 1, 0);
        m_layout->addWidget(m_direction, 1, 1);
        m_layout->setColumnStretch(0, 1);
    }
}

void StockFilterBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool oneLine = event->size().width() >= kOneLineFrom;
    if (oneLine != m_oneLine) arrange(oneLine);
}

// --- StockSummaryScreen ---

StockSummaryScreen::StockSummaryScreen(std::shared_ptr<StockSummaryCubit> cubit, QWidget* parent)
    : QWidget(parent), m_cubit(std::move(cubit)) {
    setObjectName(QStringLiteral("stockSummaryScreen"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    root->addWidget(m_stack);

    m_blank = new QWidget(m_stack);
    m_loading = new LoadingView(m_stack);
    auto* loadingLayout = new QVBoxLayout(m_loading);
    auto* spinner = new LoadingSpinner(m_loading);
    loadingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    // Never the widget under the pointer: hiding the one that is asks the
    // display server where the pointer is, a round trip on the turn that
    // shows the figures.
    for (QWidget* w : {m_loading, static_cast<QWidget*>(spinner)}) w->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_error = label(QString(), 16, 600, kRed, m_stack);
    m_error->setObjectName(QStringLiteral("stockSummaryError"));
    m_error->setAlignment(Qt::AlignCenter);
    for (QWidget* w : {m_blank, m_loading, static_cast<QWidget*>(m_error)}) m_stack->addWidget(w);

    connect(m_cubit.get(), &StockSummaryCubit::stateChanged, this, &StockSummaryScreen::render);
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { render(m_cubit->state()); });
    render(m_cubit->state());
}

StockSummaryScreen::~StockSummaryScreen() {
    m_cubit->close();
    // This page's copies of the figures go first, so that the cubit holds
    // the last and lets a worker free the hundred thousand products in them.
    m_shown = {};
    m_loaded = {};
}

QWidget* StockSummaryScreen::currentView() const { return m_stack->currentWidget(); }

void StockSummaryScreen::render(const StockSummaryState& state) {
    // A fill still going for an earlier state makes no more rows.
    ++m_renders;
    if (std::holds_alternative<StockSummaryLoading>(state)) {
        showView(m_loading);
        buildContentLater();
    } else if (std::holds_alternative<StockSummaryError>(state)) {
        // The error's own text is for the log; the page says what failed.
        m_error->setText(pick(QStringLiteral("فشل في حساب الملخص"), QStringLiteral("Failed to calculate the summary")));
        showView(m_error);
    } else if (const auto* loaded = std::get_if<StockSummaryLoaded>(&state)) {
        m_loaded = *loaded;
        while (buildContentPart()) {}
        applyTexts();
        if (m_stack->currentWidget() == m_scroll) {
            fillTable();
            return;
        }
        // The first figures: the rows are made a few per turn behind the
        // spinner and the page shows once all are in. Made, laid out and
        // drawn on one turn they held the window for several frames.
        showView(m_stack->currentWidget());
        startFill();
        runOnLaterTurn(this, [this, render = m_renders] { fillRowsFrom(0, render); });
    } else {
        showView(m_blank);
    }
}

void StockSummaryScreen::showView(QWidget* view) {
    m_stack->setCurrentWidget(view);
    // The figures' page may be on show under the loading view, a turn
    // before it takes its place; another view puts it away.
    if (m_scroll && view != m_scroll) m_scroll->hide();
}

void StockSummaryScreen::buildContentLater() {
    if (m_built == kContentParts || m_building) return;
    m_building = true;
    runOnLaterTurn(this, [this] {
        m_building = false;
        if (buildContentPart()) buildContentLater();
    });
}

bool StockSummaryScreen::buildContentPart() {
    QWidget* made = nullptr;
    switch (m_built) {
        case 0: {
            m_scroll = new QScrollArea(m_stack);
            m_scroll->setObjectName(QStringLiteral("stockSummaryContent"));
            m_scroll->setWidgetResizable(true);
            m_scroll->setFrameShape(QFrame::NoFrame);
            m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            auto* body = new QWidget(m_scroll);
            body->setObjectName(QStringLiteral("stockSummaryBody"));
            m_body = new QVBoxLayout(body);
            m_body->setContentsMargins(16, 16, 16, 16);
            m_body->setSpacing(0);
            buildHeading(body, m_body);
            m_scroll->setWidget(body);
            m_stack->addWidget(m_scroll);
            made = m_scroll;
            break;
        }
        case 1:
            m_cards = new SummaryCardsRow(m_scroll->widget());
            m_body->addWidget(m_cards);
            m_body->addSpacing(24);
            break;
        case 2:
        case 3:
        case 4:
            // Styled a card a turn: the three together held the window for
            // most of a frame.
            made = m_built < 4 ? static_cast<QWidget*>(m_cards->card(m_built - 2)) : m_cards;
            break;
        case 5:
            made = buildFilterBar(m_scroll->widget());
            m_body->addWidget(made);
            m_body->addSpacing(16);
            break;
        case 6:
        case 7:
            m_filterBar->sizeChoice(m_built == 6 ? m_filterBar->categoryBox() : m_filterBar->sortBox());
            break;
        case 8:
            made = m_tableCard = buildTableCard(m_scroll->widget());
            m_body->addWidget(made);
            m_body->addStretch(1);
            break;
        case 9:
            // The table is made on a turn of its own and dressed on the
            // next: together they held the window for a frame.
            m_table = new ValuationTable(m_tableCard);
            break;
        case 10:
            made = buildTable(m_tableCard);
            break;
        default:
            return false;
    }
    // Styled as it is made, so that the page's first show has little left
    // to do on its turn.
    if (made) made->ensurePolished();
    ++m_built;
    return m_built < kContentParts;
}

// The page's title and the line under it.
void StockSummaryScreen::buildHeading(QWidget* body, QVBoxLayout* layout) {
    m_title = label(QString(), 28, 700, kText, body);
    m_title->setObjectName(QStringLiteral("stockSummaryTitle"));
    layout->addWidget(m_title);
    layout->addSpacing(6);
    m_subtitle = label(QString(), 14, 400, kMuted, body);
    m_subtitle->setObjectName(QStringLiteral("stockSummarySubtitle"));
    m_subtitle->setWordWrap(true);
    layout->addWidget(m_subtitle);
    layout->addSpacing(24);
}

// Category, sort order and its direction.
StockFilterBar* StockSummaryScreen::buildFilterBar(QWidget* body) {
    m_filterBar = new StockFilterBar(body);
    connect(m_filterBar->categoryBox(), &QComboBox::activated, this, &StockSummaryScreen::chooseCategory);
    connect(m_filterBar->sortBox(), &QComboBox::activated, this, &StockSummaryScreen::chooseSort);
    connect(m_filterBar->directionButton(), &QToolButton::clicked, this, &StockSummaryScreen::flipDirection);
    return m_filterBar;
}

// The white card the valuation table sits on.
QFrame* StockSummaryScreen::buildTableCard(QWidget* body) {
    auto* tableCard = new QFrame(body);
    tableCard->setObjectName(QStringLiteral("stockTableCard"));
    tableCard->setStyleSheet(WidgetStyles::resolve(
        QStringLiteral("#stockTableCard { background: white; border: 1px solid $Border; border-radius: 16px; }")));
    tableCard->setAttribute(Qt::WA_StyledBackground);
    auto* cardLayout = new QVBoxLayout(tableCard);
    cardLayout->setContentsMargins(12, 12, 12, 12);
    return tableCard;
}

// The valuation table dressed and placed in its card.
QTableWidget* StockSummaryScreen::buildTable(QFrame* tableCard) {
    m_table->setObjectName(QStringLiteral("stockTable"));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setMouseTracking(true);
    auto* head = m_table->horizontalHeader();
    head->setFixedHeight(kHeaderHeight);
    head->setHighlightSections(false);
    head->setSectionsClickable(false);
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setFont(uiFont(13, 700));
    // The table keeps a sheet of its own: its column widths are measured against
    // it, and the theme's rules reach the header only after they are taken.
    m_table->setStyleSheet(WidgetStyles::resolve(
        QStringLiteral("QTableWidget { background: white; border: none; }"
                       "QTableWidget::item { border-bottom: 1px solid $RowRule; padding: 0 14px; }"
                       "QHeaderView::section { background: $HeaderShade; color: $SlateGrey; border: none; "
                       "border-bottom: 1px solid $Border; padding: 0 14px; font-weight: 700; }"
                       "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px 0 0 0; }"
                       "QScrollBar::handle:horizontal { background: $TicketRule; border-radius: 4px; min-width: 40px; }"
                       "QScrollBar::handle:horizontal:hover { background: $SoftGrey; }"
                       "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
                       "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal { background: none; }")));
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) { openDetails(row); });
    connect(m_table, &QTableWidget::cellEntered, this, [this](int row, int) {
        const bool opens = row >= 0 && row < m_shown.size() && !m_shown.at(row).productDetails.isEmpty();
        m_table->viewport()->setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    tableCard->layout()->addWidget(m_table);
    return m_table;
}

void StockSummaryScreen::applyTexts() {
    const bool en = english();
    m_title->setText(pick(QStringLiteral("ملخص المخزون"), QStringLiteral("Stock Summary")));
    m_subtitle->setText(
        pick(QStringLiteral("عرض تفاصيل المخزون، القيم التاريخية والحالية، وهوامش الربح المتوقعة"),
             QStringLiteral("View stock details, historic and current values, and expected profit margins")));

    m_cards->card(0)->setTexts(pick(QStringLiteral("القيمة التاريخية"), QStringLiteral("Historic Value")),
                               Money::format(m_loaded.grandTotalHistoricValue),
                               pick(QStringLiteral("إجمالي تكلفة البضائع المضافة منذ البداية"),
                                    QStringLiteral("Total cost of goods added from the beginning")));
    m_cards->card(1)->setTexts(
        pick(QStringLiteral("القيمة الحالية (جملة)"), QStringLiteral("Current Value (Wholesale)")),
        Money::format(m_loaded.grandTotalCurrentValue),
        pick(QStringLiteral("قيمة المخزون الحالي بسعر الجملة"),
             QStringLiteral("Current stock value at wholesale price")));
    m_cards->card(2)->setTexts(
        pick(QStringLiteral("الربح المتوقع"), QStringLiteral("Expected Profit")),
        Money::format(m_loaded.totalExpectedProfit),
        pick(QStringLiteral("الفرق بين سعر البيع الافتراضي وسعر الجملة للمخزون الحالي"),
             QStringLiteral("Difference between default retail price and wholesale price for current stock")));

    QComboBox* category = m_filterBar->categoryBox();
    const QString hint = pick(QStringLiteral("تصفية حسب القسم"), QStringLiteral("Filter by category"));
    category->clear();
    category->setPlaceholderText(hint);
    category->setToolTip(hint);
    category->setAccessibleName(hint);
    const QIcon filterIcon = KitIcon::filterSlim().toIcon(QColor::fromRgba(kMuted), 18);
    category->addItem(filterIcon, pick(QStringLiteral("الكل"), QStringLiteral("All")));
    for (const QString& name : stockCategoryChoices(m_loaded.categories)) category->addItem(filterIcon, name, name);
    // A chosen category that a new load no longer has is dropped.
    const int chosen = m_category ? category->findData(*m_category) : 0;
    if (chosen < 0) m_category.reset();
    category->setCurrentIndex(qMax(0, chosen));

    QComboBox* sort = m_filterBar->sortBox();
    sort->clear();
    const QIcon sortIcon = KitIcon::sort().toIcon(QColor::fromRgba(kMuted), 18);
    for (StockSortOption option : kStockSortOptions)
        sort->addItem(sortIcon, stockSortOptionLabel(option, en), static_cast<int>(option));
    sort->setCurrentIndex(static_cast<int>(m_sortOption));

    applyDirection();

    m_table->setHorizontalHeaderLabels(
        {pick(QStringLiteral("القسم"), QStringLiteral("Category")),
         pick(QStringLiteral("المنتجات"), QStringLiteral("Products")),
         pick(QStringLiteral("الكمية"), QStringLiteral("Quantity")),
         pick(QStringLiteral("المخرجات"), QStringLiteral("Outputs")),
         pick(QStringLiteral("ق. تاريخية"), QStringLiteral("Hist. Value")),
         pick(QStringLiteral("ق. حالية (جملة)"), QStringLiteral("Curr. Value (Wholesale)")),
         pick(QStringLiteral("ق. بيع (متوقع)"), QStringLiteral("Expected Sell Value")),
         pick(QStringLiteral("هامش %"), QStringLiteral("Margin %"))});
    for (int c = 0; c < kColumns; ++c)
        m_table->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignVCenter |
                                                           (kNumeric[c] ? Qt::AlignTrailing : Qt::AlignLeading));
}

void StockSummaryScreen::applyDirection() {
    QToolButton* direction = m_filterBar->directionButton();
    direction->setIcon((m_ascending ? KitIcon::arrowUp() : KitIcon::arrowDown()).toIcon(QColor::fromRgba(kBrand), 22));
    direction->setToolTip(m_ascending ? pick(QStringLiteral("تصاعدي"), QStringLiteral("Ascending"))
                                      : pick(QStringLiteral("تنازلي"), QStringLiteral("Descending")));
}

void StockSummaryScreen::fillTable() {
    startFill();
    for (int r = 0; r < m_shown.size(); ++r) makeRow(r);
    static_cast<ValuationTable*>(m_table)->measureColumns();
}

void StockSummaryScreen::startFill() {
    m_shown = stockRowsShown(m_loaded.categories, m_category, m_sortOption, m_ascending);
    m_table->setRowCount(0);
    m_table->setRowCount(static_cast<int>(m_shown.size()));
}

void StockSummaryScreen::fillRowsFrom(int first, int render) {
    if (render != m_renders) return;
    const int end = std::min(first + kRowsPerTurn, static_cast<int>(m_shown.size()));
    for (int r = first; r < end; ++r) makeRow(r);
    if (end < m_shown.size()) {
        runOnLaterTurn(this, [this, end, render] { fillRowsFrom(end, render); });
        return;
    }
    runOnLaterTurn(this, [this, render] {
        if (render != m_renders) return;
        static_cast<ValuationTable*>(m_table)->measureColumns();
        drawHiddenFrom(0, render);
    });
}

void StockSummaryScreen::drawHiddenFrom(int band, int render) {
    if (render != m_renders) return;
    // The page is laid out at its size and drawn once off screen, a band per
    // turn, before it shows: the turn that shows it then finds every layout
    // done and the glyphs, icons and styles it draws already at hand. Shown
    // cold, its first layout and drawing held the window for two frames.
    // The table drawn whole on one turn held it for one frame and more: its
    // ground alone is most of a megapixel.
    QWidget* body = m_scroll->widget();
    if (band == 0) {
        m_scroll->setGeometry(m_stack->contentsRect());
        // A hidden page's layout waits for its show; it is asked for here,
        // and the scroll area is told the page's height so that it settles
        // its scroll bar (and the page's width with it) now rather than after
        // the first drawing.
        body->layout()->activate();
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(body, &request);
        QImage dot(1, 1, QImage::Format_ARGB32_Premultiplied);
        m_scroll->render(&dot, QPoint(), QRegion(0, 0, 1, 1));
        m_hiddenBands.clear();
        int widest = 0;
        for (QWidget* part :
             {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_subtitle), static_cast<QWidget*>(m_cards),
              static_cast<QWidget*>(m_filterBar), static_cast<QWidget*>(m_tableCard)}) {
            const QRect area = part->geometry().intersected(body->rect());
            for (int top = area.top(); top <= area.bottom(); top += kBandHeight)
                m_hiddenBands.append(
                    QRect(area.left(), top, area.width(), std::min(kBandHeight, area.bottom() - top + 1)));
            widest = std::max(widest, area.width());
        }
        const double ratio = devicePixelRatioF();
        const QSize size = QSize(widest, kBandHeight) * ratio;
        QImage& picture = hiddenPicture();
        if (picture.width() < size.width() || picture.height() < size.height())
            picture = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
    } else if (band <= m_hiddenBands.size()) {
        body->render(&hiddenPicture(), QPoint(), QRegion(m_hiddenBands.at(band - 1)));
    } else if (band == m_hiddenBands.size() + 1) {
        // Shown under the loading view, which covers it and draws alone:
        // the page's show (its widgets told one by one, the pointer looked
        // for) is a turn before its drawing instead of on the same one.
        m_loading->raise();
        m_scroll->show();
    } else {
        m_hiddenBands.clear();
        showView(m_scroll);
        return;
    }
    runOnLaterTurn(this, [this, band, render] { drawHiddenFrom(band + 1, render); });
}

void StockSummaryScreen::makeRow(int r) {
    const StockSummaryCategoryModel& row = m_shown.at(r);
    const bool opens = !row.productDetails.isEmpty();

    // The name's item keeps the text (and the column's width); the cell
    // widget shows it with its icons.
    auto* nameItem = cellItem(row.categoryId, false, 700);
    nameItem->setForeground(Qt::transparent);
    m_table->setItem(r, 0, nameItem);
    auto* nameCell = new QWidget(m_table);
    nameCell->setObjectName(QStringLiteral("categoryCell"));
    auto* nameLayout = new QHBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(8);
    if (row.isDeletedProducts) {
        auto* warning = iconLabel(KitIcon::warning(), kAmber, 18,
                                  pick(QStringLiteral("منتجات محذوفة ولكن لها سجل مبيعات"),
                                       QStringLiteral("Deleted products with sales history")),
                                  nameCell);
        warning->setObjectName(QStringLiteral("deletedIcon"));
        nameLayout->addWidget(warning);
    }
    auto* name = label(row.categoryId, 14, 700, kText, nameCell);
    name->setObjectName(QStringLiteral("categoryName"));
    nameLayout->addWidget(name);
    if (opens) {
        auto* info = iconLabel(
            KitIcon::info(), kBlue, 16,
            pick(QStringLiteral("اضغط لعرض تفاصيل المنتجات"), QStringLiteral("Click to view product details")),
            nameCell);
        info->setObjectName(QStringLiteral("detailsIcon"));
        nameLayout->addWidget(info);
    }
    nameLayout->addStretch(1);
    m_table->setCellWidget(r, 0, nameCell);

    m_table->setItem(r, 1, cellItem(QString::number(row.productCount), true));
    m_table->setItem(r, 2, cellItem(QString::number(row.totalQuantity), true));
    m_table->setItem(r, 3, cellItem(QString::number(row.totalOutputs), true));
    m_table->setItem(r, 4, cellItem(fixedDecimals(row.totalHistoricValue, 0), false));
    m_table->setItem(r, 5, cellItem(fixedDecimals(row.totalCurrentValue, 0), false));
    m_table->setItem(r, 6, cellItem(fixedDecimals(row.expectedSellValue, 0), false));

    const double margin = row.profitMarginPercent();
    auto* marginItem = cellItem(marginText(margin), false);
    marginItem->setForeground(Qt::transparent);
    m_table->setItem(r, 7, marginItem);
    const auto [textColor, boxColor] = marginColors(margin);
    auto* marginCell = new QWidget(m_table);
    auto* marginLayout = new QHBoxLayout(marginCell);
    marginLayout->setContentsMargins(0, 0, 0, 0);
    auto* box = label(marginText(margin), 13, 700, textColor, marginCell);
    box->setObjectName(QStringLiteral("marginBox"));
    box->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 6px; padding: 4px 10px;").arg(rgba(boxColor, 0.1)));
    marginLayout->addWidget(box, 0, Qt::AlignVCenter);
    marginLayout->addStretch(1);
    m_table->setCellWidget(r, 7, marginCell);
    // Styled on the turn that made them rather than on the one that shows them.
    nameCell->ensurePolished();
    marginCell->ensurePolished();
}

void StockSummaryScreen::openDetails(int row) {
    if (row < 0 || row >= m_shown.size()) return;
    const StockSummaryCategoryModel& category = m_shown.at(row);
    if (category.productDetails.isEmpty()) return;
    auto* dialog = new ProductDetailsDialog(category.categoryId, category.productDetails.toList(), this);
    dialog->open();
}

void StockSummaryScreen::chooseCategory(int index) {
    const QVariant data = m_filterBar->categoryBox()->itemData(index);
    m_category = data.isValid() ? std::optional<QString>(data.toString()) : std::nullopt;
    fillTable();
}

void StockSummaryScreen::chooseSort(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kStockSortOptions))) return;
    m_sortOption = kStockSortOptions[index];
    fillTable();
}

void StockSummaryScreen::flipDirection() {
    m_ascending = !m_ascending;
    applyDirection();
    fillTable();
}
