#pragma once

#include "features/stock/state/stock_states.h"

#include <QPointer>
#include <QWidget>

class FilterButtonsWidget;
class LowStockGridView;
class QLabel;
class QStackedLayout;
class ScreenHeader;
class StockCubit;
class UserCubit;

// The "Low Stock" page: the catalogue as cards with stock status and restock
// priority, three filter cards with live counts, and restocking for managers.
class StockScreen final : public QWidget {
    Q_OBJECT
public:
    // `users` gives the signed-in account for the header and the role check; none: nobody.
    StockScreen(StockCubit& cubit, UserCubit* users, QWidget* parent = nullptr);
    ~StockScreen() override;

    StockCubit& cubit() const { return m_cubit; }
    FilterButtonsWidget* filterButtons() const { return m_filters; }
    LowStockGridView* productList() const { return m_list; }
    QLabel* listTitle() const { return m_listTitle; }
    QWidget* emptyView() const { return m_empty; }
    QLabel* errorLabel() const { return m_error; }
    // 0 loading, 1 error, 2 the page.
    int shownView() const;

    // The restock press of a card at a position of the shown list.
    void restockAt(int position);

private:
    void build();
    void render(const StockStates& state);
    void _openRestockDialog(const Product& product);
    void refreshHeaderUser();
    bool signedInManager() const;

    StockCubit& m_cubit;
    // The holder may go first when a test lets the services go under an open page.
    QPointer<StockCubit> m_catalogueHolder;
    QPointer<UserCubit> m_users;
    QList<Product> m_shown;
    QStackedLayout* m_views = nullptr;
    ScreenHeader* m_header = nullptr;
    FilterButtonsWidget* m_filters = nullptr;
    QLabel* m_listTitle = nullptr;
    LowStockGridView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_error = nullptr;
};
