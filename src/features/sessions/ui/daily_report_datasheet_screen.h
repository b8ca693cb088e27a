#pragma once

#include "core/ui/components/kit_icon.h"
#include "shared/business_day/daily_report.h"

#include <QAbstractTableModel>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QTableView;
class QToolButton;

// The day's sales and refunds, newest first, one row each: number, time,
// kind, cashier, products and amount (refunds with a minus sign, in red).
// The day's report is left as it is; the rows are a sorted copy.
class DailyReportTransactionsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TxnId, Time, Type, By, Products, Amount, ColumnCount };
    // Whether a row is a refund, for the type chip.
    static constexpr int kRefundRole = Qt::UserRole + 1;

    explicit DailyReportTransactionsModel(const QList<Sale>& transactions, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const Sale& saleAt(int row) const { return m_sales.at(row); }

    // The texts of one cell as shown.
    static QString idText(const Sale& sale);        // "#" and the first eight characters
    static QString timeText(const Sale& sale);      // "hh:mm AM"
    static QString productsText(const Sale& sale);  // "Tea (2), Cake (1)"
    static QString amountText(const Sale& sale);    // "-⃁ 12.50" for a refund

private:
    QList<Sale> m_sales;
};

// The transactions of one daily report under three key figures: net sales,
// the number of transactions and refunds. It shows one report for its whole
// life; the day history opens it in a dialog, which its close button closes.
class DailyReportDatasheetScreen final : public QWidget {
    Q_OBJECT
public:
    explicit DailyReportDatasheetScreen(DailyReport report, QWidget* parent = nullptr);

    const DailyReport& report() const { return m_report; }
    QToolButton* closeButton() const { return m_close; }
    QTableView* table() const { return m_table; }
    QWidget* emptyState() const { return m_empty; }
    DailyReportTransactionsModel* model() const { return m_model; }
    // The key figures as shown: label → value and unit.
    QList<QPair<QString, QString>> figures() const { return m_figures; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    QLabel* badgeLabel() const { return m_badge; }

signals:
    void closeRequested();

private:
    QWidget* buildHeaderBar();
    QWidget* buildSummary();
    QWidget* buildList();
    QWidget* buildEmptyState();
    QWidget* summaryCard(const QString& label, const QString& value, const QString& unit, const QColor& color,
                         const KitIcon& icon);
    void close();

    const DailyReport m_report;
    DailyReportTransactionsModel* m_model;
    QToolButton* m_close = nullptr;
    QTableView* m_table = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_subtitle = nullptr;
    QLabel* m_badge = nullptr;
    QList<QPair<QString, QString>> m_figures;
};
