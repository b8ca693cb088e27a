#pragma once

#include "core/ui/components/screen_header.h"
#include "shared/catalogue/product.h"
#include "features/products/state/product_states.h"
#include "core/theme/responsive_helper.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class EmptyState;
class ProductCubit;
class ProductListView;
class ProductsFilterSection;
class QTimer;
class QVBoxLayout;
class SubtleSwitcher;

// The catalogue page: products as cards or as a table with their filters,
// and, for the users who may change the catalogue, adding, editing and
// deleting products and categories. Every read and write goes through the
// catalogue's state holder.
class ProductsScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSearchPauseMs = 500;
    static constexpr int kNarrowBelow = Breakpoints::kProductsNarrowBelow;

    struct Dependencies {
        ProductCubit* cubit = nullptr;
        // Whether the signed-in user may change the catalogue, asked once
        // when the page is made.
        std::function<bool()> isManager;
        // The user card of the page header; none leaves it empty.
        std::function<HeaderUser()> headerUser;
        // The form dialogs; the catalogue's own when not given.
        std::function<void(QWidget*, const QStringList&, const std::optional<Product>&)> openProductDialog;
        std::function<void(QWidget*)> openCategoryDialog;
    };

    explicit ProductsScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~ProductsScreen() override;

    bool isManager() const { return m_manager; }
    bool tableMode() const { return m_tableMode; }
    const std::optional<QString>& chosenCategory() const { return m_chosenCategory; }
    const std::optional<QString>& chosenAvailability() const { return m_chosenAvailability; }
    const QStringList& categoryList() const { return m_categoryList; }
    const QList<Product>& productList() const { return m_products; }

    ScreenHeader* screenHeader() const { return m_screenHeader; }
    ProductsFilterSection* filterSection() const { return m_filters; }
    SubtleSwitcher* viewSwitcher() const { return m_switcher; }
    // The list shown, or null while the empty state is shown.
    ProductListView* listView() const;
    EmptyState* emptyState() const;
    QTimer* searchTimer() const { return m_searchTimer; }

    // The header's and the views' handlers.
    void onCategoryChosen(const QString& label);
    void onAvailabilityChosen(const QString& label);
    void onRenameCategory(const QString& label);
    void onViewMode(bool table);
    void showAddEditDialog(const std::optional<Product>& product = std::nullopt);
    void showAddCategoryDialog();
    // Asks first; the product is deleted only on yes.
    void onDelete(const Product& product);
    // The empty list's "Import Demo Data".
    void onImportDemoData();

    QString statusText(int stock, int minStock) const;
    QColor statusColor(int stock, int minStock) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState(const ProductStates& state);
    void rebuild();
    void rebuildHeader();
    void rebuildViews();
    void followCubit();
    void onSearchChanged();
    void onScroll();
    void retranslate();
    void applyMargins();

    Dependencies m_deps;
    ProductCubit& m_cubit;
    bool m_manager = false;
    bool m_tableMode = false;
    std::optional<QString> m_chosenCategory;
    std::optional<QString> m_chosenAvailability;
    QStringList m_categoryList;
    QList<Product> m_products;
    // The scroll position both views share.
    int m_scrollOffset = 0;

    QVBoxLayout* m_column = nullptr;
    ScreenHeader* m_screenHeader = nullptr;
    QWidget* m_headerSlot = nullptr;
    ProductsFilterSection* m_filters = nullptr;
    SubtleSwitcher* m_switcher = nullptr;
    QTimer* m_searchTimer = nullptr;
    QMetaObject::Connection m_scrollConnection;
};
