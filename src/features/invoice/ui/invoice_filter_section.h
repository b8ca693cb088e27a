#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "features/invoice/state/invoice_state.h"

#include <QFrame>

class GradientIconButton;
class QLabel;
class QLineEdit;

// A small painted button of the filter bar: a type chip, a date button
// (caption over value) or the close mark of the search badge.
class FilterBarButton final : public Pressable {
    Q_OBJECT
public:
    enum class Style { chip, date, mark };

    FilterBarButton(Style style, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }
    // A selected chip is filled; a set date is drawn in the accent colour.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    QString m_text;
    QString m_caption;
    bool m_selected = false;
};

// The bar above the invoice list: the search field for typed or scanned
// numbers, the applied search, the type chips, the date range, and the
// buttons that clear the filters and (managers) delete a range's invoices.
// It keeps nothing of its own: it shows the list's state and says what was
// asked of it.
class InvoiceFilterSection final : public QFrame {
    Q_OBJECT
public:
    explicit InvoiceFilterSection(QWidget* parent = nullptr);

    void setState(const InvoiceState& state);
    void setManager(bool isManager);
    // Wide windows put the filters in one row under the search field.
    void setWide(bool wide);
    bool isWide() const { return m_wide; }
    // In a wide window whose bar is too narrow for one row of filters, the
    // buttons follow the chips and the dates take a row of their own.
    bool datesOnOwnRow() const { return m_wide && m_split; }

    QLineEdit* searchField() const { return m_search; }
    // Null until a search is first applied.
    QWidget* searchBadge() const { return m_badge; }
    QLabel* searchBadgeLabel() const { return m_badgeText; }
    FilterBarButton* clearSearchMark() const { return m_badgeClose; }
    FilterBarButton* typeChip(InvoiceFilterType type) const;
    FilterBarButton* fromButton() const { return m_from; }
    FilterBarButton* toButton() const { return m_to; }
    GradientIconButton* clearFiltersButton() const { return m_clear; }
    // Null for a cashier.
    GradientIconButton* deleteButton() const { return m_manager ? m_delete : nullptr; }

    // year-month-day, month and day on two digits
    static QString dateText(const std::optional<QDateTime>& date, bool ar);

signals:
    void searchEdited(const QString& text);
    void searchSubmitted(const QString& text);
    void clearSearchRequested();
    void filterTypeChosen(InvoiceFilterType type);
    // true: the From date
    void dateRequested(bool start);
    void clearFiltersRequested();
    void deleteInvoicesRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int oneRowWidth() const;
    void refreshSplit();
    void retranslate();
    void relayout();
    void refreshDeleteButton();
    void makeBadge();

    bool m_wide = true;
    bool m_split = false;
    bool m_manager = false;
    InvoiceState m_state;
    QLineEdit* m_search;
    QWidget* m_badge = nullptr;
    QLabel* m_badgeText = nullptr;
    FilterBarButton* m_badgeClose = nullptr;
    FilterBarButton* m_all;
    FilterBarButton* m_sales;
    FilterBarButton* m_refunds;
    QFrame* m_divider;
    FilterBarButton* m_from;
    FilterBarButton* m_to;
    GradientIconButton* m_clear;
    GradientIconButton* m_delete;
};
