#pragma once

#include "shared/catalogue/product.h"
#include "features/products/ui/screen/products_ui.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>

#include <functional>

class QVariantAnimation;

// What the products page hands to either of its two list views.
struct ProductListInputs {
    QList<Product> products;
    std::function<void(const Product&)> onDelete;
    std::function<void(const Product&)> onEdit;
    std::function<QColor(int stock, int minStock)> statusColor;
    std::function<QString(int stock, int minStock)> statusText;
    // A further page is being fetched: the list ends with a spinner.
    bool loadingMore = false;
    // Edit and delete are offered.
    bool manager = false;
};

// The common ground of the card list and the table: both are painted, not
// made of widgets, so a long catalogue costs only the rows in view. Each
// row may carry an edit and a delete button.
class ProductListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Action { edit, remove };

    explicit ProductListView(ProductListInputs inputs, QWidget* parent = nullptr);

    const ProductListInputs& inputs() const { return m_inputs; }
    int productCount() const { return static_cast<int>(m_inputs.products.size()); }
    bool showsActions() const { return m_inputs.manager; }
    bool showsSpinner() const { return m_inputs.loadingMore; }
    // Whether the product's picture is drawn (false: the fast-food icon).
    bool showsPicture(int index) const;

    // A row's place in viewport coordinates, mirrored right to left; the
    // spinner row is index productCount().
    virtual QRect rowRect(int index) const = 0;
    // Where a row's button sits; empty when the row has none.
    virtual QRect actionRect(int index, Action action) const = 0;
    int rowAt(const QPoint& viewportPoint) const;
    // Presses the row's button as a click would.
    void trigger(int index, Action action);
    void scrollToRow(int index);
    // The page's scroll position, taken up once the view has its size.
    void restoreOffset(int offset);

protected:
    virtual int contentHeight() const = 0;
    virtual int contentWidth() const { return viewport()->width(); }
    virtual void paintRows(QPainter& painter, int firstRow, int lastRow) = 0;
    int rowCount() const { return productCount() + (m_inputs.loadingMore ? 1 : 0); }
    void updateScrollRanges();
    bool rtl() const { return layoutDirection() == Qt::RightToLeft; }
    // `rect` given as in a left-to-right page, placed for the page's direction.
    QRect placed(const QRect& rect, int width) const;

    int hoveredRow() const { return m_hoverRow; }
    bool isHovered(int index, Action action) const { return m_hoverRow == index && m_hoverAction == action; }
    double spinnerPhase() const { return m_phase; }
    QPixmap picture(const Product& product, int side);
    void paintActionButton(QPainter& painter, const QRect& rect, Action action, bool hovered) const;
    void paintChip(QPainter& painter, const QRect& rect, const QString& text, const QColor& color, double fill,
                   double border, const QFont& font) const;
    QColor statusColorOf(const Product& product) const;
    QString statusTextOf(const Product& product) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<Action> actionAt(int index, const QPoint& point) const;

    ProductListInputs m_inputs;
    ProductsUi::Thumbnails m_thumbnails;
    QVariantAnimation* m_spin = nullptr;
    double m_phase = 0;
    int m_hoverRow = -1;
    std::optional<Action> m_hoverAction;
    int m_pressRow = -1;
    std::optional<Action> m_pressAction;
    std::optional<int> m_pendingOffset;
};
