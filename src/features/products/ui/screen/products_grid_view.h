#pragma once

#include "features/products/ui/screen/product_list_view.h"

// The product list as a column of cards: picture, name, category and code,
// sell price with the stock status, quantity, and edit and delete for the
// users who may change the catalogue.
class ProductsGridView final : public ProductListView {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 84;
    static constexpr int kGap = 10;
    static constexpr int kSpinnerHeight = 56;
    static constexpr int kThumb = 40;

    explicit ProductsGridView(ProductListInputs inputs, QWidget* parent = nullptr);

    QRect rowRect(int index) const override;
    QRect actionRect(int index, Action action) const override;
    // The card's border colour, from its stock.
    QColor borderColor(int index) const;

protected:
    int contentHeight() const override;
    void paintRows(QPainter& painter, int firstRow, int lastRow) override;

private:
    void paintCard(QPainter& painter, int index);
};
