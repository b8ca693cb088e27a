/*
 * Lists products in the order given, each with a rank badge, its revenue, a bar and the units
 * sold. Both the constructor and setTopProducts go through rebuild, which replaces the list widget
 * and then adds the products, all at once or in batches left to the caller's steps. A batch goes
 * into the list that rebuild made last, so rebuild must come before addProducts.
 */
#include "features/analytics/ui/charts/arp_top_products.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

using namespace ArpChartKit;
namespace Rules = ArpChartRules;

namespace {

// Builds one entry: headline, bar and units sold. The rank counts from 1, and the reference is the
// revenue that the bar is measured against.
QWidget* productItem(const ProductPerformanceModel& product, int rank, double reference, bool arabic) {
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("productItem"));
    auto* lines = new QVBoxLayout(item);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);

    QHBoxLayout* top = arpProductHeadline(product.productName, product.revenue, 15);
    top->insertWidget(0, new ArpRankBadge(rank));
    lines->addLayout(top);

    const double share = Rules::revenueShare(product.revenue, reference);
    // The first three ranks get the green bar, the rest a grey one.
    auto* bar = rank <= 3 ? new ArpShareBar(share, QColor(kDarkGreen))
                          : new ArpShareBar(share, QColor(kLightSlate), QColor(kGrey));
    auto* barRow = new QHBoxLayout;
    // The same inset as the units sold below, so the two line up with each other.
    barRow->setContentsMargins(40, 0, 0, 0);
    barRow->addWidget(bar);
    lines->addLayout(barRow);

    auto* sold = alignToReadingStart(KitText::label(Bilingual::pick(arabic, "بيع: ", "Sold: ") +
                                                        QString::number(product.quantitySold) +
                                                        Bilingual::pick(arabic, " قطعة", " Pcs"),
                                                    12, QFont::Normal, kGrey));
    sold->setObjectName(QStringLiteral("productSold"));
    sold->setContentsMargins(40, 0, 0, 0);
    lines->addWidget(sold);
    return item;
}

}  // namespace

ArpTopProducts::ArpTopProducts(QList<ProductPerformanceModel> topProducts, bool isArabic, QWidget* parent,
                               ArpSteps* steps)
    : ArpCard({KitIcon::star(), kDarkGreen, Bilingual::pick(isArabic, "المنتجات الأكثر مبيعاً", "Top Selling Products")},
              parent),
      m_products(std::move(topProducts)),
      m_arabic(isArabic) {
    setObjectName(QStringLiteral("topProductsCard"));
    rebuild(steps);
}

void ArpTopProducts::setTopProducts(QList<ProductPerformanceModel> topProducts) {
    m_products = std::move(topProducts);
    rebuild();
}

void ArpTopProducts::rebuild(ArpSteps* steps) {
    // Takes the earlier entries and m_items with it, since the layout belongs to the list. The
    // first time round there is no list, and nothing happens.
    delete m_list;
    m_list = new QWidget;
    m_items = new QVBoxLayout(m_list);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(0);
    // An empty list shows only this note: the code below then adds no products and leaves no
    // steps.
    if (m_products.isEmpty()) {
        auto* note = KitText::label(Bilingual::pick(m_arabic, "لا توجد منتجات", "No products available"), 14,
                                    QFont::Normal, Palette::kHintGrey);
        note->setObjectName(QStringLiteral("emptyNote"));
        note->setAlignment(Qt::AlignCenter);
        m_items->addWidget(note);
    }
    // The list joins the card before its products do, so later steps add to a widget that already
    // has its place.
    body()->addWidget(m_list);
    if (!steps) {
        addProducts(0, m_products.size());
        return;
    }
    // Ten products with their badges, bars and labels took a year's card
    // most of a frame to make in one turn.
    constexpr qsizetype kPerStep = 4;
    const QPointer<QWidget> list(m_list);
    // Ten products make three steps: 0 to 4, 4 to 8 and 8 to 10, the end never included.
    for (qsizetype from = 0; from < m_products.size(); from += kPerStep)
        steps->append([this, list, from] {
            // A rebuild in the meantime has deleted this step's list, which leaves its pointer
            // null and unlike the new m_list, so the old step adds nothing to the new list.
            if (list == m_list) addProducts(from, std::min(from + kPerStep, m_products.size()));
        });
}

void ArpTopProducts::addProducts(qsizetype from, qsizetype to) {
    // Taken from the whole list and not from the batch, so bars added in different steps share one
    // scale.
    const double reference = m_products.isEmpty() ? 0 : m_products.first().revenue;
    for (qsizetype i = from; i < to; ++i) {
        // The test uses the place in the whole list: product 4 opens the second batch and still
        // gets its divider, and only the very first product has none. The list's own spacing is 0,
        // so the divider's 24 pixels are the whole gap.
        if (i > 0) {
            auto* divider = new QWidget;
            divider->setFixedHeight(24);
            auto* rule = new QVBoxLayout(divider);
            rule->setContentsMargins(0, 0, 0, 0);
            auto* line = new QWidget;
            line->setFixedHeight(1);
            line->setObjectName(QStringLiteral("topProductsRule"));
            rule->addWidget(line, 0, Qt::AlignVCenter);
            m_items->addWidget(divider);
        }
        m_items->addWidget(productItem(m_products[i], int(i + 1), reference, m_arabic));
    }
}
