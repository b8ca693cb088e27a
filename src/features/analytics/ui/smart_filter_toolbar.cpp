/*
 * Draws two toolbars: one shows the report filters and passes on what the user picks, the other
 * offers export, print and email buttons. SmartFilterToolbar changes no filter itself: a click
 * calls back through m_actions, and the stored state follows when the owner calls setSettings().
 * That method writes the texts and selections, so the builders leave their labels empty. The
 * advanced panel is built on first opening, and until then setSettings() stops halfway.
 * QuickActionToolbar picks its labels once, from the language it is given.
 */
#include "features/analytics/ui/smart_filter_toolbar.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include "core/ui/components/settings_ui.h"
#include "shared/sale_record/payment_methods.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kBrand = QColor::fromRgb(Palette::kBrand);

QStringList paymentChoices(bool arabic) {
    QStringList choices;
    // The choices are display labels, so the label is also what onPaymentMethodChanged receives
    // and what selectedPaymentMethod must match, in the same language.
    for (const PaymentMethod::Info& method : PaymentMethod::reportMethods()) choices << method.filterLabel.pick(arabic);
    return choices;
}

QString presetLabel(DatePreset preset, bool arabic) {
    // There is no default case, so a compiler can warn when a new preset is left out. The custom
    // preset breaks out to the shared return below, which is also the fallback.
    switch (preset) {
        case DatePreset::today:
            return Bilingual::pick(arabic, "اليوم", "Today");
        case DatePreset::yesterday:
            return Bilingual::pick(arabic, "أمس", "Yesterday");
        case DatePreset::thisWeek:
            return Bilingual::pick(arabic, "هذا الأسبوع", "This Week");
        case DatePreset::lastWeek:
            return Bilingual::pick(arabic, "الأسبوع الماضي", "Last Week");
        case DatePreset::thisMonth:
            return Bilingual::pick(arabic, "هذا الشهر", "This Month");
        case DatePreset::custom:
            break;
    }
    return Bilingual::pick(arabic, "تاريخ مخصص", "Custom Range");
}

}  // namespace

SmartFilterToolbar::SmartFilterToolbar(Actions actions, QWidget* parent)
    : ArpPanel(parent), m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("smartFilterToolbar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 18);
    column->setSpacing(12);
    column->addLayout(buildHeader());
    column->addWidget(ArpUi::sideways(buildPresetStrip(), this));
    // The advanced panel is made when first opened: its four dropdowns took
    // the page's first turn longer than the rest of the toolbar.
    setSettings(m_settings);
}

QHBoxLayout* SmartFilterToolbar::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new IconView(KitIcon::filter(), 20, kBrand, this));
    m_title = ArpUi::label(QString(), 16, 700, QColor::fromRgb(Palette::kText), this);
    header->addWidget(m_title, 1);
    m_toggle = new ArpActionButton(QString(), KitIcon::filterSlim(), kBrand, ArpActionButton::Look::tinted, this);
    m_toggle->setObjectName(QStringLiteral("advancedToggle"));
    connect(m_toggle, &QAbstractButton::clicked, this, &SmartFilterToolbar::toggleAdvanced);
    header->addWidget(m_toggle);
    return header;
}

// The quick periods and the custom range, on one line that scrolls sideways.
QWidget* SmartFilterToolbar::buildPresetStrip() {
    auto* strip = new QWidget;
    auto* chips = new QHBoxLayout(strip);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    // The order of this list is the order on the strip. The custom chip is kept out of m_presets
    // because it calls another action and its label can depend on the chosen dates.
    for (const DatePreset preset : {DatePreset::today, DatePreset::yesterday, DatePreset::thisWeek,
                                    DatePreset::lastWeek, DatePreset::thisMonth}) {
        auto* chip = new ArpChip(QString(), KitIcon(), strip);
        chip->setObjectName(QStringLiteral("presetChip"));
        connect(chip, &QAbstractButton::clicked, this, [this, preset] {
            if (m_actions.onPresetSelected) m_actions.onPresetSelected(preset);
        });
        chips->addWidget(chip);
        m_presets.append({preset, chip});
    }
    m_custom = new ArpChip(QString(), KitIcon::calendar(), strip);
    m_custom->setObjectName(QStringLiteral("customChip"));
    connect(m_custom, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onCustomRange) m_actions.onCustomRange();
    });
    chips->addWidget(m_custom);
    chips->addStretch(1);
    // Room for the widest labels, so the strip keeps its height.
    strip->setMinimumHeight(36);
    return strip;
}

// The dropdowns, the two flags and the reset, made hidden when the toggle first opens them.
QWidget* SmartFilterToolbar::buildAdvancedPanel() {
    // setSettings() takes a set m_advanced to mean that the whole panel is there, so it must not
    // be called until this method has made the members it fills.
    m_advanced = new QWidget(this);
    m_advanced->setObjectName(QStringLiteral("advancedFilters"));
    auto* panel = new QVBoxLayout(m_advanced);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(12);
    auto* divider = new QWidget(m_advanced);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(QColor::fromRgb(Palette::kBorder).name()));
    panel->addWidget(divider);
    auto* row = new ArpWrapRow(12, m_advanced);
    m_row = row;
    // These four calls also fill m_dropdownLabels, and setSettings() hands out the captions by
    // index: cashier, category, payment, shift. A new order here needs the same order there.
    m_cashier = _buildDropdown(QStringLiteral("cashierFilter"), m_actions.onCashierChanged, m_advanced, nullptr);
    m_category = _buildDropdown(QStringLiteral("categoryFilter"), m_actions.onCategoryChanged, m_advanced, nullptr);
    m_payment = _buildDropdown(QStringLiteral("paymentFilter"), m_actions.onPaymentMethodChanged, m_advanced, nullptr);
    m_shift = _buildDropdown(QStringLiteral("shiftFilter"), m_actions.onShiftChanged, m_advanced, nullptr);
    // The holder goes into the row, not the box itself, so that the caption moves along with its
    // field.
    for (QComboBox* box : {m_cashier, m_category, m_payment, m_shift}) row->add(box->parentWidget());
    m_vatOnly = new ArpChip(QString(), KitIcon::receipt(), m_advanced);
    m_vatOnly->setObjectName(QStringLiteral("vatOnlyChip"));
    connect(m_vatOnly, &QAbstractButton::clicked, this, [this] {
        // Sends the opposite of the last settings received. With vatOnly false a click asks for
        // true, and a second click asks for true again unless setSettings() has come in between.
        if (m_actions.onVatOnlyChanged) m_actions.onVatOnlyChanged(!m_settings.vatOnly);
    });
    row->add(m_vatOnly);
    m_discounted = new ArpChip(QString(), KitIcon::tag(), m_advanced);
    m_discounted->setObjectName(QStringLiteral("discountedChip"));
    connect(m_discounted, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onDiscountedChanged) m_actions.onDiscountedChanged(!m_settings.discountedOnly);
    });
    row->add(m_discounted);
    m_reset = new ArpActionButton(QString(), KitIcon::refresh(), QColor::fromRgb(Palette::kText),
                                  ArpActionButton::Look::tinted, m_advanced);
    m_reset->setObjectName(QStringLiteral("resetFilters"));
    connect(m_reset, &QAbstractButton::clicked, this, [this] {
        if (m_actions.onReset) m_actions.onReset();
    });
    row->add(m_reset);
    panel->addWidget(row);
    m_advanced->setVisible(false);
    return m_advanced;
}

QComboBox* SmartFilterToolbar::_buildDropdown(const QString& name, const TextChange& onChanged, QWidget* panel,
                                              QLayout*) {
    // The label floats over the field's top edge.
    auto* holder = new QWidget(panel);
    holder->setFixedSize(170, 52);
    auto* box = new QComboBox(holder);
    box->setObjectName(name);
    // Placed by hand, with no layout: the box starts at 8 and is 44 high, which fills the holder's
    // 52, and the caption lies at 0 across the box's top edge. The caption's white ground hides
    // the piece of frame behind it.
    box->setGeometry(0, 8, 170, 44);
    box->setProperty("role", QStringLiteral("choice"));
    QLabel* caption = ArpUi::label(QString(), 11, 600, QColor::fromRgb(Palette::kMuted), holder);
    caption->setObjectName(name + QStringLiteral("Label"));
    caption->setStyleSheet(QStringLiteral("background: white; padding: 0 4px;"));
    caption->move(10, 0);
    caption->raise();
    m_dropdownLabels.append(caption);
    // This signal comes from the user's choice, not from setCurrentIndex(), and comes even if the
    // same entry is picked again. Index 2 passes on the text of the second choice, not a number,
    // so equal texts in one list could not be told apart.
    connect(box, &QComboBox::activated, this, [this, box, onChanged](int index) {
        if (m_filling || !onChanged) return;
        // The first entry, "All", stands for no choice.
        onChanged(index <= 0 ? std::nullopt : std::optional<QString>(box->itemText(index)));
    });
    return box;
}

void SmartFilterToolbar::fillDropdown(QComboBox* box, const QStringList& choices,
                                      const std::optional<QString>& current) {
    box->clear();
    box->addItem(Bilingual::pick(m_settings.isArabic, "الكل", "All"));
    box->addItems(choices);
    // Entry 0 is "All", so positions shift by one: with choices Cash and Card, Card is found at 1
    // and shown at 2. No choice, or one missing from the list, gives -1 and shows "All".
    const int at = current ? static_cast<int>(choices.indexOf(*current)) : -1;
    box->setCurrentIndex(at >= 0 ? at + 1 : 0);
}

// Rewrites the toolbar from one state, whatever it showed before. The constructor and
// toggleAdvanced() pass in m_settings itself, so the first line may be a self-assignment and
// `settings` may be the member.
void SmartFilterToolbar::setSettings(const Settings& settings) {
    m_settings = settings;
    const bool ar = settings.isArabic;
    m_title->setText(Bilingual::pick(ar, "الفلاتر والمدة", "Smart Filters"));
    m_toggle->setText(m_showAdvanced ? Bilingual::pick(ar, "إخفاء الفلاتر", "Hide Filters")
                                     : Bilingual::pick(ar, "تصفية متقدمة", "Advanced Filters"));
    m_toggle->setAccessibleName(m_toggle->text());
    m_toggle->updateGeometry();
    for (const auto& [preset, chip] : m_presets) {
        chip->setLabel(presetLabel(preset, ar));
        chip->setSelected(preset == settings.selectedPreset);
    }
    const bool custom = settings.selectedPreset == DatePreset::custom;
    m_custom->setSelected(custom);
    // While a custom range is active its chip shows the dates, and no preset chip is marked, as
    // m_presets holds no custom entry.
    m_custom->setLabel(custom ? ArpFigures::shortPeriodText(settings.startDate, settings.endDate)
                              : presetLabel(DatePreset::custom, ar));

    // The rest is the advanced panel's, once it is made.
    if (!m_advanced) return;
    const QStringList captions = {Bilingual::pick(ar, "الكاشير", "Cashier"), Bilingual::pick(ar, "القسم", "Category"),
                                  Bilingual::pick(ar, "طريقة الدفع", "Payment Method"),
                                  Bilingual::pick(ar, "الوردية / الشفت", "Shift")};
    // There is one label per _buildDropdown() call; a fifth dropdown needs a fifth caption above,
    // or the index runs past the list. The labels are placed with move(), so no layout resizes
    // them to the new text.
    for (int i = 0; i < m_dropdownLabels.size(); ++i) {
        m_dropdownLabels[i]->setText(captions[i]);
        m_dropdownLabels[i]->adjustSize();
    }
    // Raised before the first clear() and lowered after the last fill, so that refilling cannot be
    // taken for a choice by the user.
    m_filling = true;
    fillDropdown(m_cashier, settings.cashierChoices, settings.selectedCashier);
    fillDropdown(m_category, settings.categoryChoices, settings.selectedCategory);
    fillDropdown(m_payment, paymentChoices(ar), settings.selectedPaymentMethod);
    fillDropdown(m_shift, settings.shiftChoices, settings.selectedShift);
    m_filling = false;
    m_vatOnly->setLabel(Bilingual::pick(ar, "الضريبة فقط", "VAT Only"));
    m_vatOnly->setSelected(settings.vatOnly);
    m_discounted->setLabel(Bilingual::pick(ar, "المبيعات المخفضة", "Discounted Sales"));
    m_discounted->setSelected(settings.discountedOnly);
    m_reset->setText(Bilingual::pick(ar, "إعادة ضبط", "Reset Filters"));
    m_reset->setAccessibleName(m_reset->text());
    m_reset->updateGeometry();
    // Comes last, because the new labels can change the widths the row has to place.
    m_row->relayout();
}

void SmartFilterToolbar::toggleAdvanced() {
    // Made once and added below the strip; later clicks show and hide the same panel with its
    // contents.
    if (!m_advanced) layout()->addWidget(buildAdvancedPanel());
    m_showAdvanced = !m_showAdvanced;
    m_advanced->setVisible(m_showAdvanced);
    // Runs with unchanged settings to renew the toggle's text and, the first time, to give the new
    // panel its labels and choices before it is painted.
    setSettings(m_settings);
}

// The custom chip is looked up apart, as it is not in m_presets; a value with no chip gives null.
ArpChip* SmartFilterToolbar::presetChip(DatePreset preset) const {
    if (preset == DatePreset::custom) return m_custom;
    for (const auto& [p, chip] : m_presets)
        if (p == preset) return chip;
    return nullptr;
}

QuickActionToolbar::QuickActionToolbar(Actions actions, bool isArabic, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("quickActionToolbar"));
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The buttons keep to the trailing end of the room they are given.
    row->addStretch(1);
    // Takes the callback by value and moves it into the click handler, so `actions` is emptied
    // member by member as the buttons are made and no member can serve two buttons. An unset
    // callback leaves a button that does nothing.
    const auto button = [&](const QColor& ground, const KitIcon& icon, const QString& label, const char* name,
                            std::function<void()> action) {
        auto* b = new ArpActionButton(label, icon, ground, ArpActionButton::Look::raised, strip);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QAbstractButton::clicked, this, [action = std::move(action)] {
            if (action) action();
        });
        row->addWidget(b);
    };
    button(QColor::fromRgb(Palette::kRed), KitIcon::pdfFile(), Bilingual::pick(isArabic, "تصدير PDF", "Export PDF"),
           "exportPdf", std::move(actions.onExportPdf));
    button(QColor::fromRgb(Palette::kDocumentGreen), KitIcon::tableView(),
           Bilingual::pick(isArabic, "تصدير Excel", "Export Excel"), "exportExcel", std::move(actions.onExportExcel));
    button(kBrand, KitIcon::printer(), Bilingual::pick(isArabic, "طباعة التقرير", "Print Report"), "printReport",
           std::move(actions.onPrint));
    button(QColor::fromRgb(Palette::kBlue), KitIcon::mail(),
           Bilingual::pick(isArabic, "إرسال بالإيميل", "Email Report"), "emailReport", std::move(actions.onEmail));
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ArpUi::sideways(strip, this));
}
