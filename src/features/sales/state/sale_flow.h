#pragma once

#include "features/sales/domain/checkout_service.h"
#include "features/sales/domain/held_order_service.h"
#include "features/sales/domain/payment_model.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class SalesScreenModel;

// What the till's sale work needs besides the screen's state.
struct SaleFlowDependencies {
    std::shared_ptr<SavedOrdersRepository> savedOrders;
    CheckoutEnvironment environment;
    // Who is at the till now; an empty user while no one is signed in.
    std::function<User()> cashier;
    // Runs the work on a later turn of the event loop, unless the context is
    // gone by then; unset, the work runs at once.
    std::function<void(QObject* context, std::function<void()> work)> laterTurn;
};

// The work behind the sales screen's buttons: paying for the cart, holding
// it as an open order, resuming, deleting and settling held orders. It acts
// on the screen's state; the questions and the payment dialog stay with the
// screen, which hands their answers in here.
class SaleFlow final : public QObject {
    Q_OBJECT
public:
    using Dependencies = SaleFlowDependencies;
    // Asks the payment of one held order and hands the choice (nothing:
    // cancelled) to the reply.
    using AskPayment = std::function<void(const SavedOrder&, std::function<void(std::optional<PaymentResult>)> reply)>;

    SaleFlow(SalesScreenModel& model, Dependencies dependencies, QObject* parent = nullptr);

    HeldOrderService& heldOrders() const { return *m_held; }
    // A paid cart is being written.
    bool isCheckingOut() const { return m_checkingOut; }

    // The sale is written on the store's writer thread; the outcome is taken
    // when the commit is done, then `finished` runs. A receipt to show is
    // announced on the commit's turn (receiptPreviewComing) and shown on a
    // later one; the cart empties, the toast comes and `finished` runs on
    // the turn after that.
    void checkout(const PaymentResult& payment, std::function<void()> finished = {});
    void hold();
    // The order's lines replace the cart's; whoever calls asked first when
    // the cart had lines. The held row stays until the cart is paid or held
    // again, so replacing the cart here loses nothing that was held.
    void resume(const SavedOrder& order);
    void deleteOrder(const SavedOrder& order);
    // Settles each order in turn, asking each payment once the last was answered.
    void settleAll(const QList<SavedOrder>& orders, AskPayment askPayment);

signals:
    void toast(const CheckoutToast& toast);
    void orderResumed(const SavedOrder& order);
    // A stored sale's receipt is shown on a later turn: its page may be made
    // now, out of sight, so the making and the first frame of the page do not
    // hold the window in one turn.
    void receiptPreviewComing(const InvoiceData& invoice);
    // A sale whose receipt the store shows on screen instead of printing it.
    void receiptPreviewWanted(const InvoiceData& invoice);

private:
    struct SettleRun;
    void settleNext(const std::shared_ptr<SettleRun>& run);

    SalesScreenModel& m_model;
    CheckoutEnvironment m_env;
    std::function<User()> m_cashier;
    std::function<void(QObject*, std::function<void()>)> m_laterTurn;
    HeldOrderService* m_held;
    bool m_resuming = false;
    bool m_checkingOut = false;
};
