#pragma once

#include "shared/catalogue/product_repository_int.h"

#include <QFrame>
#include <QHash>
#include <QStringList>

#include <functional>
#include <optional>

class CategoryTabs;
class DropDownFilter;
class GradientIconButton;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

// What the products page shows in its header and where the header reports
// the user's actions.
struct ProductsHeaderInputs {
    // Labels as shown: the all-categories label first, then the names.
    QStringList categoryLabels;
    std::optional<QString> chosenCategory;
    CategoryImages categoryImages;
    std::function<void(const QString&)> categoryChosen;
    // Long press or double tap on a tab; not given to cashiers.
    std::function<void(const QString&)> renameCategory;

    QStringList availabilityOptions;
    std::optional<QString> chosenAvailability;
    std::function<void(const QString&)> availabilityChosen;

    // Each edit of the search text.
    std::function<void(const QString&)> searchEdited;

    // The add buttons and the category delete show only with these.
    std::function<void()> addProduct;
    std::function<void()> addCategory;
    std::function<void(const QString&)> deleteCategory;

    int productCount = 0;
    bool tableMode = false;
    std::function<void(bool)> viewModeChosen;
};

// The framed block above the product list: category tabs, the search field,
// the add buttons and the two filters, the count and the view switch.
class ProductsFilterSection final : public QFrame {
    Q_OBJECT
public:
    explicit ProductsFilterSection(ProductsHeaderInputs inputs, QWidget* parent = nullptr);

    // New values from the page; the search text and the open popups stay.
    void update(ProductsHeaderInputs inputs);

    QLineEdit* searchField() const { return m_search; }
    CategoryTabs* tabs() const { return m_tabs; }
    DropDownFilter* availabilityFilter() const { return m_availability; }
    DropDownFilter* categoryFilter() const { return m_category; }
    GradientIconButton* addProductButton() const { return m_addProduct; }
    GradientIconButton* addCategoryButton() const { return m_addCategory; }
    QToolButton* gridButton() const { return m_gridButton; }
    QToolButton* tableButton() const { return m_tableButton; }
    QLabel* countBadge() const { return m_count; }
    const ProductsHeaderInputs& inputs() const { return m_inputs; }

    // The add buttons and the two filters share a row, or the filters take a
    // row of their own under the buttons when the section is too narrow.
    bool filtersOnOwnRow() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The section's rows, top to bottom.
    void addTabs(QVBoxLayout* column);
    void addSearch(QVBoxLayout* column);
    void addActions(QVBoxLayout* column);
    void addCountRow(QVBoxLayout* column);
    void applyInputs();

    ProductsHeaderInputs m_inputs;
    QStringList m_tabLabels;
    QHash<QString, QString> m_tabImages;
    bool m_tabsMade = false;
    CategoryTabs* m_tabs;
    QLineEdit* m_search;
    GradientIconButton* m_addCategory = nullptr;
    GradientIconButton* m_addProduct = nullptr;
    DropDownFilter* m_availability;
    DropDownFilter* m_category;
    QBoxLayout* m_actions = nullptr;
    QLabel* m_count;
    QToolButton* m_gridButton;
    QToolButton* m_tableButton;
};
