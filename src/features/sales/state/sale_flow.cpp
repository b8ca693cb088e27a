#include "features/sales/state/sale_flow.h"

#include "core/state/background_reload.h"
#include "features/sales/state/sales_screen_model.h"

#include <QPointer>

struct SaleFlow::SettleRun {
    QList<SavedOrder> orders;
    qsizetype next = 0;
    SettleAllReport report;
    User cashier;
    AskPayment askPayment;
};

SaleFlow::SaleFlow(SalesScreenModel& model, Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_model(model),
      m_env(std::move(dependencies.environment)),
      m_cashier(std::move(dependencies.cashier)),
      m_laterTurn(std::move(dependencies.laterTurn)),
      m_held(new HeldOrderService(std::move(dependencies.savedOrders), m_env, this)) {
    if (!m_cashier) m_cashier = [] { return User{}; };
    if (!m_laterTurn) m_laterTurn = [](QObject*, std::function<void()> work) { work(); };
    // The screen shows the service's list, so both read the same rows.
    connect(m_held, &HeldOrderService::changed, this, [this] { m_model.setPendingOrders(m_held->pendingOrders()); });
    m_held->loadPendingOrders();
    // A cart emptied by hand no longer stands for the order it was resumed
    // from: the order goes back to the held list, and the next sale or hold
    // must not take its row with it.
    connect(&m_model, &SalesScreenModel::changed, this, [this] {
        if (!m_resuming && m_held->resumedOrderId() && m_model.cart().isEmpty()) m_held->forgetResumedOrder();
    });
}

void SaleFlow::checkout(const PaymentResult& payment, std::function<void()> finished) {
    // The cart is being held: paid as well, its goods would be sold twice.
    if (m_held->isHolding()) {
        if (finished) finished();
        return;
    }
    CheckoutRequest request;
    request.lines = m_model.cartLines();
    request.paymentMethod = payment.method;
    request.discount = payment.discount;
    request.total = payment.total;
    request.isDineIn = m_model.isDineIn();
    request.tableNumber = static_cast<int>(m_model.tableNumber());
    request.guests = static_cast<int>(m_model.guests());
    request.cashier = m_cashier();
    request.heldOrderId = m_held->resumedOrderId();
    m_checkingOut = true;
    CheckoutService(m_env).checkoutInBackground(
        request, this,
        [this, finished = std::move(finished), held = request.heldOrderId](const CheckoutOutcome& outcome) {
            const bool preview =
                outcome.completed() && outcome.receipt == CheckoutOutcome::Receipt::OpenPreview && outcome.invoice;
            auto settle = [this, outcome, finished, held] {
                m_checkingOut = false;
                if (outcome.completed()) {
                    // Before the cart empties: an emptied cart gives its order
                    // back to the list, and this one went with the sale.
                    m_held->saleStored(held);
                    m_model.clearCart();
                }
                emit toast(outcome.toast);
                if (finished) finished();
            };
            if (!preview) return settle();
            // Three turns, each drawn before the next: the receipt's page is
            // made on this one, out of sight; shown over the cart on the
            // next; and on the one after its first frame the cart empties
            // under it and the toast comes. No frame shows the cart emptied
            // without the receipt over it, and the page's first frame does
            // not wait for the cart's rows to go. Counted as pending until
            // the last, so whoever waits for the till to settle finds the
            // receipt on screen and the cart empty.
            emit receiptPreviewComing(*outcome.invoice);
            auto pending = std::make_shared<BackgroundWork::Hold>();
            m_laterTurn(this, [this, invoice = *outcome.invoice, settle = std::move(settle), pending] {
                emit receiptPreviewWanted(invoice);
                m_laterTurn(this, [settle, pending] { settle(); });
            });
        });
}

void SaleFlow::hold() {
    // The cart is being paid for: held as well, its goods would be sold twice.
    // Being held already: a second tap would hold it twice.
    if (m_checkingOut || m_held->isHolding()) return;
    HoldRequest request;
    request.lines = m_model.cartLines();
    request.cashier = m_cashier();
    request.isDineIn = m_model.isDineIn();
    request.tableNumber = static_cast<int>(m_model.tableNumber());
    request.guests = static_cast<int>(m_model.guests());
    request.note = m_model.note();
    request.discount = m_model.discount();
    // Codes scanned meanwhile wait for the outcome, as during a checkout:
    // the cart empties once the order is stored, and they would go with it.
    m_model.setHolding(true);
    m_held->hold(request, [this](const HoldOutcome& outcome) {
        if (outcome.held()) m_model.clearCart();
        emit toast(outcome.toast);
        if (outcome.ticketWarning) emit toast(*outcome.ticketWarning);
        m_model.setHolding(false);
    });
}

void SaleFlow::resume(const SavedOrder& order) {
    // The cart is being held: its outcome empties the cart and ends the
    // resumed order's place in it.
    if (m_held->isHolding()) return;
    m_resuming = true;
    const ResumedOrder resumed = m_held->resume(order);
    m_model.replaceCartLines(resumed.lines);
    m_model.setDineIn(resumed.isDineIn);
    m_model.setTableNumber(resumed.tableNumber);
    m_model.setGuests(resumed.guests);
    m_model.setDiscount(resumed.discount);
    m_model.setNote(resumed.note);
    m_resuming = false;
    emit orderResumed(order);
}

void SaleFlow::deleteOrder(const SavedOrder& order) { m_held->deleteOrder(order); }

void SaleFlow::settleAll(const QList<SavedOrder>& orders, AskPayment askPayment) {
    if (orders.isEmpty()) return;
    auto run = std::make_shared<SettleRun>(SettleRun{orders, 0, {}, m_cashier(), std::move(askPayment)});
    run->report.total = static_cast<int>(orders.size());
    settleNext(run);
}

void SaleFlow::settleNext(const std::shared_ptr<SettleRun>& run) {
    if (run->next >= run->orders.size()) {
        m_held->finishSettleAll(run->report);
        emit toast(run->report.toast);
        return;
    }
    const SavedOrder order = run->orders.at(run->next++);
    // The flow goes with the screen: a run whose screen went just stops.
    run->askPayment(order, [alive = QPointer<SaleFlow>(this), run, order](std::optional<PaymentResult> payment) {
        if (!alive) return;
        if (!payment) {
            alive->m_held->settleInto(run->report, order, std::nullopt, run->cashier);
            return alive->settleNext(run);
        }
        // The next payment is asked once this sale is stored.
        alive->m_held->settleInBackground(order, {payment->method, payment->discount, payment->total}, run->cashier,
                                          [alive, run](SettleOutcome outcome) {
                                              if (!alive) return;
                                              HeldOrderService::countInto(run->report, std::move(outcome));
                                              alive->settleNext(run);
                                          });
    });
}
