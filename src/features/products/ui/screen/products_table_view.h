#pragma once

#include "features/products/ui/screen/product_list_view.h"

#include <QStringList>

// The product list as a table: name with picture, code, category, price,
// quantity, status, and for managers the edit and delete buttons. It is at
// least as wide as its room and scrolls sideways when it needs more.
class ProductsTableView final : public ProductListView {
    Q_OBJECT
public:
    static constexpr int kHeadingHeight = 52;
    static constexpr int kRowHeight = 60;
    static constexpr int kThumb = 32;
    static constexpr int kNameMax = 160;

    explicit ProductsTableView(ProductListInputs inputs, QWidget* parent = nullptr);

    QStringList headings() const;
    // A column's place in viewport coordinates (scrolled), mirrored right to left.
    QRect columnRect(int column) const;
    QRect headingRect() const;
    QRect rowRect(int index) const override;
    QRect actionRect(int index, Action action) const override;

protected:
    int contentHeight() const override;
    int contentWidth() const override;
    void paintRows(QPainter& painter, int firstRow, int lastRow) override;

private:
    QList<int> columnWidths() const;
    int tableWidth() const;
    QRect cell(int row, int column) const;
    void paintHeading(QPainter& painter);
    void paintRow(QPainter& painter, int index);
};
