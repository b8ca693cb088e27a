/*
 * Declares the filter toolbar of an analytics page and a small toolbar for report commands. In the
 * filter toolbar, values come in through setSettings, as often as the page redraws, while choices
 * go out through the callbacks in Actions, which are given once at construction. The page
 * therefore decides which filters apply; the widget keeps a Settings value to draw from and, as
 * state of its own, whether the advanced panel is open.
 */
#pragma once

#include "features/analytics/domain/arp_figures.h"
#include "features/analytics/ui/arp_widgets.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;

// The period presets, the custom-range chip and, on demand, the advanced
// filters. It shows what the page gives it and reports every choice back.
class SmartFilterToolbar final : public ArpPanel {
    Q_OBJECT
public:
    using TextChange = std::function<void(const std::optional<QString>&)>;
    struct Settings {
        DatePreset selectedPreset = DatePreset::thisMonth;
        // A default-constructed QDateTime is invalid, so both dates need a validity check before
        // they are formatted.
        QDateTime startDate;
        QDateTime endDate;
        std::optional<QString> selectedCashier;
        std::optional<QString> selectedCategory;
        std::optional<QString> selectedPaymentMethod;
        std::optional<QString> selectedShift;
        bool vatOnly = false;
        bool discountedOnly = false;
        // Cashier, category and shift entries arrive with the settings; payment methods have a
        // selection above but no list here, so the page cannot supply their entries this way.
        QStringList cashierChoices;
        QStringList categoryChoices;
        QStringList shiftChoices;
        bool isArabic = true;
    };
    // A std::function left unset throws std::bad_function_call when called, so each callback needs
    // a target or a test before the call.
    struct Actions {
        std::function<void(DatePreset)> onPresetSelected;
        std::function<void()> onCustomRange;
        TextChange onCashierChanged;
        TextChange onCategoryChanged;
        TextChange onPaymentMethodChanged;
        TextChange onShiftChanged;
        std::function<void(bool)> onVatOnlyChanged;
        std::function<void(bool)> onDiscountedChanged;
        std::function<void()> onReset;
    };

    SmartFilterToolbar(Actions actions, QWidget* parent = nullptr);

    // Redraws from the page's values; the open or closed panel stays.
    void setSettings(const Settings& settings);

    // Tells whether the panel is open now; a non-null advancedPanel() only tells that it has been
    // opened at some time.
    bool showsAdvanced() const { return m_showAdvanced; }
    ArpChip* presetChip(DatePreset preset) const;
    ArpChip* customChip() const { return m_custom; }
    QAbstractButton* advancedToggle() const { return m_toggle; }
    // The advanced panel and its pieces: null until the panel is first opened.
    QWidget* advancedPanel() const { return m_advanced; }
    QComboBox* cashierBox() const { return m_cashier; }
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* paymentBox() const { return m_payment; }
    QComboBox* shiftBox() const { return m_shift; }
    ArpChip* vatOnlyChip() const { return m_vatOnly; }
    ArpChip* discountedChip() const { return m_discounted; }
    QAbstractButton* resetButton() const { return m_reset; }

private:
    QHBoxLayout* buildHeader();
    QWidget* buildPresetStrip();
    QWidget* buildAdvancedPanel();
    // `onChanged` comes by reference: a connection made here outlives the call, so it must hold a
    // copy or refer to a callback kept in m_actions.
    QComboBox* _buildDropdown(const QString& label, const TextChange& onChanged, QWidget* panel, QLayout* row);
    void fillDropdown(QComboBox* box, const QStringList& choices, const std::optional<QString>& current);
    void toggleAdvanced();

    Actions m_actions;
    Settings m_settings;
    bool m_showAdvanced = false;
    bool m_filling = false;
    QList<std::pair<DatePreset, ArpChip*>> m_presets;
    ArpChip* m_custom = nullptr;
    ArpActionButton* m_toggle = nullptr;
    QWidget* m_advanced = nullptr;
    QComboBox* m_cashier = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_payment = nullptr;
    QComboBox* m_shift = nullptr;
    QList<QLabel*> m_dropdownLabels;
    ArpChip* m_vatOnly = nullptr;
    ArpChip* m_discounted = nullptr;
    ArpActionButton* m_reset = nullptr;
    QLabel* m_title = nullptr;
    ArpWrapRow* m_row = nullptr;
};

// Four report buttons of the page header on desktop widths.
class QuickActionToolbar final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onExportPdf;
        std::function<void()> onExportExcel;
        std::function<void()> onPrint;
        std::function<void()> onEmail;
    };
    // There is no setter for the language or the actions, so changing either takes a new toolbar.
    QuickActionToolbar(Actions actions, bool isArabic, QWidget* parent = nullptr);
};
