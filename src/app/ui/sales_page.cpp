#include "app/ui/sales_page.h"

#include "app/checkout_wiring.h"
#include "app/user_activity.h"
#include "core/data/persistence/persistence_manager.h"
#include "app/app_services.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/state/sale_flow.h"
#include "features/sales/ui/sale_flow_hooks.h"
#include "features/sales/ui/sales_screen.h"
#include "shared/store/settings_cubit.h"

#include <QEvent>
#include <QPointer>

#include <functional>

#include <memory>
#include <utility>

namespace {

SalesScreen::Dependencies salesScreenDependencies(AppServices& services) {
    SalesScreen::Dependencies deps;
    deps.repository = services.sales.get();
    deps.catalogue = std::make_unique<ProductRepositoryImp>(globalStoreAccess());
    deps.products = services.products.get();
    deps.storeInfo = [set = &services]() -> std::optional<StoreInfo> {
        SettingsCubit* settings = set->settings.get();
        return settings ? settings->storeInfo() : std::nullopt;
    };
    return deps;
}

// Runs `shown` each time the watched page comes on show.
class ShowWatch final : public QObject {
public:
    ShowWatch(QWidget* page, std::function<void()> shown) : QObject(page), m_shown(std::move(shown)) {
        page->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) m_shown();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_shown;
};

}  // namespace

SalesScreen* makeSalesScreen(AppServices& services, QWidget* parent) {
    SalesScreen::Dependencies deps = salesScreenDependencies(services);
    // Without sale work of its own, the screen lists the held orders itself.
    deps.savedOrders = services.savedOrders.get();
    return new SalesScreen(std::move(deps), parent);
}

SalesScreen* makeSalesPage(AppServices& services, QWidget* parent) {
    // The screen gets no held orders to read: the sale work lists them,
    // reading them again after each change, and a read of the screen's own
    // could come back after one of those.
    SalesScreen* screen = new SalesScreen(salesScreenDependencies(services), parent);
    // The sale work lives as long as the page.
    auto* flow =
        new SaleFlow(screen->model(),
                     {.savedOrders = services.savedOrders.shared(),
                      .environment = checkoutEnvironment(services),
                      .cashier = [users = QPointer<UserCubit>(
                                      services.users.get())] { return signedInUser(users.data()).value_or(User{}); },
                      .laterTurn = runOnLaterTurn},
                     screen);
    // The receipt preview belongs to the invoices, above the sales screen.
    // Made in the page stack itself: a page made apart is styled once more
    // when the stack takes it in. It is made and styled out of sight ahead
    // of the sale, on a turn of its own once the sales page is on show; the
    // sale's commit turn only gives it the invoice, and the next shows it.
    struct Made {
        QPointer<InvoicePreviewScreen> page;
        // Made but never shown (the sales page went first): it goes too.
        QMetaObject::Connection goesWithTheSalesPage;
    };
    auto made = std::make_shared<Made>();
    auto makeAhead = [screen, made] {
        if (made->page) return;
        made->page = new InvoicePreviewScreen(true, AppNavigator::instance().host());
        made->page->ensurePolished();
        made->goesWithTheSalesPage = QObject::connect(screen, &QObject::destroyed, made->page, &QObject::deleteLater);
    };
    new ShowWatch(screen, [screen, makeAhead] { runOnLaterTurn(screen, makeAhead); });
    QObject::connect(flow, &SaleFlow::receiptPreviewComing, screen, [made, makeAhead](const InvoiceData& invoice) {
        // One given a sale that never showed is of no use to this one.
        if (made->page && !made->page->data().invoiceNumber.isEmpty()) delete made->page.data();
        makeAhead();
        made->page->setInvoice(invoice);
    });
    QObject::connect(flow, &SaleFlow::receiptPreviewWanted, screen, [made](const InvoiceData& invoice) {
        AppNavigator& navigator = AppNavigator::instance();
        QObject::disconnect(made->goesWithTheSalesPage);
        InvoicePreviewScreen* page = std::exchange(made->page, nullptr);
        if (page && page->data().invoiceNumber != invoice.invoiceNumber) {
            delete page;
            page = nullptr;
        }
        navigator.push(page ? page : new InvoicePreviewScreen(invoice, true, navigator.host()));
    });
    attachSaleFlow(*screen, *flow);
    return screen;
}
