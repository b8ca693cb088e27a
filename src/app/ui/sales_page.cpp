#include "app/ui/sales_page.h"

#include "app/checkout_wiring.h"
#include "core/data/persistence/persistence_manager.h"
#include "core/di/service_locator.h"
#include "core/locale/localization.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "features/products/state/product_cubit.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/domain/checkout_service.h"
#include "features/sales/domain/held_order_service.h"
#include "features/sales/domain/sales_messages.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/held_order_prompts.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/sales_screen.h"
#include "features/sales/ui/sales_ui_helpers.h"
#include "features/sales/ui/table_status_grid.h"
#include "shared/store/settings_cubit.h"

#include <QPointer>

#include <memory>

namespace {

void showCheckoutToast(QWidget* context, const CheckoutToast& toast) {
    const QString text = toast.pick(!Localization::instance().isAr());
    if (text.isEmpty()) return;
    switch (toast.kind) {
        case CheckoutToast::Kind::Success: motionSnackBarSuccess(context, text); break;
        case CheckoutToast::Kind::Warning: motionSnackBarWarning(context, text); break;
        case CheckoutToast::Kind::Error: motionSnackBarError(context, text); break;
    }
}

User currentUser() {
    if (getIt().isRegistered<UserCubit>())
        if (const User* user = getIt().get<UserCubit>().signedInUser()) return *user;
    return User{};
}

CheckoutRequest requestFor(const SalesScreenModel& model, const PaymentResult& payment,
                           const HeldOrderService& held) {
    CheckoutRequest request;
    request.lines = model.cartLines();
    request.paymentMethod = payment.method;
    request.discount = payment.discount;
    request.total = payment.total;
    request.isDineIn = model.isDineIn();
    request.tableNumber = static_cast<int>(model.tableNumber());
    request.guests = static_cast<int>(model.guests());
    request.cashier = currentUser();
    request.heldOrderId = held.resumedOrderId();
    return request;
}

// Settling every held order: each order's payment is asked in turn, the next
// once the last dialog closed.
struct SettleRun {
    QList<SavedOrder> orders;
    qsizetype next = 0;
    SettleAllReport report;
    User cashier;
};

void settleNext(QPointer<SalesScreen> alive, HeldOrderService* held, std::shared_ptr<SettleRun> run) {
    // The service goes with the screen: a run whose screen went just stops.
    if (!alive) return;
    if (run->next >= run->orders.size()) {
        held->finishSettleAll(run->report);
        showCheckoutToast(alive, run->report.toast);
        return;
    }
    const SavedOrder order = run->orders.at(run->next++);
    showPaymentMethodDialog(alive, order.discountAmount, order.subtotal(), held->vatRate(),
                            [alive, held, run, order](std::optional<PaymentResult> payment) {
                                if (!alive) return;
                                std::optional<SettlePayment> paid;
                                if (payment) paid = SettlePayment{payment->method, payment->discount, payment->total};
                                held->settleInto(run->report, order, paid, run->cashier);
                                settleNext(alive, held, run);
                            });
}

}  // namespace

SalesScreen* makeSalesScreen(QWidget* parent) {
    ServiceLocator& registry = getIt();
    SalesScreen::Dependencies deps;
    deps.repository = &registry.get<SalesRepositoryImpl>();
    deps.catalogue = std::make_unique<ProductRepositoryImp>(globalStoreAccess());
    if (registry.isRegistered<ProductCubit>()) deps.products = &registry.get<ProductCubit>();
    if (registry.isRegistered<SavedOrdersRepository>()) deps.savedOrders = &registry.get<SavedOrdersRepository>();
    deps.storeInfo = []() -> std::optional<StoreInfo> {
        if (!getIt().isRegistered<SettingsCubit>()) return std::nullopt;
        return getIt().get<SettingsCubit>().storeInfo();
    };
    return new SalesScreen(std::move(deps), parent);
}

SalesScreen* makeSalesPage(QWidget* parent) {
    SalesScreen* screen = makeSalesScreen(parent);
    // The held orders live as long as the page; the model shows the
    // service's list, so both read the same rows.
    auto* held = new HeldOrderService(getIt().getShared<SavedOrdersRepository>(), checkoutEnvironment(),
                                      screen);
    QObject::connect(held, &HeldOrderService::changed, screen,
                     [screen, held] { screen->model().setPendingOrders(held->pendingOrders()); });
    held->loadPendingOrders();
    // A cart emptied by hand no longer stands for the order it was resumed
    // from: the order goes back to the held list, and the next sale or hold
    // must not take its row with it.
    auto resuming = std::make_shared<bool>(false);
    QObject::connect(&screen->model(), &SalesScreenModel::changed, held, [screen, held, resuming] {
        if (!*resuming && held->resumedOrderId() && screen->model().cart().isEmpty()) held->forgetResumedOrder();
    });

    SalesScreenHooks hooks;
    // The sale is written on the store's writer thread; the page stays live
    // and takes the outcome when the commit is done.
    hooks.checkout = [screen, held](const PaymentResult& payment, std::function<void()> finished) {
        CheckoutService service(checkoutEnvironment());
        service.checkoutInBackground(
            requestFor(screen->model(), payment, *held), screen,
            [screen, held, finished = std::move(finished)](const CheckoutOutcome& outcome) {
                if (outcome.completed()) {
                    screen->model().clearCart();
                    held->forgetResumedOrder();
                    held->loadPendingOrders();
                }
                showCheckoutToast(screen, outcome.toast);
                if (outcome.completed() && outcome.receipt == CheckoutOutcome::Receipt::OpenPreview &&
                    outcome.invoice)
                    AppNavigator::instance().push(new InvoicePreviewScreen(*outcome.invoice, true));
                finished();
            });
    };
    hooks.saveOrder = [screen, held] {
        SalesScreenModel& model = screen->model();
        HoldRequest request;
        request.lines = model.cartLines();
        request.cashier = currentUser();
        request.isDineIn = model.isDineIn();
        request.tableNumber = static_cast<int>(model.tableNumber());
        request.guests = static_cast<int>(model.guests());
        request.note = model.note();
        request.discount = model.discount();
        const HoldOutcome outcome = held->hold(request);
        if (outcome.held()) model.clearCart();
        showCheckoutToast(screen, outcome.toast);
        if (outcome.ticketWarning) showCheckoutToast(screen, *outcome.ticketWarning);
    };
    // The held row stays until the resumed cart is paid or held again, so
    // replacing the cart here loses nothing that was held.
    auto doResume = [screen, held, resuming](const SavedOrder& order) {
        *resuming = true;
        const ResumedOrder resumed = held->resume(order);
        SalesScreenModel& model = screen->model();
        model.replaceCartLines(resumed.lines);
        model.setDineIn(resumed.isDineIn);
        model.setTableNumber(resumed.tableNumber);
        model.setGuests(resumed.guests);
        model.setDiscount(resumed.discount);
        model.setNote(resumed.note);
        *resuming = false;
        SalesUi::showToast(screen, SalesMessages::orderResumed());
    };
    auto resumeOrder = [screen, doResume](const SavedOrder& order) {
        if (screen->model().cart().isEmpty()) {
            doResume(order);
            return;
        }
        QPointer<SalesScreen> alive(screen);
        HeldOrderPrompts::askResume(screen, [alive, doResume, order](bool confirmed) {
            if (confirmed && alive) doResume(order);
        });
    };
    hooks.resumeOrder = resumeOrder;
    hooks.deleteOrder = [screen, held](const SavedOrder& order) {
        QPointer<HeldOrderService> service(held);
        HeldOrderPrompts::askDelete(screen, [service, order](bool confirmed) {
            if (confirmed && service) service->deleteOrder(order);
        });
    };
    hooks.processAll = [screen, held] {
        const QList<SavedOrder> orders = held->pendingOrders();
        if (orders.isEmpty()) return;
        QPointer<SalesScreen> alive(screen);
        HeldOrderPrompts::askProcessAll(screen, orders, [alive, held, orders](bool confirmed) {
            if (!confirmed || !alive) return;
            auto run = std::make_shared<SettleRun>(SettleRun{orders, 0, {}, currentUser()});
            run->report.total = static_cast<int>(orders.size());
            settleNext(alive, held, run);
        });
    };
    // Each choice in the picker reaches the cart at once; closing it keeps them.
    hooks.pickTable = [screen, held, resumeOrder] {
        QPointer<SalesScreen> alive(screen);
        showTableStatusGridDialog(
            screen, static_cast<int>(screen->model().guests()), static_cast<int>(screen->model().tableNumber()),
            [alive](int guests) {
                if (alive) alive->model().setGuests(guests);
            },
            [alive, resumeOrder](const SavedOrder& order) {
                if (alive) resumeOrder(order);
            },
            [alive](int table) {
                if (alive) alive->model().setTableNumber(table);
            },
            held->occupiedTables());
    };
    screen->setHooks(std::move(hooks));
    return screen;
}
