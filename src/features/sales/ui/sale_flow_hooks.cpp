/*
 * Joins a sales screen to a sale flow: the flow's signals become toasts on the page, and the
 * screen's buttons reach the flow through the SalesScreenHooks filled here. Questions and pickers
 * answer later, through callbacks, so those callbacks hold QPointers and do nothing once the
 * object they guard has gone. The table picker writes its choices to the screen's model rather
 * than to the flow, and takes the same resume path as the held orders.
 */
#include "features/sales/ui/sale_flow_hooks.h"

#include "core/locale/localization.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "features/sales/domain/sales_messages.h"
#include "features/sales/state/sale_flow.h"
#include "features/sales/state/sales_screen_model.h"
#include "features/sales/ui/held_order_prompts.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/sales_screen.h"
#include "features/sales/ui/sales_ui_helpers.h"
#include "features/sales/ui/table_status_grid.h"

#include <QPointer>

namespace {

void showCheckoutToast(QWidget* context, const CheckoutToast& toast) {
    const QString text = toast.pick(!Localization::instance().isAr());
    // A toast whose picked text is empty shows nothing at all, rather than an empty bar.
    if (text.isEmpty()) return;
    switch (toast.kind) {
        case CheckoutToast::Kind::Success:
            motionSnackBarSuccess(context, text);
            break;
        case CheckoutToast::Kind::Warning:
            motionSnackBarWarning(context, text);
            break;
        case CheckoutToast::Kind::Error:
            motionSnackBarError(context, text);
            break;
    }
}

}  // namespace

// Call once per pair: a second call would connect the signals again and show each toast twice. The
// hooks keep plain pointers to the flow, so it must live for as long as the screen can call them.
void attachSaleFlow(SalesScreen& screen, SaleFlow& flow) {
    SalesScreen* page = &screen;
    QObject::connect(&flow, &SaleFlow::toast, page,
                     [page](const CheckoutToast& toast) { showCheckoutToast(page, toast); });
    QObject::connect(&flow, &SaleFlow::orderResumed, page,
                     [page] { SalesUi::showToast(page, SalesMessages::orderResumed()); });

    // Each held order's payment is asked over the page; a page that went
    // answers nothing, and the flow, which goes with it, stops the run.
    auto askPayment = [page = QPointer<SalesScreen>(page), held = &flow.heldOrders()](
                          const SavedOrder& order, std::function<void(std::optional<PaymentResult>)> reply) {
        if (!page) return;
        // The VAT rate is read as each payment is asked, not when the hooks are attached.
        showPaymentMethodDialog(page, order.discountAmount, order.subtotal(), held->vatRate(), std::move(reply));
    };

    SalesScreenHooks hooks;
    hooks.checkout = [flow = &flow](const PaymentResult& payment, std::function<void()> finished) {
        flow->checkout(payment, std::move(finished));
    };
    hooks.saveOrder = [flow = &flow] { flow->hold(); };
    auto resumeOrder = [page, flow = &flow](const SavedOrder& order) {
        // An empty cart has nothing to lose, so the order resumes without a question.
        if (page->model().cart().isEmpty()) {
            flow->resume(order);
            return;
        }
        QPointer<SaleFlow> alive(flow);
        // The order is captured by value, since the reference passed in need not last until the
        // answer comes.
        HeldOrderPrompts::askResume(page, [alive, order](bool confirmed) {
            if (confirmed && alive) alive->resume(order);
        });
    };
    hooks.resumeOrder = resumeOrder;
    hooks.deleteOrder = [page, flow = &flow](const SavedOrder& order) {
        QPointer<SaleFlow> alive(flow);
        HeldOrderPrompts::askDelete(page, [alive, order](bool confirmed) {
            if (confirmed && alive) alive->deleteOrder(order);
        });
    };
    hooks.processAll = [page, flow = &flow, askPayment] {
        // This copy is both what the question is about and what a yes settles, so orders held in
        // the meantime are not drawn in.
        const QList<SavedOrder> orders = flow->heldOrders().pendingOrders();
        if (orders.isEmpty()) return;
        QPointer<SaleFlow> alive(flow);
        HeldOrderPrompts::askProcessAll(page, orders, [alive, orders, askPayment](bool confirmed) {
            if (confirmed && alive) alive->settleAll(orders, askPayment);
        });
    };
    // Each choice in the picker reaches the cart at once; closing it keeps them.
    hooks.pickTable = [page, flow = &flow, resumeOrder] {
        QPointer<SalesScreen> alive(page);
        showTableStatusGridDialog(
            page, static_cast<int>(page->model().guests()), static_cast<int>(page->model().tableNumber()),
            [alive](int guests) {
                if (alive) alive->model().setGuests(guests);
            },
            [alive, resumeOrder](const SavedOrder& order) {
                // resumeOrder holds the page as a plain pointer, so the page is checked before the
                // call.
                if (alive) resumeOrder(order);
            },
            [alive](int table) {
                if (alive) alive->model().setTableNumber(table);
            },
            flow->heldOrders().occupiedTables());
    };
    screen.setHooks(std::move(hooks));
}
