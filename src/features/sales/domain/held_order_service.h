#pragma once

#include "core/state/background_reload.h"
#include "shared/account/user.h"
#include "features/sales/data/saved_orders_repository.h"
#include "features/sales/domain/checkout_environment.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <optional>

// A cart to hold as an open order.
struct HoldRequest {
    QList<CartLine> lines;
    User cashier;
    bool isDineIn = true;
    int tableNumber = 1;  // kept for take-away orders too
    int guests = 2;
    std::optional<QString> note;
    double discount = 0;
};

struct HoldOutcome {
    enum class Status {
        Held,      // stored: empty the cart, drop the discount and the note
        Failed,    // not stored: the cart stays
        Rejected,  // an empty cart
    };
    Status status = Status::Failed;
    CheckoutToast toast;
    std::optional<SavedOrder> order;
    // The order is held, but its kitchen ticket did not reach the kitchen.
    std::optional<CheckoutToast> ticketWarning;
    bool ticketPrinted = false;

    bool held() const { return status == Status::Held; }
};

// A held order put back into the cart. The held row stays until the cart is
// paid or held again, so leaving the screen or a crash loses nothing.
struct ResumedOrder {
    SavedOrder order;
    QList<CartLine> lines;  // the held lines in stored order, without "date"
    bool isDineIn = false;
    int tableNumber = 0;
    int guests = 1;
    double discount = 0;
    std::optional<QString> note;
};

// What the cashier chose in the payment dialog of a held order.
struct SettlePayment {
    QString method;
    double discount = 0;
    double total = 0;
};

struct SettleOutcome {
    bool settled = false;
    std::optional<Sale> sale;
    // On failure: why, for the cashier.
    CheckoutToast toast;
    bool receiptPrinted = false;
};

// What a run over every held order did; it succeeds only when each order
// was settled.
struct SettleAllReport {
    int total = 0;
    int settled = 0;
    int skipped = 0;  // the payment was cancelled, or the run stopped first
    int failed = 0;
    QList<SettleOutcome> failures;
    CheckoutToast toast;

    bool success() const { return settled == total; }
};

// Held orders of the sales screen: holding the cart for a table (with its
// kitchen ticket), the list of held orders and the tables they occupy,
// resuming, deleting and settling one or all of them. Settling is a sale like
// checkout's: the number, the stock, the sale and the removal of the held row
// are stored in one transaction, so an order is never settled twice.
//
// The list is read on a reader and a hold or a removal is written on the
// store's writer thread, so the window never waits for the disk; their
// outcomes come back on this object's thread. The list belongs to the store,
// not to this till: it is read again after every change made here, a read
// that began before a change of this till came back is read once more, and
// one that comes back while a change is on its way is left to the change's
// own read, so the list never shows a change before the cart does.
class HeldOrderService final : public QObject {
    Q_OBJECT
public:
    explicit HeldOrderService(std::shared_ptr<SavedOrdersRepository> repository, CheckoutEnvironment environment,
                              QObject* parent = nullptr);
    // Waits for a read of the list still running.
    ~HeldOrderService() override;

    // The held orders as last read, newest first.
    const QList<SavedOrder>& pendingOrders() const { return m_pending; }
    // Held dine-in orders by table; of several on one table, the oldest.
    const QMap<int, SavedOrder>& occupiedTables() const { return m_occupied; }
    bool isTableOccupied(int table) const { return m_occupied.contains(table); }
    // The held order the cart was resumed from, while it is in the cart.
    const std::optional<QString>& resumedOrderId() const { return m_resumedOrderId; }
    // The store's VAT rate for the payment dialog of a held order (0.15 without settings).
    double vatRate() const;
    // A hold is being written.
    bool isHolding() const { return m_holding; }

    // Reads the list again; `changed` once it differs from the one shown.
    void loadPendingOrders();

    // Holds the cart. A cart resumed from a held order replaces that order
    // (one new order, the old row removed with the same write). `done` gets
    // the outcome once the order is stored and the list holds it; a cart that
    // may not be held is answered before this returns.
    void hold(const HoldRequest& request, std::function<void(HoldOutcome)> done);
    // The order's cart; the held row stays.
    ResumedOrder resume(const SavedOrder& order);
    // The cart was emptied by hand: it no longer stands for a held order,
    // which is listed again.
    void forgetResumedOrder();
    // A sale was stored; the held order its cart was resumed from, if any,
    // went with it.
    void saleStored(const std::optional<QString>& heldOrderId);
    // Removes the order; the list follows once it is removed, then `done` runs.
    void deleteOrder(const SavedOrder& order, std::function<void()> done = {});

    // Stores the sale of one held order and removes the order.
    SettleOutcome settle(const SavedOrder& order, const SettlePayment& payment, const User& cashier);
    // The same as the till runs it: the order is checked here, the business
    // day and the transaction are written on the store's writer thread, and
    // `done` gets the outcome on this thread once the sale is stored.
    void settleInBackground(const SavedOrder& order, const SettlePayment& payment, const User& cashier,
                            std::function<void(SettleOutcome)> done);
    // Settles each of `orders` in turn. `pay` asks for the payment of one
    // order (nothing: cancelled, the order stays held); `keepGoing` is asked
    // before each order and stops the run when it says no.
    SettleAllReport settleAll(const QList<SavedOrder>& orders,
                              const std::function<std::optional<SettlePayment>(const SavedOrder&)>& pay,
                              const User& cashier, const std::function<bool()>& keepGoing = {});
    // The same run one order at a time, for a caller that asks each payment
    // without waiting in place: `report.total` set first, each order settled
    // (or skipped, nothing paid) into the report, then the run finished:
    // orders it never reached stay held, the list reloads, the toast is worded.
    void settleInto(SettleAllReport& report, const SavedOrder& order, const std::optional<SettlePayment>& payment,
                    const User& cashier);
    // An order's settling outcome, into the run's report.
    static void countInto(SettleAllReport& report, SettleOutcome outcome);
    void finishSettleAll(SettleAllReport& report);

    // Held dine-in orders by table, the oldest of each table.
    static QMap<int, SavedOrder> occupiedTablesOf(const QList<SavedOrder>& orders);

signals:
    // The pending list or the resumed order changed.
    void changed();

private:
    // A read of the list, and how many changes of this till had come back when it began.
    struct ListRead {
        QList<SavedOrder> orders;
        quint64 changesBefore = 0;
    };

    // The sale of a held order before it has a day, a number and a time, or why it may not be sold.
    static std::expected<Sale, SettleOutcome> prepareSettle(const SavedOrder& order, const SettlePayment& payment,
                                                            const User& cashier);
    // The business day and the transaction: the part that waits for the disk.
    static std::expected<Sale, SettleOutcome> storeSettled(const CheckoutEnvironment& env, Sale sale,
                                                           const QString& orderId, const User& cashier);
    // After the commit: the change notice, the receipt, the reloads.
    SettleOutcome completeSettled(Sale sale, const SettlePayment& payment, const User& cashier) const;
    // Nothing when stored, else what to tell the cashier. Runs on the writer.
    static std::optional<CheckoutToast> storeHeld(SavedOrdersRepository& repository, const CheckoutEnvironment& env,
                                                  const SavedOrder& order, const std::optional<QString>& replaced);
    void holdStored(HoldOutcome outcome, const HoldRequest& request, QList<SavedOrder> listed,
                    const std::function<void(HoldOutcome)>& done);
    // A change of this till came back with the list read after it.
    void changeCameBack(QList<SavedOrder> listed);
    // A change of this till came back unmade.
    void changeFailed();
    // Shows `stored` without the order in the cart.
    void show(QList<SavedOrder> stored);

    std::shared_ptr<SavedOrdersRepository> m_repository;
    CheckoutEnvironment m_env;
    // Every held order as last read, and those listed: all but the resumed one.
    QList<SavedOrder> m_stored;
    QList<SavedOrder> m_pending;
    QMap<int, SavedOrder> m_occupied;
    std::optional<QString> m_resumedOrderId;
    bool m_holding = false;
    bool m_listAsked = false;
    quint64 m_changesBack = 0;
    // Changes of this till sent to the writer whose outcome is not back yet.
    int m_changesOnTheirWay = 0;
    bool m_readWhileChanging = false;
    BackgroundReload<ListRead> m_reload;
};
