/*
 * Draws a business day's payment breakdown as a row of small tiles. Setting a session id makes the
 * cubit load that day; each state it emits goes to render(), which switches between spinner, tile
 * panel and nothing, and rebuilds the tiles. tilesFor() turns the breakdown into plain Tile
 * values, and tileWidget() turns each of those into a widget. The spinner, panel and row are made
 * once in the constructor and live as long as the card, while the tiles last only until the next
 * state.
 */
#include "features/sessions/ui/shift_financial_card.h"

#include "core/theme/palette.h"
#include "core/ui/components/settings_ui.h"
#include "core/utils/money.h"
#include "shared/sale_record/ui/payment_method_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace SettingsUi;

namespace {

const QColor kIdle = QColor::fromRgb(Palette::kIdleDot);
const QColor kIdleGround = QColor::fromRgb(Palette::kPageGround);
const QColor kAmountText = QColor::fromRgb(Palette::kDarkGrey);

double number(const QVariantMap& map, const char* key) { return map.value(QString::fromLatin1(key)).toDouble(); }

// Builds one tile under `parent`, which owns it. An inactive tile keeps its place and its amount
// but is drawn in the idle colours.
QWidget* tileWidget(const ShiftFinancialCard::Tile& tile, QWidget* parent) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QStringLiteral("tile_") + tile.key);
    widget->setAttribute(Qt::WA_StyledBackground, true);
    const bool active = tile.active();
    const QColor ground = active ? faded(tile.color, 0.07) : kIdleGround;
    const QColor border = active ? faded(tile.color, 0.25) : kBorder;
    // HexArgb keeps the alpha of the faded colours; a plain name() would drop it and paint the
    // tint at full strength. The #name selector keeps the border off the labels inside.
    widget->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                              .arg(widget->objectName(), ground.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(4);
    const QColor accent = active ? tile.color : kIdle;
    head->addWidget(new IconView(tile.icon, 14, accent, widget));
    QLabel* name = elidedLabel(tile.label, 10, 600, accent, widget);
    name->setObjectName(QStringLiteral("label"));
    head->addWidget(name, 1);
    column->addLayout(head);
    QLabel* amount = label(tile.amountText(), 14, 700, active ? kAmountText : kIdle, widget);
    amount->setObjectName(QStringLiteral("amount"));
    column->addWidget(amount);
    if (!tile.countText().isEmpty()) {
        QLabel* count = label(tile.countText(), 10, 500, kGrey, widget);
        count->setObjectName(QStringLiteral("count"));
        column->addWidget(count);
    }
    return widget;
}

}  // namespace

QString ShiftFinancialCard::Tile::amountText() const {
    return (isDiscount ? QStringLiteral("- ") : QString()) + Money::format(amount);
}

// Zero or less gives an empty string, which tileWidget() takes as a sign to leave the count line
// out.
QString ShiftFinancialCard::Tile::countText() const {
    if (count <= 0) return {};
    return QString::number(count) + QLatin1Char(' ') + pick("عملية", "txn");
}

// Each till method gets a tile, in the order of tillMethods(), even when the breakdown has no
// entry for it: value() then yields an empty map and the tile reads zero and idle.
QList<ShiftFinancialCard::Tile> ShiftFinancialCard::tilesFor(const PaymentBreakdown& breakdown) {
    QList<Tile> tiles;
    for (const PaymentMethod::Info& method : PaymentMethod::tillMethods()) {
        const QVariantMap map = breakdown.value(method.key);
        tiles.append(Tile{method.key, pick(method.tileLabel.ar, method.tileLabel.en), paymentMethodIcon(method.icon),
                          QColor::fromRgb(method.tileColour), number(map, "total"),
                          static_cast<int>(number(map, "count")), false});
    }
    // Every method's discounts and sales count here, also those of a method
    // without a tile of its own: the count is the day's sales, not only the
    // discounted ones.
    double discounts = 0;
    int sales = 0;
    // Sums over the breakdown's own entries, not the tiles. With cash at 3 sales and 5 of
    // discounts and card at 4 sales and none, the discount tile shows 5 and a count of 7.
    for (const QVariantMap& map : breakdown) {
        discounts += number(map, "discounts");
        sales += static_cast<int>(number(map, "count"));
    }
    if (discounts > 0)
        tiles.append(Tile{QStringLiteral("discount"), pick("إضافة خصم", "Add Discount"), KitIcon::percent(),
                          QColor::fromRgb(Palette::kAmber), discounts, sales, true});
    return tiles;
}

ShiftFinancialCard::ShiftFinancialCard(QString sessionId, Dependencies dependencies, QWidget* parent)
    : QWidget(parent), m_cubit(new PaymentBreakdownCubit(std::move(dependencies.paymentBreakdown), this)) {
    setObjectName(QStringLiteral("shiftFinancialCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 8, 16, 8);
    outer->setSpacing(0);

    m_spinner = new QWidget(this);
    auto* spinnerLayout = new QHBoxLayout(m_spinner);
    spinnerLayout->setContentsMargins(0, 12, 0, 12);
    auto* busy = new QProgressBar(m_spinner);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    busy->setFixedSize(20, 20);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(busy);
    spinnerLayout->addStretch(1);
    outer->addWidget(m_spinner);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("financialPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(
        QStringLiteral("#financialPanel { background: white; border: 1px solid %1; border-radius: 12px; }")
            .arg(kBorder.name()));
    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(14, 12, 14, 12);
    panelLayout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new IconView(KitIcon::wallet(), 16, kDarkGreen, m_panel));
    QLabel* title = label(pick("التفصيل المالي للجلسة", "Session Financial Breakdown"), 13, 700, kText, m_panel);
    title->setObjectName(QStringLiteral("financialTitle"));
    header->addWidget(title, 1);
    panelLayout->addLayout(header);
    auto* divider = new QWidget(m_panel);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground, true);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(kBorder.name()));
    panelLayout->addWidget(divider);
    m_row = new QHBoxLayout;
    m_row->setSpacing(8);
    panelLayout->addLayout(m_row);
    outer->addWidget(m_panel);

    // Connected before the load at the end, so that a state emitted during it is not missed.
    // render() needs the spinner, panel and row, hence its first call comes after they are built.
    connect(m_cubit, &PaymentBreakdownCubit::stateChanged, this, &ShiftFinancialCard::render);
    render(m_cubit->state());
    setSessionId(std::move(sessionId));
}

// The id is stored at once, so sessionId() names the day asked for even while its figures are
// still loading.
void ShiftFinancialCard::setSessionId(const QString& sessionId) {
    m_sessionId = sessionId;
    m_cubit->load(sessionId);
}

bool ShiftFinancialCard::isLoading() const { return std::holds_alternative<PaymentBreakdownLoading>(m_cubit->state()); }

void ShiftFinancialCard::render(const PaymentBreakdownState& state) {
    // Deleting a tile also takes it out of m_row. The list must be cleared with it, or
    // tileWidgets() would hand out dangling pointers.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    const auto* loaded = std::get_if<PaymentBreakdownLoaded>(&state);
    m_spinner->setVisible(std::holds_alternative<PaymentBreakdownLoading>(state));
    // No sales (or none that could be read): the card takes no space.
    const bool shown = loaded && !loaded->breakdown.isEmpty();
    m_panel->setVisible(shown);
    // isVisibleTo(this) asks whether the spinner would show if the card did. isVisible() would be
    // false while the card is hidden, and a hidden card could then never come back to show its
    // spinner.
    setVisible(shown || m_spinner->isVisibleTo(this));
    if (!shown) return;
    for (const Tile& tile : tilesFor(loaded->breakdown)) {
        QWidget* widget = tileWidget(tile, m_panel);
        // Equal stretch gives the tiles equal shares of the row, be there three or four.
        m_row->addWidget(widget, 1);
        m_tiles.append(widget);
    }
}
