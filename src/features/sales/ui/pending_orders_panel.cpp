/*
 * Shows the held orders as a bar with their count and total, which unfolds into one row per order.
 * setOrders() stores the list and the time, then retranslate() renews the texts and rebuildRows()
 * matches rows to orders by comparing looks, so a row is built only when something it displays has
 * changed. m_rows follows the order of m_orders, and a tap finds its order by the row's place in
 * that list. Resuming, deleting and processing are left to callbacks.
 */
#include "features/sales/ui/pending_orders_panel.h"

#include "core/theme/palette.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/utils/money.h"
#include "features/sales/domain/product_browsing.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTransform>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace SalesUi;

// Gathers what a row displays into one value that can be compared. Anything new shown on a row
// must be added here too, or rebuildRows() would keep an old row whose new detail is out of date.
PendingOrderRow::Look PendingOrderRow::lookOf(const SavedOrder& order, const QDateTime& now) {
    Look look;
    // Left empty for an order that is not dine-in, even if it carries a table number; the row then
    // shows the take-away icon instead of a badge.
    if (order.isDineIn()) look.table = order.tableNumber;
    look.items =
        QString::number(order.itemCount()) + QLatin1Char(' ') + pick(QStringLiteral("صنف"), QStringLiteral("items"));
    // Held as finished text, not as a time, so a later `now` replaces the row only when the
    // wording of the age changes.
    look.age = pick(ProductBrowsing::heldOrderAge(order.heldAt, now)) + QStringLiteral("  ") +
               pick(QStringLiteral("مضى"), QStringLiteral("ago"));
    look.total = Money::format(order.grandTotal());
    // Compared along with the texts, so a switch between right-to-left and left-to-right builds
    // the rows anew even where every text is the same.
    look.direction = QApplication::layoutDirection();
    return look;
}

// Fills the row once from its look. rebuildRows() does not update a row whose order looks
// different; it puts a new one in its place.
PendingOrderRow::PendingOrderRow(const Look& look, QWidget* parent) : QWidget(parent), m_look(look) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    if (look.table) {
        m_tableBadge = label(QString::number(*look.table), 13, 700, Palette::kWhite, this);
        m_tableBadge->setAlignment(Qt::AlignCenter);
        m_tableBadge->setFixedSize(30, 30);
        m_tableBadge->setObjectName(QStringLiteral("pendingTableBadge"));
        row->addWidget(m_tableBadge);
    } else {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("takeAwayIcon"));
        icon->setFixedSize(30, 30);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(KitIcon::takeAway().toIcon(QColor::fromRgba(kAmber), 20).pixmap(20, 20));
        row->addWidget(icon);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_items = label(look.items, 13, 600, kText, this);
    m_age = label(look.age, 11, 400, kMuted, this);
    alignToStart(m_items);
    alignToStart(m_age);
    texts->addWidget(m_items);
    texts->addWidget(m_age);
    // The stretch gives the spare width to the texts, which keeps the total and the two buttons at
    // the far end.
    row->addLayout(texts, 1);
    m_total = label(look.total, 13, 700, kBrand, this);
    row->addWidget(m_total);
    m_resume = iconButton(KitIcon::resume(), kGreen, 20, this);
    m_resume->setToolTip(pick(QStringLiteral("استئناف الطلب"), QStringLiteral("Resume Order")));
    m_delete = iconButton(KitIcon::trashShort(), kRed, 20, this);
    m_delete->setToolTip(pick(QStringLiteral("حذف الطلب"), QStringLiteral("Delete Order")));
    row->addWidget(m_resume);
    row->addWidget(m_delete);
}

// Empty for a row without a table, which has no badge.
QString PendingOrderRow::tableText() const { return m_tableBadge ? m_tableBadge->text() : QString(); }
QString PendingOrderRow::itemsText() const { return m_items->text(); }
QString PendingOrderRow::ageText() const { return m_age->text(); }
QString PendingOrderRow::totalText() const { return m_total->text(); }

PendingOrdersPanel::PendingOrdersPanel(QWidget* parent) : QWidget(parent), m_ctrl(new QVariantAnimation(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("pendingBar"));
    m_bar->setAttribute(Qt::WA_StyledBackground);
    m_bar->setCursor(Qt::PointingHandCursor);
    // The bar is a plain widget with no clicked signal, so eventFilter() picks out the mouse
    // release.
    m_bar->installEventFilter(this);
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(10, 6, 10, 6);
    bar->setSpacing(8);
    m_badge = label(QStringLiteral("0"), 12, 700, Palette::kWhite, m_bar);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFixedSize(24, 24);
    m_badge->setObjectName(QStringLiteral("pendingCountBadge"));
    bar->addWidget(m_badge);
    m_barText = label(QString(), 13, 600, Palette::kAmberBrown, m_bar);
    bar->addWidget(m_barText, 1);
    m_barTotal = label(QString(), 13, 700, Palette::kAmberBrown, m_bar);
    bar->addWidget(m_barTotal);
    m_arrow = new QLabel(m_bar);
    m_arrow->setFixedSize(20, 20);
    bar->addWidget(m_arrow);
    layout->addWidget(m_bar);

    m_body = new QWidget(this);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setSpacing(0);
    body->addLayout(m_rowsLayout);
    m_processAll = new GradientIconButton(QString(), GradientIconButton::Variant::Warning, m_body);
    m_processAll->setButtonHeight(40);
    m_processAll->setFocusPolicy(Qt::NoFocus);
    // The callback is looked up at each press, so it may be set or replaced after the panel is
    // built.
    m_processAll->setOnPressed([this] {
        if (m_callbacks.onProcessAll) m_callbacks.onProcessAll();
    });
    body->addWidget(m_processAll);
    m_body->hide();
    layout->addWidget(m_body);

    m_ctrl->setDuration(220);
    m_ctrl->setEasingCurve(QEasingCurve::OutCubic);
    // The value runs from 0 (closed) to 1 (open), and m_turn is the share of a full turn. Halfway,
    // 0.5 gives 0.25, which is 90 degrees; at the end 1 gives 0.5, which is 180, and the chevron
    // points up. Each step turns a fresh picture, as turning the last one again would add the
    // angles together.
    connect(m_ctrl, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_turn = v.toDouble() * 0.5;
        QPixmap arrow = KitIcon::chevronDown().toIcon(QColor(Palette::kAmberBrown), 20).pixmap(20, 20);
        m_arrow->setPixmap(arrow.transformed(QTransform().rotate(m_turn * 360), Qt::SmoothTransformation));
    });
    // The animation gives no value before the first toggle, so the closed arrow is drawn here.
    m_arrow->setPixmap(KitIcon::chevronDown().toIcon(QColor(Palette::kAmberBrown), 20).pixmap(20, 20));
    retranslate();
}

double PendingOrdersPanel::totalPending() const {
    double total = 0;
    for (const SavedOrder& order : m_orders) total += order.grandTotal();
    return total;
}

void PendingOrdersPanel::setOrders(const QList<SavedOrder>& orders, const QDateTime& now) {
    m_orders = orders;
    // Kept for retranslate(): called on its own, it words the ages as of this moment, not as of
    // the time of the call.
    m_now = now;
    retranslate();
}

void PendingOrdersPanel::retranslate() {
    const QString count = QString::number(m_orders.size());
    m_badge->setText(count);
    m_barText->setText(count + pick(QStringLiteral(" طلب معلق"), QStringLiteral(" pending order(s)")));
    const QString total = Money::format(totalPending());
    m_barTotal->setText(total);
    m_processAll->setLabel(pick(QStringLiteral("تسوية كل الطلبات"), QStringLiteral("Process All Orders")) +
                           QStringLiteral("  •  ") + total);
    rebuildRows();
}

void PendingOrdersPanel::rebuildRows() {
    QList<PendingOrderRow::Look> looks;
    looks.reserve(m_orders.size());
    for (const SavedOrder& order : m_orders) looks << PendingOrderRow::lookOf(order, m_now);
    // m_rows is emptied and filled again in the order of m_orders, which the handlers below rely
    // on when they use one list's index in the other. Rows left in `old` at the end match no
    // order.
    QList<PendingOrderRow*> old = std::exchange(m_rows, {});
    for (const PendingOrderRow::Look& look : looks) {
        const auto same =
            std::find_if(old.begin(), old.end(), [&look](const PendingOrderRow* row) { return row->look() == look; });
        // A matched row is struck from `old`, so two orders that look alike get a row each. Going
        // from orders A, B to B, C: B's row is taken over, C's is made, and A's stays in `old` to
        // be removed. The pointer is copied first because erase() invalidates the iterator.
        if (same != old.end()) {
            m_rows << *same;
            old.erase(same);
            continue;
        }
        auto* row = new PendingOrderRow(look, m_body);
        // The order is found when tapped: a kept row may stand for a newer
        // copy of its order, or at another place in the list.
        connect(row->resumeButton(), &QToolButton::clicked, this, [this, row] {
            // Gives -1 for a row that has been dropped but not yet destroyed; a tap on it then
            // does nothing.
            const qsizetype at = m_rows.indexOf(row);
            if (at >= 0 && at < m_orders.size() && m_callbacks.onResume) m_callbacks.onResume(m_orders.at(at));
        });
        connect(row->deleteButton(), &QToolButton::clicked, this, [this, row] {
            const qsizetype at = m_rows.indexOf(row);
            if (at >= 0 && at < m_orders.size() && m_callbacks.onDelete) m_callbacks.onDelete(m_orders.at(at));
        });
        m_rows << row;
    }
    for (PendingOrderRow* gone : old) {
        // Taken out of the layout now, since the count below would otherwise still include it. The
        // row itself is deleted later because a Delete tap may lead back here through setOrders()
        // while that row's button is still sending its signal.
        m_rowsLayout->removeWidget(gone);
        gone->deleteLater();
    }
    // Laid again in the list's order only when a row moved or came.
    bool inPlace = m_rowsLayout->count() == m_rows.size();
    for (int i = 0; inPlace && i < m_rows.size(); ++i) inPlace = m_rowsLayout->itemAt(i)->widget() == m_rows.at(i);
    if (inPlace) return;
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) delete item;
    // Deleting the items above frees only the layout's own wrappers. The rows are still children
    // of m_body and are added again here.
    for (PendingOrderRow* row : m_rows) m_rowsLayout->addWidget(row);
}

QString PendingOrdersPanel::countText() const { return m_badge->text(); }
QString PendingOrdersPanel::barText() const { return m_barText->text(); }
QString PendingOrdersPanel::barTotalText() const { return m_barTotal->text(); }
QString PendingOrdersPanel::processAllText() const { return m_processAll->label(); }

void PendingOrdersPanel::toggle() {
    m_expanded = !m_expanded;
    m_ctrl->stop();
    // Undoes the halving in the constructor's handler, so a click during the turn carries on from
    // the angle reached. Closing with m_turn at 0.3 starts from 0.6 and runs down to 0.
    m_ctrl->setStartValue(m_turn * 2);
    m_ctrl->setEndValue(m_expanded ? 1.0 : 0.0);
    m_ctrl->start();
    // The body cross-fades in and out.
    auto* effect = new QGraphicsOpacityEffect(m_body);
    m_body->setGraphicsEffect(effect);
    auto* fade = new QVariantAnimation(m_body);
    fade->setDuration(200);
    fade->setStartValue(m_expanded ? 0.0 : 1.0);
    fade->setEndValue(m_expanded ? 1.0 : 0.0);
    connect(fade, &QVariantAnimation::valueChanged, effect,
            [effect](const QVariant& v) { effect->setOpacity(v.toDouble()); });
    const bool expanded = m_expanded;
    connect(fade, &QVariantAnimation::finished, m_body, [this, expanded] {
        m_body->setGraphicsEffect(nullptr);
        if (!expanded) m_body->hide();
    });
    // Opening shows the body before its fade starts. Closing leaves it shown until the fade has
    // finished, as a hidden body would have nothing to fade.
    if (m_expanded) m_body->show();
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PendingOrdersPanel::eventFilter(QObject* watched, QEvent* event) {
    // Clicks on the badge, the texts and the arrow count as well: a QLabel with plain content
    // passes mouse events up to its parent, the bar. Other buttons fall through to the normal
    // handling.
    if (watched == m_bar && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
