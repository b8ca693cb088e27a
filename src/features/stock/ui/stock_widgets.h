#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "shared/catalogue/product.h"
#include "core/theme/responsive_helper.h"

#include <QLabel>
#include <QScrollArea>
#include <QWidget>

#include <functional>

class GradientIconButton;
class QBoxLayout;
class QVariantAnimation;
class QVBoxLayout;

enum class StockPriority { veryUrgent, urgent, medium, low };

// What a low-stock card shows of one product. A product exactly at its
// minimum is not low here, though the holder's filter lists it as low.
namespace StockCardRules {
inline bool isOutOfStock(const Product& p) { return p.quantity == 0; }
inline bool isLowStock(const Product& p) { return p.quantity >= 1 && p.quantity < p.minQuantity; }
StockPriority priorityOf(const Product& p);
// The price with exactly two decimals, halves away from zero, no grouping.
QString priceText(double price);
}  // namespace StockCardRules

// A label that cuts its one line with an ellipsis when it does not fit.
class ElidedLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
    QString m_full;
};

class StatusChip final : public QLabel {
    Q_OBJECT
public:
    StatusChip(bool outOfStock, bool lowStock, QWidget* parent = nullptr);
};

class PriorityChip final : public QLabel {
    Q_OBJECT
public:
    explicit PriorityChip(StockPriority priority, QWidget* parent = nullptr);
};

// A progress circle turning in the brand colour.
class StockSpinner final : public QWidget {
    Q_OBJECT
public:
    explicit StockSpinner(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* m_turn;
};

// One filter choice of the filter panel with its live count.
class FilterCard final : public Pressable {
    Q_OBJECT
public:
    struct Look {
        QString word;
        QString title;
        QString subtitle;
        KitIcon icon;
        QRgb color;
    };
    FilterCard(Look look, QWidget* parent = nullptr);

    void setCount(int count);
    void setSelected(bool selected);
    void setColor(QRgb color);
    const Look& look() const { return m_look; }
    int count() const { return m_count; }
    bool isSelected() const { return m_selected; }
    QString countLabel() const;

    QSize sizeHint() const override { return {240, 118}; }
    QSize minimumSizeHint() const override { return {160, 118}; }

signals:
    void tapped(const QString& word);

protected:
    void paintEvent(QPaintEvent* event) override;
    void interactionChanged() override;

private:
    Look m_look;
    int m_count = 0;
    bool m_selected = false;
    bool m_hoverShown = false;
    QVariantAnimation* m_hover;
};

// The filter panel: three cards with their counts; a tap hands the word on.
class FilterButtonsWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideAbove = Breakpoints::kMedium;

    FilterButtonsWidget(std::function<void(const QString&)> onFilter, QWidget* parent = nullptr);

    void setState(const QString& filter, int all, int low, int out);
    FilterCard* card(const QString& word) const;
    bool sideBySide() const { return m_sideBySide; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    std::function<void(const QString&)> m_onFilter;
    QWidget* m_cardsBox;
    QBoxLayout* m_cards;
    FilterCard* m_all;
    FilterCard* m_low;
    FilterCard* m_out;
    bool m_sideBySide = true;
};

// One product of the low-stock list with its status, priority and the Restock button.
class ProductCard final : public QWidget {
    Q_OBJECT
public:
    // `mayRestock` tells whether the person at the till may restock.
    ProductCard(const Product& product, std::function<void()> onRestock, std::function<bool()> mayRestock,
                QWidget* parent = nullptr);

    const Product& product() const { return m_product; }
    GradientIconButton* restockButton() const { return m_restock; }
    bool isHovered() const { return m_hovered; }
    QColor borderColor() const;
    // A press by anyone but a manager: the warning and nothing else.
    void disableMesg();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Product m_product;
    std::function<void()> m_onRestock;
    std::function<bool()> m_mayRestock;
    GradientIconButton* m_restock;
    bool m_hovered = false;
    QVariantAnimation* m_hover;
};

// The list of cards, made as they scroll into view.
class LowStockGridView final : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kBatch = 24;

    LowStockGridView(std::function<void(int position)> onRestock, std::function<bool()> mayRestock,
                     QWidget* parent = nullptr);

    void setProducts(const QList<Product>& products);
    QList<ProductCard*> builtCards() const { return m_cards; }
    int productCount() const { return static_cast<int>(m_products.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMoreIfNeeded();

    std::function<void(int)> m_onRestock;
    std::function<bool()> m_mayRestock;
    QList<Product> m_products;
    QList<ProductCard*> m_cards;
    QWidget* m_column;
    QVBoxLayout* m_layout;
};
