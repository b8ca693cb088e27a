#pragma once

#include "features/stock_summary/data/stock_summary_models.h"

#include <QDialog>

class QTableWidget;
class QVBoxLayout;

// What each product of one category sold, what came back, and the net.
class ProductDetailsDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 700;

    ProductDetailsDialog(const QString& categoryName, const QList<ProductSalesDetail>& details,
                         QWidget* parent = nullptr);

    QString titleText() const;
    QTableWidget* table() const { return m_table; }

    // One total under the table: its label over the number, in `color`.
    static QWidget* buildSummaryChip(const QString& label, qint64 value, QRgb color, QWidget* parent = nullptr);

private:
    // The dialog's sections, top to bottom.
    void addHeader(QVBoxLayout* root);
    void addTable(QVBoxLayout* root, const QList<ProductSalesDetail>& details);
    void addTotals(QVBoxLayout* root, const QList<ProductSalesDetail>& details);

    QString m_categoryName;
    QTableWidget* m_table = nullptr;
};
