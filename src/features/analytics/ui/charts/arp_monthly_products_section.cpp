/*
 * Shows a row of month chips and, below it, the chosen month's total and product list. New figures
 * rebuild the chips and load the last month; a clicked chip loads its own. Each load moves the
 * selection, shows a spinner and reads on a thread pool, and a watcher brings the answer back to
 * the panel, where the content is built again. A request number ties an answer to the selection
 * that asked for it.
 */
#include "features/analytics/ui/charts/arp_monthly_products_section.h"

#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/locale/bilingual.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_text.h"
#include "core/ui/components/pressable.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

namespace {

// A month's pill: dark green with white text when chosen, light grey with
// grey text otherwise, easing between the two.
class MonthChip final : public Pressable {
public:
    // The selection value runs from 0 (grey) to 1 (green) over 200 ms. A chip made as selected
    // starts at 1, so it appears green without easing in.
    MonthChip(const QString& key, const QString& label, bool selected, QWidget* parent = nullptr)
        : Pressable(parent),
          m_key(key),
          m_selection(new AnimatedValue(selected ? 1 : 0, 200, QEasingCurve::InOutCubic, this)) {
        setText(label);
        setObjectName(QStringLiteral("monthChip"));
        setFont(KitText::font(13, QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
        // Each step of the animation asks for a repaint; qOverload picks the update() that takes
        // no arguments.
        connect(m_selection, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    }
    const QString& key() const { return m_key; }
    // Reads the animation's target, not its running value, so the answer changes as soon as
    // setSelected is called and not halfway through the easing.
    bool isSelected() const { return m_selection->target() > 0.5; }
    void setSelected(bool selected) { m_selection->animateTo(selected ? 1 : 0); }
    // Leaves 16 px on either side of the text.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 32, 36}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double t = m_selection->value();
        // Blends each colour channel separately: at t = 0.5 every channel lies halfway between the
        // two colours. The easing curve stays within 0 to 1, as fromRgbF needs.
        const auto mix = [t](QColor a, QColor b) {
            return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t),
                                    lerp(a.blueF(), b.blueF(), t));
        };
        painter.setPen(Qt::NoPen);
        painter.setBrush(mix(QColor(kLightGrey), QColor(kDarkGreen)));
        // At the hinted height of 36 the pill is 34 high after the inset, so a radius of 18 rounds
        // its ends fully.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
        painter.setPen(mix(QColor(kGrey), QColor(Palette::kWhite)));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QString m_key;
    AnimatedValue* m_selection;
};

// Turns from construction until it is deleted with the content that holds it, so nothing has to
// stop it when a read ends.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("monthSpinner"));
        setFixedSize(32, 32);
        spinnerTurn(this, &m_phase)->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset keeps the 3 px stroke inside the widget's edges.
        KitPainting::paintSpinner(painter, QRectF(rect()).adjusted(3, 3, -3, -3), QColor(kDarkGreen), 3, m_phase);
    }

private:
    // Its address is handed to spinnerTurn, and paintEvent reads it for the current angle, so it
    // must live as long as the widget.
    double m_phase = 0;
};

// Builds one product's line: the badge, then the headline above a share bar and the quantity. The
// bar measures revenue against `reference`, which rebuild takes from the first product. The row is
// returned without a parent, and the caller's layout takes it over.
QWidget* productRow(const ProductPerformanceModel& product, int rank, double reference, bool arabic) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("productRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new ArpRankBadge(rank), 0, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addLayout(arpProductHeadline(product.productName, product.revenue, 14));
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    const double share = Rules::revenueShare(product.revenue, reference);
    // Ranks 1 to 3 get the green bar, rank 4 and below the slate one.
    bottom->addWidget(new ArpShareBar(share, QColor(rank <= 3 ? kDarkGreen : kLightSlate)), 1);
    auto* quantity = KitText::label(QString::number(product.quantitySold) + Bilingual::pick(arabic, " قطعة", " Pcs"),
                                    12, QFont::Normal, kGrey);
    quantity->setObjectName(QStringLiteral("productQuantity"));
    bottom->addWidget(quantity);
    lines->addLayout(bottom);
    layout->addLayout(lines, 1);
    return row;
}

}  // namespace

// The chip row has to exist before setMonthlySales runs at the end, since that call fills it. It
// also starts the first read; productsLoaded comes later through the event loop, so a caller can
// still connect to it after construction.
ArpMonthlyProductsSection::ArpMonthlyProductsSection(Dependencies dependencies, ArpAmounts<QString> monthlySales,
                                                     bool isArabic, QWidget* parent)
    : ArpCard({KitIcon::box(), kDarkGreen,
               Bilingual::pick(isArabic, "أكثر المنتجات مبيعاً بالشهر", "Top Selling Products of the Month")},
              parent),
      m_deps(std::move(dependencies)),
      m_arabic(isArabic) {
    setObjectName(QStringLiteral("monthlyProductsCard"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("monthChips"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the chip widget grow to the full width of the area, which gives the stretch after the
    // last chip room to work.
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(48);
    StyleRole::set(scroll, "clear");
    m_chips = new QWidget;
    m_chips->setStyleSheet(QStringLiteral("background: transparent;"));
    m_chipRow = new QHBoxLayout(m_chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(8);
    scroll->setWidget(m_chips);
    body()->addWidget(scroll);
    body()->addSpacing(16);
    setMonthlySales(std::move(monthlySales));
}

void ArpMonthlyProductsSection::setMonthlySales(ArpAmounts<QString> monthlySales) {
    m_monthlySales = std::move(monthlySales);
    rebuildChips();
    // Only a map with months has a last key to load; with none, no read starts here.
    if (!m_monthlySales.isEmpty()) {
        loadProducts(m_monthlySales.keys().last());
        return;
    }
    rebuild();
}

// Shows the new selection and the spinner at once, then starts the read and returns without
// waiting. Calling it again while a read runs is allowed: the older read is not cancelled, but its
// answer no longer counts.
void ArpMonthlyProductsSection::loadProducts(const QString& month) {
    m_selected = month;
    m_loading = true;
    const quint64 request = ++m_request;
    // The chips stay (a tapped chip is still handling its click); only the
    // selection moves.
    for (auto* chip : m_chips->findChildren<MonthChip*>()) chip->setSelected(chip->key() == month);
    rebuild();

    // Only the first selection may take the read started for the panel.
    const std::optional<StartedRead> started = std::exchange(m_deps.started, std::nullopt);
    // A started read for another month is let go and this month is read afresh; the exchange above
    // has emptied the stored one either way.
    const MonthRead read = started && started->month == month ? started->read : readMonth(m_deps, month);
    // Being a child of the panel, the watcher goes with it, so the handler cannot run on a deleted
    // panel. It is connected before setFuture so that a read which ends quickly is not missed.
    auto* watcher = new QFutureWatcher<Result<ArpRepository::Products>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request] {
        // The watcher is still emitting its signal here, so it may only be deleted later, from the
        // event loop.
        watcher->deleteLater();
        // If request 4 ends after request 5 was made, 4 differs from m_request and stops here: the
        // spinner stays for 5, and productsLoaded is not emitted for 4.
        if (request != m_request) return;
        const Result<ArpRepository::Products> result = watcher->result();
        // A failed read keeps the list shown before; the repository has logged it.
        if (result) m_products = *result;
        m_loading = false;
        rebuild();
        emit productsLoaded();
    });
    watcher->setFuture(read);
}

ArpMonthlyProductsSection::MonthRead ArpMonthlyProductsSection::readMonth(const Dependencies& dependencies,
                                                                          const QString& month) {
    QThreadPool* pool = dependencies.pool ? dependencies.pool : QThreadPool::globalInstance();
    // The task holds its own shared pointer to the repository and its own copy of the month, so
    // neither depends on the panel or the caller still being there.
    return QtConcurrent::run(
        pool, [repository = dependencies.repository, month] { return repository->getTopProductsForMonth(month); });
}

// Replaces every chip. The old ones are deleted on the spot, so this must not run from a chip's
// own click; a click goes to loadProducts, which leaves the chips in place.
void ArpMonthlyProductsSection::rebuildChips() {
    while (QLayoutItem* item = m_chipRow->takeAt(0)) {
        // takeAt hands over the layout item but does not delete its widget, so both are deleted.
        // The closing stretch has no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    for (const QString& key : m_monthlySales.keys()) {
        // With no month selected yet, the empty optional equals no key and every chip starts grey.
        auto* chip = new MonthChip(key, Rules::monthYearLabel(key, m_arabic), m_selected == key);
        connect(chip, &QAbstractButton::clicked, this, [this, key] { loadProducts(key); });
        m_chipRow->addWidget(chip);
    }
    m_chipRow->addStretch();
}

// Builds everything below the chips anew from the selection, the loading flag and the products, so
// those must be set before the call. Deleting the old content also takes it out of the card's
// layout; on the first call it is null.
void ArpMonthlyProductsSection::rebuild() {
    delete m_content;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The total line needs the selected month to be in the current figures; its amount comes from
    // them and not from the read, so it shows while products still load.
    if (m_selected && m_monthlySales.contains(*m_selected)) {
        auto* line = new QWidget;
        line->setObjectName(QStringLiteral("monthTotal"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel;
        icon->setPixmap(KitIcon::money().toIcon(QColor(kDarkGreen), 18).pixmap(18, 18));
        row->addWidget(icon);
        const QString label = Rules::monthYearLabel(*m_selected, m_arabic);
        auto* caption =
            alignToReadingStart(KitText::label(m_arabic ? QStringLiteral("إجمالي ") + label + QLatin1Char(':')
                                                        : QStringLiteral("Total of ") + label + QLatin1Char(':'),
                                               14, QFont::DemiBold, Palette::kSlateGrey));
        caption->setObjectName(QStringLiteral("monthTotalCaption"));
        row->addWidget(caption, 1);
        auto* amount = KitText::label(Rules::riyal(QString::number(m_monthlySales.value(*m_selected), 'f', 2)), 15,
                                      QFont::Bold, kDarkGreen);
        amount->setObjectName(QStringLiteral("monthTotalAmount"));
        row->addWidget(amount);
        column->addWidget(line);
    }

    // Loading is checked first, so the list of the month chosen before does not appear under the
    // new month's total.
    if (m_loading) {
        column->addWidget(new Spinner, 0, Qt::AlignHCenter);
    } else if (m_products.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("emptyMonth"));
        auto* stack = new QVBoxLayout(empty);
        auto* icon = new QLabel;
        icon->setPixmap(KitIcon::box().toIcon(QColor(Palette::kSilver), 40).pixmap(40, 40));
        icon->setAlignment(Qt::AlignCenter);
        stack->addWidget(icon);
        auto* text =
            KitText::label(Bilingual::pick(m_arabic, "لا توجد منتجات في هذا الشهر", "No products sold in this month"),
                           14, QFont::Normal, Palette::kHintGrey);
        text->setObjectName(QStringLiteral("emptyNote"));
        text->setAlignment(Qt::AlignCenter);
        stack->addWidget(text);
        column->addWidget(empty);
    } else {
        // The list is not empty in this branch, so first() is valid. Ranks follow list order from
        // 1.
        const double reference = m_products.first().revenue;
        for (qsizetype i = 0; i < m_products.size(); ++i)
            column->addWidget(productRow(m_products[i], int(i + 1), reference, m_arabic));
    }
    body()->addWidget(m_content);
}
