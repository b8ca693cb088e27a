#pragma once

#include "shared/catalogue/product.h"
#include "features/sales/ui/cart_sheet.h"
#include "shared/sale_record/saved_order.h"
#include "features/sales/domain/payment_model.h"
#include "features/sales/domain/one_shot_timer.h"
#include "features/sales/state/sales_product_browser.h"
#include "shared/store/store_info.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class GradientIconButton;
class PosProductGrid;
class ProductCubit;
class ProductRepositoryInt;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QTimer;
class QToolButton;
class SalesCartPanel;
class SalesCategoryBar;
class SalesRepository;
class SalesScreenModel;
class SavedOrdersRepository;

// Where the work of other parts of the till plugs into the sales screen.
struct SalesScreenHooks {
    // After the payment dialog returned a choice. The screen stays busy
    // (pay button spinning, no second checkout) until `finished` is called.
    std::function<void(const PaymentResult& payment, std::function<void()> finished)> checkout;
    // "Save Order" and F5.
    std::function<void()> saveOrder;
    // The held-orders panel.
    std::function<void()> processAll;
    std::function<void(const SavedOrder&)> resumeOrder;
    std::function<void(const SavedOrder&)> deleteOrder;
    // The table selector.
    std::function<void()> pickTable;
};

// The cashier's page: products to browse beside the cart. Scanner input and
// the function keys are read for the whole window while the page is shown.
class SalesScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchPauseMs = 150;

    struct Dependencies {
        SalesRepository* repository = nullptr;
        // The application's product holder: its reloads (after a sale, a product
        // change) refresh what the grid shows; its category pictures show on the chips.
        ProductCubit* products = nullptr;
        // The catalogue the grid pages through, searched and filtered in SQL; required.
        std::unique_ptr<ProductRepositoryInt> catalogue;
        // The held orders shown when the page has no sale work of its own to list them.
        SavedOrdersRepository* savedOrders = nullptr;
        // The loaded store settings, read at each use.
        std::function<std::optional<StoreInfo>()> storeInfo;
        // The scanner's silence timer; the event-loop timer when none.
        std::unique_ptr<OneShotTimer> scanTimer;
    };

    explicit SalesScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~SalesScreen() override;

    SalesScreenModel& model() const { return *m_model; }
    void setHooks(SalesScreenHooks hooks) { m_hooks = std::move(hooks); }

    // Reads the held orders on a reader; the list shows once read.
    void loadPendingOrders();

    // Pay button, F4, Enter with a cart: the payment dialog, then the checkout hook.
    void onCheckout();
    void onSaveOrder();
    void showDiscountDialog();
    void showNoteDialog();
    void focusSearch();
    // Escape in a filled search field: the grid shows every product again.
    void clearSearch();
    // The grid's tap.
    void addProductFromSearch(const Product& product);

    // What is on show.
    bool isWideLayout() const { return m_wide; }
    const QList<Product>& gridProducts() const;
    QStringList categoryNames() const;
    QLineEdit* searchField() const { return m_search; }
    PosProductGrid* productGrid() const { return m_grid; }
    SalesCategoryBar* categoryBar() const { return m_categories; }
    SalesCartPanel* cartPanel() const { return m_cartPanel; }
    GradientIconButton* viewCartButton() const { return m_viewCart; }
    QToolButton* voiceButton() const { return m_voice; }
    QToolButton* qrButton() const { return m_qr; }
    QToolButton* filterButton() const { return m_filter; }
    QMenu* filterMenu() const { return m_filterMenu; }
    // The narrow layout's cart sheet while it is open.
    CartSheet* cartSheet() const { return m_sheet; }
    void openCartSheet();
    int gridRefreshCount() const { return m_gridRefreshes; }
    bool isSearchPending() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildModel();
    QWidget* buildProductSide();
    QHBoxLayout* buildSearchBar();
    void wireSearch();
    void wireModel();
    bool handleKey(QObject* receiver, QKeyEvent* event);
    void applyLayout();
    void refresh();
    // Applies the filters and the search text to the grid.
    void refreshGrid();
    void showCatalogue(SalesProductBrowser::Change change);
    void showCategories();
    void retranslate();
    // A code typed just before a dialog opens is looked up first, so the
    // dialog never opens over a cart that is about to change.
    void flushScanner();
    SalesCartPanel* makeCartPanel(QWidget* parent);

    Dependencies m_deps;
    std::unique_ptr<SalesScreenModel> m_model;
    SalesProductBrowser* m_catalogue = nullptr;
    // When each key reached the screen: a scanner's keys come a few ms apart.
    QElapsedTimer m_keyClock;
    SalesScreenHooks m_hooks;
    bool m_wide = true;
    bool m_fadeStarted = false;
    int m_gridRefreshes = 0;

    QWidget* m_browser;
    QLineEdit* m_search;
    QToolButton* m_scanIcon;
    QToolButton* m_qr;
    QToolButton* m_voice;
    QToolButton* m_filter;
    QMenu* m_filterMenu;
    SalesCategoryBar* m_categories;
    PosProductGrid* m_grid;
    QWidget* m_mobileDivider;
    GradientIconButton* m_viewCart;
    SalesCartPanel* m_cartPanel;
    QPointer<CartSheet> m_sheet;
    QTimer* m_searchDebounce;
};
