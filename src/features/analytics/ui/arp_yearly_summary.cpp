/*
 * Builds a panel that sets out yearly sales, a row to each year, under a header whose pill shows
 * their sum. All of it is made in the constructor, which takes the sum first because each row's
 * percentage and bar are measured against it. The language is settled there too, so another period
 * or language needs a new panel.
 */
#include "features/analytics/ui/arp_yearly_summary.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/settings_ui.h"
#include "features/analytics/domain/arp_figures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
const QColor kIndigo(Palette::kIndigo);
const QString kRiyal = QStringLiteral("\u20C1 ");
}  // namespace

ArpYearlySummary::ArpYearlySummary(const ArpAmounts<QString>& yearlySales, bool isArabic, QWidget* parent)
    : ArpPanel(parent) {
    setObjectName(QStringLiteral("arpYearlySummary"));
    const auto pick = [isArabic](const char* ar, const char* en) { return Bilingual::pick(isArabic, ar, en); };
    const double total = ArpFigures::total(yearlySales);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    QHBoxLayout* header =
        ArpUi::cardHeader(KitIcon::calendar(), kIndigo, pick("ملخص المبيعات السنوي", "Yearly Sales Summary"), 18, this);
    QLabel* pill = ArpUi::label(pick("الإجمالي", "Total") + QStringLiteral(": ") + ArpFigures::compactAmount(total), 13,
                                700, kIndigo, this);
    pill->setObjectName(QStringLiteral("yearlyTotal"));
    // The selector has to match the object name set just above, or the tint and rounding would not
    // reach the pill.
    pill->setStyleSheet(QStringLiteral("#yearlyTotal { background: %1; border-radius: 12px; padding: 4px 12px; }")
                            .arg(SettingsUi::faded(kIndigo, 0.1).name(QColor::HexArgb)));
    header->addWidget(pill);
    column->addLayout(header);
    // With no years the header and its total pill still stand, and the notice takes the place of
    // the rows.
    if (yearlySales.isEmpty()) {
        column->addWidget(ArpUi::emptyText(pick("لا توجد بيانات سنوية", "No yearly data available"), this));
        return;
    }
    // Rows follow the order of the amounts as given; nothing is sorted here.
    for (const auto& [year, amount] : yearlySales) column->addWidget(_buildYearRow(year, amount, total));
}

// Makes one year's block, a child of this panel that the caller places. The percentage text and
// the bar share one fraction: 0.256 reads 25.6% and fills the bar from the unrounded value.
QWidget* ArpYearlySummary::_buildYearRow(const QString& year, double amount, double total) {
    const double share = ArpFigures::share(amount, total);
    auto* block = new QWidget(this);
    block->setObjectName(QStringLiteral("yearRow"));
    block->setAccessibleName(year);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* row = new QHBoxLayout;
    QLabel* chip = ArpUi::label(year, 13, 700, kIndigo, block);
    chip->setObjectName(QStringLiteral("yearChip"));
    chip->setStyleSheet(QStringLiteral("#yearChip { background: %1; border-radius: 8px; padding: 3px 10px; }")
                            .arg(SettingsUi::faded(kIndigo, 0.1).name(QColor::HexArgb)));
    row->addWidget(chip);
    row->addStretch(1);
    QLabel* amountText =
        ArpUi::label(kRiyal + ArpFigures::compactAmount(amount), 16, 700, QColor::fromRgb(Palette::kText), block);
    amountText->setObjectName(QStringLiteral("yearAmount"));
    amountText->setFont(KitPainting::manropeFont(16, 700));
    row->addWidget(amountText);
    QLabel* percent = ArpUi::label(QString::number(share * 100, 'f', 1) + QLatin1Char('%'), 12, 500,
                                   QColor::fromRgb(Palette::kMuted), block);
    percent->setObjectName(QStringLiteral("yearShare"));
    row->addWidget(percent);
    column->addLayout(row);
    auto* bar = new ArpBar(share, kIndigo, QColor(Palette::kFieldFill), 8, block);
    bar->setObjectName(QStringLiteral("yearBar"));
    column->addWidget(bar);
    return block;
}
