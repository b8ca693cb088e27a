/*
 * Keeps the list of held orders and lets a cart be held, resumed, deleted or settled. Holds,
 * deletions and background settlements write on the write pool and queue their results to the
 * application object's thread, where the list members change. m_changesOnTheirWay counts holds and
 * deletions not yet answered, m_changesBack the changes taken in; by these, a list read that
 * overlaps a change is put aside or repeated. Lists reach the screen through show, which leaves
 * out the order now in the cart. Settling runs prepareSettle, storeSettled and completeSettled in
 * that order.
 */
#include "features/sales/domain/held_order_service.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/error/exceptions.h"
#include "core/error/storage_failure.h"
#include "core/logging/file_logger.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/clock.h"
#include "features/sales/domain/cart.h"
#include "features/sales/domain/checkout_transaction.h"
#include "core/state/worker_pools.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

const QString kSource = QStringLiteral("HeldOrders");

CheckoutToast failedToSave(const QString& english, const QString& arabic) {
    return {CheckoutToast::Kind::Error, QStringLiteral("Failed to save sale: ") + english,
            QStringLiteral("فشل حفظ البيع: ") + arabic};
}

// Compares position by position; the four-iterator form of std::equal also returns false when the
// lengths differ. show skips its update when this returns true, so a field the screen depends on
// has to be part of the comparison, or a change to it would not reach the page.
bool sameOrders(const QList<SavedOrder>& a, const QList<SavedOrder>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const SavedOrder& x, const SavedOrder& y) {
        return x.id == y.id && x.linesJson == y.linesJson && x.orderType == y.orderType &&
               x.tableNumber == y.tableNumber && x.guestsCount == y.guestsCount &&
               x.discountAmount == y.discountAmount && x.note == y.note && x.cashierName == y.cashierName &&
               x.sessionId == y.sessionId && x.heldAt == y.heldAt;
    });
}

}  // namespace

// The first function given to m_reload hands out the read to run, and the second takes its result.
// The read captures the repository and the change count by value, so it touches no member of this
// object while it runs.
HeldOrderService::HeldOrderService(std::shared_ptr<SavedOrdersRepository> repository, CheckoutEnvironment environment,
                                   QObject* parent)
    : QObject(parent),
      m_repository(std::move(repository)),
      m_env(environment.withDefaults()),
      m_reload(
          [this]() -> std::optional<BackgroundReload<ListRead>::Read> {
              // An unreadable list shows as empty; the repository has logged why.
              if (!std::exchange(m_listAsked, false)) return std::nullopt;
              // The count is noted before the read starts. If it was 3 then and a hold comes back
              // meanwhile, m_changesBack is 4 when the rows arrive, the two differ, and the list
              // is asked for again instead of being shown.
              return [repository = m_repository, changes = m_changesBack] {
                  return ListRead{repository->getPendingOrders().value_or(QList<SavedOrder>{}), changes};
              };
          },
          [this](ListRead read) {
              // Begun before a change of this till was stored, it may miss
              // that change: the list read with the change stands.
              if (read.changesBefore != m_changesBack) return loadPendingOrders();
              // A change still on its way may already be in the rows read:
              // shown now, a held order would be listed while the cart still
              // holds it. The change's outcome brings the list with it.
              if (m_changesOnTheirWay > 0) {
                  // Remembered for changeFailed: a failed change brings no list of its own, so
                  // without this flag the rows dropped here would not be fetched again.
                  m_readWhileChanging = true;
                  return;
              }
              show(std::move(read.orders));
          }) {}

HeldOrderService::~HeldOrderService() = default;

double HeldOrderService::vatRate() const {
    const std::optional<StoreInfo> store = m_env.storeInfo();
    return store ? store->vatRate : StoreInfo::kDefaultVatRate;
}

// Take-away orders are left out, and each table keeps one order. With two orders for table 5 held
// at 12:10 and 12:04, the second replaces the first; with equal times the one met first stays,
// because the comparison is strict.
QMap<int, SavedOrder> HeldOrderService::occupiedTablesOf(const QList<SavedOrder>& orders) {
    QMap<int, SavedOrder> tables;
    for (const SavedOrder& order : orders) {
        if (!order.isDineIn()) continue;
        auto it = tables.find(order.tableNumber);
        // The table shows the order that has waited longest.
        if (it == tables.end() || order.heldAt < it->heldAt) tables.insert(order.tableNumber, order);
    }
    return tables;
}

// The flag is set before scheduling, since the reload function offers nothing to read while
// m_listAsked is false. It is cleared when a read is handed out, so a call made after that asks
// for a further read.
void HeldOrderService::loadPendingOrders() {
    m_listAsked = true;
    m_reload.schedule();
}

// Expects the full stored list, with the resumed order still in it. m_stored keeps all of it,
// m_pending leaves out the order in the cart, and m_occupied is derived from m_pending. Because
// m_stored is complete, resume and forgetResumedOrder can pass it back in and get the right list
// without waiting for a read.
void HeldOrderService::show(QList<SavedOrder> stored) {
    // The order in the cart is the cart's while it is there: listing it too
    // would offer to settle or resume an order the cashier is already paying.
    QList<SavedOrder> listed = stored;
    if (m_resumedOrderId) listed.removeIf([this](const SavedOrder& order) { return order.id == *m_resumedOrderId; });
    // Updated even when the visible list turns out the same, because the difference may lie in the
    // order that is hidden from it.
    m_stored = std::move(stored);
    // The same list read again (after a sale, most often) changes nothing on screen.
    if (sameOrders(listed, m_pending)) return;
    m_pending = std::move(listed);
    m_occupied = occupiedTablesOf(m_pending);
    emit changed();
}

// Takes in a change together with the list read after it. Raising m_changesBack makes reads begun
// earlier count as outdated, and a waiting reread is dropped because this list is newer. Each call
// has to match one earlier increase of m_changesOnTheirWay; if the count stayed above 0, later
// reads would keep being put aside.
void HeldOrderService::changeCameBack(QList<SavedOrder> listed) {
    ++m_changesBack;
    --m_changesOnTheirWay;
    m_readWhileChanging = false;
    show(std::move(listed));
}

// m_changesBack is left as it is: the failed write altered no rows, so a read already running can
// still be shown.
void HeldOrderService::changeFailed() {
    --m_changesOnTheirWay;
    // Nothing changed; a read dropped while the change was on its way is read again.
    if (std::exchange(m_readWhileChanging, false)) loadPendingOrders();
}

// Returns nothing on success and the toast to show on failure. It works from its arguments alone,
// because hold runs it on the write pool, away from the thread that changes the service's members.
// Without replaced the repository saves the order; with it, one transaction writes the new row and
// takes the old one out.
std::optional<CheckoutToast> HeldOrderService::storeHeld(SavedOrdersRepository& repository,
                                                         const CheckoutEnvironment& env, const SavedOrder& order,
                                                         const std::optional<QString>& replaced) {
    const CheckoutToast failed{CheckoutToast::Kind::Error, QStringLiteral("Failed to save data"),
                               QStringLiteral("فشل في حفظ البيانات")};
    // A full disk is the one cause the cashier can remedy: say so.
    const auto failedForTheDisk = [&failed] {
        return CheckoutToast{failed.kind, failed.en + QStringLiteral(": ") + StorageFailure::diskFullText(false),
                             failed.ar + QStringLiteral(": ") + StorageFailure::diskFullText(true)};
    };
    if (const std::optional<Refusal> problem = order.problem())
        return CheckoutToast{failed.kind, failed.en + QStringLiteral(": ") + problem->en,
                             failed.ar + QStringLiteral(": ") + problem->ar};
    if (!replaced) {
        if (repository.saveOrder(order)) return std::nullopt;
        // saveOrder answers with a bool alone, so whether a full disk was the cause is asked of
        // StorageFailure afterwards.
        return StorageFailure::isDiskFull() ? failedForTheDisk() : failed;
    }
    // Held again after a resume: the new order takes the old one's place in
    // one write, so the order is never held twice nor lost in between.
    if (!env.store.available()) return failed;
    try {
        // Order A resumed and held again as B inserts B and deletes A. If A is already gone, the
        // delete matches no row and the exception takes the insert of B back with it. With an
        // unchanged id the insert replaces the row, and the delete is skipped because it would
        // remove the order just written.
        env.store->transaction([&](SqlOperations& tx) {
            // Only the order held again may be written over, never another.
            tx.insert(QStringLiteral("saved_orders"), order.toRow(),
                      *replaced == order.id ? ConflictAlgorithm::Replace : ConflictAlgorithm::Abort);
            // Settled meanwhile (the settle-all run, another till): holding
            // the paid cart again would sell it a second time.
            if (*replaced != order.id &&
                tx.deleteRows(QStringLiteral("saved_orders"), QStringLiteral("id = ?"), {*replaced}) == 0)
                throw CheckoutError(QStringLiteral("this held order has already been settled or deleted"),
                                    QStringLiteral("هذا الطلب المعلق تمت تسويته أو حذفه من قبل"));
        });
        return std::nullopt;
    } catch (const CheckoutError& e) {
        // This handler has to stand before the general one, which would also catch a CheckoutError
        // and show the plain save message without its reason.
        return CheckoutToast{CheckoutToast::Kind::Error, failed.en + QStringLiteral(": ") + e.english(),
                             failed.ar + QStringLiteral(": ") + e.arabic()};
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.saveOrder failed"), exceptionText(e), kSource);
        return StorageFailure::isDiskFullError(e) ? failedForTheDisk() : failed;
    }
}

// An empty cart or a line that cannot be sold is answered through done at once, before the change
// is counted. Otherwise the order is written on the write pool and the answer arrives later
// through holdStored. done is called without a test, so it must be set.
void HeldOrderService::hold(const HoldRequest& request, std::function<void(HoldOutcome)> done) {
    HoldOutcome outcome;
    if (request.lines.isEmpty()) {
        outcome.status = HoldOutcome::Status::Rejected;
        outcome.toast = {CheckoutToast::Kind::Error, QStringLiteral("Cart is empty"), QStringLiteral("السلة فارغة")};
        return done(std::move(outcome));
    }

    // Nothing is written for a line that could never be sold.
    if (const std::optional<LocalizedText> problem = cartLinesProblem(request.lines)) {
        FileLogger::error(QStringLiteral("Hold refused"), problem->en, kSource);
        outcome.status = HoldOutcome::Status::Failed;
        outcome.toast = {CheckoutToast::Kind::Error, QStringLiteral("Failed to save data: ") + problem->en,
                         QStringLiteral("فشل في حفظ البيانات: ") + problem->ar};
        return done(std::move(outcome));
    }

    // Held at the moment of the tap; its business day is found with the write.
    SavedOrder order = SavedOrder::fromCart(request.lines, request.cashier.name, request.guests, request.isDineIn,
                                            request.note, request.discount, std::nullopt, request.tableNumber);
    // Both are set before the job is queued, so a list read that finishes while the write is
    // waiting or running is put aside. holdStored clears m_holding, and changeCameBack or
    // changeFailed lowers the count again.
    m_holding = true;
    ++m_changesOnTheirWay;
    // Counted as pending until the outcome is handed over, so whoever waits
    // for the till to settle waits for the hold too.
    auto pending = std::make_shared<BackgroundWork::Hold>();
    // The id of the resumed order is copied as replaced at this moment, so a later change of
    // m_resumedOrderId does not alter which row the job takes out. receiver is carried along and
    // tested only in the queued call.
    writePool().start([repository = m_repository, env = m_env, order = std::move(order), request,
                       replaced = m_resumedOrderId, receiver = QPointer<HeldOrderService>(this), done = std::move(done),
                       pending]() mutable {
        // Holding is not a sale: without a business day the order is held without one.
        const Result<QString> day = env.ensureBusinessDay(request.cashier.name);
        if (day) order.sessionId = *day;
        HoldOutcome outcome;
        QList<SavedOrder> listed;
        if (std::optional<CheckoutToast> notStored = storeHeld(*repository, env, order, replaced)) {
            outcome.status = HoldOutcome::Status::Failed;
            outcome.toast = std::move(*notStored);
        } else {
            outcome.status = HoldOutcome::Status::Held;
            outcome.order = std::move(order);
            // Read after the commit, so the cart empties with the order listed.
            listed = repository->getPendingOrders().value_or(QList<SavedOrder>{});
        }
        // Queued on the application object, not on this service, so the call does not depend on
        // the service still existing. If it is gone, a stored order simply stays held and done is
        // not called.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [outcome = std::move(outcome), listed = std::move(listed), request = std::move(request), receiver,
             done = std::move(done), pending]() mutable {
                if (receiver) receiver->holdStored(std::move(outcome), request, std::move(listed), done);
            },
            Qt::QueuedConnection);
    });
}

// The order of steps matters: let go of the resumed order, print the ticket, show the new list,
// then call done. A printing failure does not make the hold fail, since the order is stored by
// now; it adds ticketWarning beside the success toast.
void HeldOrderService::holdStored(HoldOutcome outcome, const HoldRequest& request, QList<SavedOrder> listed,
                                  const std::function<void(HoldOutcome)>& done) {
    m_holding = false;
    if (!outcome.held()) {
        changeFailed();
        return done(std::move(outcome));
    }
    // Cleared before changeCameBack shows the list: show hides the order with this id, so an order
    // held again under its old id would be missing from the page.
    m_resumedOrderId.reset();

    const SavedOrder& order = *outcome.order;
    const std::optional<StoreInfo> store = m_env.storeInfo();
    // Without a kitchen printer in the settings this block is skipped and no warning is given.
    // Inside it, a ticket that cannot be built, a job the printer does not take and an exception
    // each supply their own reason for the warning below.
    if (store && store->hasKitchenPrinter()) {
        QString reasonEn;
        QString reasonAr;
        try {
            const Result<PrintDocument> ticket = m_env.buildKitchenTicket(order);
            if (!ticket) {
                reasonEn = QStringLiteral("the ticket could not be made: ") + ticket.error().message;
                reasonAr = QStringLiteral("تعذر إنشاء التذكرة: ") + ticket.error().message;
            } else if (m_env.directPrint(*ticket, QStringLiteral("Kitchen #") + order.id, store->kitchenPrinterName)) {
                outcome.ticketPrinted = true;
            } else {
                reasonEn = QStringLiteral("the kitchen printer did not take the job");
                reasonAr = QStringLiteral("لم تستقبل طابعة المطبخ المهمة");
            }
        } catch (const std::exception& e) {
            reasonEn = reasonAr = exceptionText(e);
        }
        if (!outcome.ticketPrinted) {
            FileLogger::error(QStringLiteral("Kitchen ticket print failed: ") + reasonEn, {}, kSource);
            outcome.ticketWarning =
                CheckoutToast{CheckoutToast::Kind::Warning,
                              QStringLiteral("Order held, but the kitchen ticket was not printed: ") + reasonEn,
                              QStringLiteral("تم حفظ الطلب، لكن لم تُطبع تذكرة المطبخ: ") + reasonAr};
        }
    }

    changeCameBack(std::move(listed));
    outcome.toast = request.isDineIn
                        ? CheckoutToast{CheckoutToast::Kind::Success,
                                        QStringLiteral("Order saved for Table ") + QString::number(request.tableNumber),
                                        QStringLiteral("تم حفظ طلب طاولة ") + QString::number(request.tableNumber)}
                        : CheckoutToast{CheckoutToast::Kind::Success, QStringLiteral("Take-away order saved"),
                                        QStringLiteral("تم حفظ الطلب السفري")};
    done(std::move(outcome));
}

// Copies what the cart needs and leaves the stored row alone. m_resumedOrderId is the only mark
// that the order is in the cart; a later hold passes it on as replaced, so the row is written over
// or removed instead of being held twice.
ResumedOrder HeldOrderService::resume(const SavedOrder& order) {
    ResumedOrder resumed;
    resumed.order = order;
    resumed.lines = order.items();
    resumed.isDineIn = order.isDineIn();
    resumed.tableNumber = order.tableNumber;
    resumed.guests = order.guestsCount;
    resumed.discount = order.discountAmount;
    resumed.note = order.note;
    m_resumedOrderId = order.id;
    // Hides the order at once, using the list already in memory; the read asked for next brings in
    // newer rows.
    show(m_stored);
    loadPendingOrders();
    return resumed;
}

// The row was not removed by resume, so clearing the id and showing m_stored again is enough to
// list the order. With no resumed order it returns without asking for a read.
void HeldOrderService::forgetResumedOrder() {
    if (!m_resumedOrderId) return;
    m_resumedOrderId.reset();
    show(m_stored);
    loadPendingOrders();
}

// Brings the list up to date after a sale. A sale from a held order has that order taken out of
// m_stored right here; a sale without one just asks for a fresh read.
void HeldOrderService::saleStored(const std::optional<QString>& heldOrderId) {
    if (heldOrderId) {
        // The cart may hold a different resumed order by now, and that one has to stay hidden from
        // the list.
        if (m_resumedOrderId == heldOrderId) m_resumedOrderId.reset();
        // Gone with the sale: it must not show again before the list is read.
        ++m_changesBack;
        // m_changesBack is raised directly, not through changeCameBack, because this sale was not
        // counted in m_changesOnTheirWay. A read begun before this point then counts as outdated
        // and cannot bring the sold order back.
        QList<SavedOrder> stored = m_stored;
        stored.removeIf([&heldOrderId](const SavedOrder& order) { return order.id == *heldOrderId; });
        show(std::move(stored));
    }
    loadPendingOrders();
}

// The result of the removal is not looked at, because the list read right after it shows whether
// the order is still there. Success and failure therefore both end in changeCameBack, which also
// lowers the count raised here.
void HeldOrderService::deleteOrder(const SavedOrder& order, std::function<void()> done) {
    ++m_changesOnTheirWay;
    auto pending = std::make_shared<BackgroundWork::Hold>();
    writePool().start([repository = m_repository, id = order.id, receiver = QPointer<HeldOrderService>(this),
                       done = std::move(done), pending]() mutable {
        // A failed removal leaves the order listed.
        (void)repository->completeOrder(id);
        QList<SavedOrder> listed = repository->getPendingOrders().value_or(QList<SavedOrder>{});
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [id, listed = std::move(listed), receiver, done = std::move(done), pending]() mutable {
                if (!receiver) return;
                // Cleared before the list is shown, so that after a failed removal the order
                // appears again instead of staying hidden as the one in the cart.
                if (receiver->m_resumedOrderId == id) receiver->m_resumedOrderId.reset();
                receiver->changeCameBack(std::move(listed));
                // An empty done is accepted here; hold and settleInBackground call theirs without
                // this test.
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

// Builds the sale without a date, session or number: storeSettled adds the first two, commitSale
// the last. The held lines go through the same checks as a cart, so an order whose lines less the
// discount do not match the confirmed payment is refused before anything is written.
std::expected<Sale, SettleOutcome> HeldOrderService::prepareSettle(const SavedOrder& order,
                                                                   const SettlePayment& payment, const User& cashier) {
    SettleOutcome outcome;
    Sale sale;
    // Checked before anything is written, a business day included.
    try {
        const QList<CartLine> lines = order.items();
        if (lines.isEmpty())
            throw CheckoutError(QStringLiteral("the held order has no lines to sell"),
                                QStringLiteral("الطلب المعلق لا يحتوي على أسطر للبيع"));
        sale.saleItems = saleItemsOf(lines);
        sale.total = saleTotalOf(sale.saleItems, payment.discount, payment.total);
    } catch (const CheckoutError& e) {
        FileLogger::error(QStringLiteral("Settling a held order refused"), e.english(), kSource);
        outcome.toast = failedToSave(e.english(), e.arabic());
        return std::unexpected(std::move(outcome));
    }
    // Counted differently from a cart checkout, which takes the number of lines: a single line of
    // 3 pieces counts as 3 here and as 1 there.
    sale.items = order.itemCount();  // units, as held
    sale.cashierName = cashier.name;
    sale.cashierUsername = cashier.username;
    sale.orderType = order.orderType;
    sale.tableNumber = order.tableNumber;
    sale.guestsCount = order.guestsCount;
    sale.paymentMethod = payment.method;
    sale.discountAmount = payment.discount;
    return sale;
}

// Runs on the calling thread for settle and on the write pool for settleInBackground, so it takes
// the environment as an argument and uses no member of the service.
std::expected<Sale, SettleOutcome> HeldOrderService::storeSettled(const CheckoutEnvironment& env, Sale sale,
                                                                  const QString& orderId, const User& cashier) {
    SettleOutcome outcome;
    // Every sale belongs to a business day; the one of the user settling.
    const Result<QString> day = env.ensureBusinessDay(cashier.name);
    if (!day) {
        outcome.toast = failedToSave(QStringLiteral("no business day could be opened: ") + day.error().message,
                                     QStringLiteral("تعذر فتح يوم العمل: ") + day.error().message);
        return std::unexpected(std::move(outcome));
    }
    // Date and session have to be in place before commitSale, which draws the invoice number from
    // the date and inserts the sale.
    sale.date = Clock::now();
    sale.sessionId = *day;
    try {
        // Passing orderId makes removing the held row part of the sale's transaction. If the order
        // was settled or deleted meanwhile, the removal finds no row, CheckoutError is thrown and
        // no second sale is stored.
        return commitSale(env.store.get(), std::move(sale), orderId);
    } catch (const CheckoutError& e) {
        FileLogger::error(QStringLiteral("Settling a held order failed"), e.english(), kSource);
        outcome.toast = failedToSave(e.english(), e.arabic());
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Settling a held order failed"), exceptionText(e), kSource);
        outcome.toast = failedToSave(StorageFailure::describe(e, false), StorageFailure::describe(e, true));
    }
    return std::unexpected(std::move(outcome));
}

// Expects a committed sale, so settled is set first and nothing afterwards takes it back. A
// receipt that is not printed is logged, and the order still counts as settled.
SettleOutcome HeldOrderService::completeSettled(Sale sale, const SettlePayment& payment, const User& cashier) const {
    SettleOutcome outcome;
    outcome.settled = true;
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), sale.id);

    const std::optional<StoreInfo> store = m_env.storeInfo();
    if (store && store->autoPrintReceipt) {
        const InvoiceData data =
            InvoiceData::forCheckout(sale, cashier.name, payment.discount, sale.total, store->vatRate);
        try {
            outcome.receiptPrinted = m_env.directPrint(m_env.buildReceipt(data), QStringLiteral("Receipt ") + sale.id,
                                                       store->cashierPrinterName);
            if (!outcome.receiptPrinted)
                FileLogger::error(QStringLiteral("Auto-print in processAll failed: the receipt was not printed"), {},
                                  kSource);
        } catch (const std::exception& e) {
            FileLogger::error(QStringLiteral("Auto-print in processAll failed: ") + exceptionText(e), {}, kSource);
        }
    }
    // Moved only now, because building and printing the receipt above still read the sale.
    outcome.sale = std::move(sale);
    m_env.reloadProducts();
    m_env.reloadInvoices();
    return outcome;
}

// Does the whole settlement on the calling thread. storeSettled's result goes into the same
// variable, so the one check after it catches a refusal from either step.
SettleOutcome HeldOrderService::settle(const SavedOrder& order, const SettlePayment& payment, const User& cashier) {
    std::expected<Sale, SettleOutcome> sale = prepareSettle(order, payment, cashier);
    if (sale) sale = storeSettled(m_env, std::move(*sale), order.id, cashier);
    if (!sale) return std::move(sale.error());
    return completeSettled(std::move(*sale), payment, cashier);
}

// A refusal by prepareSettle reaches done at once on the calling thread, and no job is started.
// Otherwise storeSettled runs on the write pool and the rest is queued back.
void HeldOrderService::settleInBackground(const SavedOrder& order, const SettlePayment& payment, const User& cashier,
                                          std::function<void(SettleOutcome)> done) {
    std::expected<Sale, SettleOutcome> sale = prepareSettle(order, payment, cashier);
    if (!sale) return done(std::move(sale.error()));
    auto pending = std::make_shared<BackgroundWork::Hold>();
    writePool().start([env = m_env, sale = std::move(*sale), id = order.id, payment, cashier,
                       receiver = QPointer<HeldOrderService>(this), done = std::move(done), pending]() mutable {
        auto stored =
            std::make_shared<std::expected<Sale, SettleOutcome>>(storeSettled(env, std::move(sale), id, cashier));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [stored, payment, cashier, receiver, done = std::move(done), pending] {
                // Stored whether or not the page is still there: it is announced all the same.
                SettleOutcome outcome;
                // A failed write passes its error on. A stored sale is completed with receipt and
                // reloads while the service exists; without it only the notice is sent, since
                // completeSettled needs the object.
                if (!*stored) outcome = std::move(stored->error());
                else if (receiver) outcome = receiver->completeSettled(std::move(**stored), payment, cashier);
                else StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), (*stored)->id);
                if (receiver) done(std::move(outcome));
            },
            Qt::QueuedConnection);
    });
}

// Settles the orders one after another on the calling thread. pay is asked just before each order
// is settled, and an empty answer skips that order; a failed one does not stop the run. keepGoing
// may be empty; when given, it is asked before each order, and false ends the run with the rest
// still held.
SettleAllReport HeldOrderService::settleAll(const QList<SavedOrder>& orders,
                                            const std::function<std::optional<SettlePayment>(const SavedOrder&)>& pay,
                                            const User& cashier, const std::function<bool()>& keepGoing) {
    SettleAllReport report;
    report.total = static_cast<int>(orders.size());
    for (const SavedOrder& order : orders) {
        if (keepGoing && !keepGoing()) break;
        settleInto(report, order, pay(order), cashier);
    }
    finishSettleAll(report);
    return report;
}

// The skipped count raised here is a running one; finishSettleAll works it out anew at the end.
void HeldOrderService::settleInto(SettleAllReport& report, const SavedOrder& order,
                                  const std::optional<SettlePayment>& payment, const User& cashier) {
    if (!payment) {
        ++report.skipped;
        return;
    }
    countInto(report, settle(order, *payment, cashier));
}

// A failed outcome is kept whole, so the toast with its reason stays available in the report.
void HeldOrderService::countInto(SettleAllReport& report, SettleOutcome outcome) {
    if (outcome.settled) {
        ++report.settled;
    } else {
        ++report.failed;
        report.failures.append(std::move(outcome));
    }
}

// Of 10 orders with 6 settled, 1 failed, 1 without a payment and 2 never reached, the running
// count of skipped is 1, while the subtraction gives 10 - 6 - 1 = 3. The toast is made after this,
// so its numbers add up to the total.
void HeldOrderService::finishSettleAll(SettleAllReport& report) {
    // Orders the run never reached stay held, as skipped ones do.
    report.skipped = report.total - report.settled - report.failed;
    // Raised once for the whole run, as settle itself does not count its change. A read begun
    // before this point is then repeated instead of bringing settled orders back on screen.
    ++m_changesBack;
    loadPendingOrders();

    if (report.success()) {
        report.toast = {CheckoutToast::Kind::Success, QStringLiteral("All orders processed successfully"),
                        QStringLiteral("تمت تسوية جميع الطلبات بنجاح")};
    } else {
        // One failure is enough for an error; a run with orders merely skipped gives a warning.
        // The numbers fill %1 to %4 in turn, for example Settled 6 of 10 orders: 3 skipped, 1
        // failed.
        report.toast = {report.failed > 0 ? CheckoutToast::Kind::Error : CheckoutToast::Kind::Warning,
                        QStringLiteral("Settled %1 of %2 orders: %3 skipped, %4 failed")
                            .arg(report.settled)
                            .arg(report.total)
                            .arg(report.skipped)
                            .arg(report.failed),
                        QStringLiteral("تمت تسوية %1 من %2 طلبات: %3 لم تتم تسويتها، %4 فشلت")
                            .arg(report.settled)
                            .arg(report.total)
                            .arg(report.skipped)
                            .arg(report.failed)};
    }
}
