#include "features/sales/domain/held_order_service.h"

#include "core/data/sqlite/sqlite_manager.h"
#include "core/error/exceptions.h"
#include "core/error/storage_failure.h"
#include "core/logging/file_logger.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/clock.h"
#include "features/sales/domain/cart.h"
#include "features/sales/domain/checkout_transaction.h"

namespace {

const QString kSource = QStringLiteral("HeldOrders");

CheckoutToast failedToSave(const QString& english, const QString& arabic) {
    return {CheckoutToast::Kind::Error, QStringLiteral("Failed to save sale: ") + english,
            QStringLiteral("فشل حفظ البيع: ") + arabic};
}

}  // namespace

HeldOrderService::HeldOrderService(std::shared_ptr<SavedOrdersRepository> repository, CheckoutEnvironment environment,
                                   QObject* parent)
    : QObject(parent), m_repository(std::move(repository)), m_env(environment.withDefaults()) {}

double HeldOrderService::vatRate() const {
    const std::optional<StoreInfo> store = m_env.storeInfo();
    return store ? store->vatRate : StoreInfo::kDefaultVatRate;
}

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

void HeldOrderService::loadPendingOrders() {
    // An unreadable list shows as empty; the repository has logged why.
    m_pending = m_repository->getPendingOrders().value_or(QList<SavedOrder>{});
    // The order in the cart is the cart's while it is there: listing it too
    // would offer to settle or resume an order the cashier is already paying.
    if (m_resumedOrderId) m_pending.removeIf([this](const SavedOrder& order) { return order.id == *m_resumedOrderId; });
    m_occupied = occupiedTablesOf(m_pending);
    emit changed();
}

std::optional<CheckoutToast> HeldOrderService::storeHeld(const SavedOrder& order) {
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
    if (!m_resumedOrderId) {
        if (m_repository->saveOrder(order)) return std::nullopt;
        return StorageFailure::isDiskFull() ? failedForTheDisk() : failed;
    }
    // Held again after a resume: the new order takes the old one's place in
    // one write, so the order is never held twice nor lost in between.
    if (!m_env.store.available()) return failed;
    try {
        const QString replaced = *m_resumedOrderId;
        m_env.store->transaction([&](SqlOperations& tx) {
            tx.insert(QStringLiteral("saved_orders"), order.toRow());
            // Settled meanwhile (the settle-all run, another till): holding
            // the paid cart again would sell it a second time.
            if (replaced != order.id &&
                tx.deleteRows(QStringLiteral("saved_orders"), QStringLiteral("id = ?"), {replaced}) == 0)
                throw CheckoutError(QStringLiteral("this held order has already been settled or deleted"),
                                    QStringLiteral("هذا الطلب المعلق تمت تسويته أو حذفه من قبل"));
        });
        return std::nullopt;
    } catch (const CheckoutError& e) {
        return CheckoutToast{CheckoutToast::Kind::Error, failed.en + QStringLiteral(": ") + e.english(),
                             failed.ar + QStringLiteral(": ") + e.arabic()};
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("SavedOrdersRepo.saveOrder failed"), exceptionText(e), kSource);
        return StorageFailure::isDiskFullError(e) ? failedForTheDisk() : failed;
    }
}

HoldOutcome HeldOrderService::hold(const HoldRequest& request) {
    HoldOutcome outcome;
    if (request.lines.isEmpty()) {
        outcome.status = HoldOutcome::Status::Rejected;
        outcome.toast = {CheckoutToast::Kind::Error, QStringLiteral("Cart is empty"), QStringLiteral("السلة فارغة")};
        return outcome;
    }

    // Nothing is written for a line that could never be sold.
    if (const std::optional<LocalizedText> problem = cartLinesProblem(request.lines)) {
        FileLogger::error(QStringLiteral("Hold refused"), problem->en, kSource);
        outcome.status = HoldOutcome::Status::Failed;
        outcome.toast = {CheckoutToast::Kind::Error, QStringLiteral("Failed to save data: ") + problem->en,
                         QStringLiteral("فشل في حفظ البيانات: ") + problem->ar};
        return outcome;
    }

    // Holding is not a sale: without a business day the order is held without one.
    const Result<QString> day = m_env.ensureBusinessDay(request.cashier.name);
    const SavedOrder order =
        SavedOrder::fromCart(request.lines, request.cashier.name, request.guests, request.isDineIn, request.note,
                             request.discount, day ? std::optional<QString>(*day) : std::nullopt, request.tableNumber);

    if (std::optional<CheckoutToast> notStored = storeHeld(order)) {
        outcome.status = HoldOutcome::Status::Failed;
        outcome.toast = std::move(*notStored);
        return outcome;
    }
    m_resumedOrderId.reset();
    outcome.status = HoldOutcome::Status::Held;
    outcome.order = order;

    const std::optional<StoreInfo> store = m_env.storeInfo();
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

    loadPendingOrders();
    outcome.toast = request.isDineIn
                        ? CheckoutToast{CheckoutToast::Kind::Success,
                                        QStringLiteral("Order saved for Table ") + QString::number(request.tableNumber),
                                        QStringLiteral("تم حفظ طلب طاولة ") + QString::number(request.tableNumber)}
                        : CheckoutToast{CheckoutToast::Kind::Success, QStringLiteral("Take-away order saved"),
                                        QStringLiteral("تم حفظ الطلب السفري")};
    return outcome;
}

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
    loadPendingOrders();
    return resumed;
}

void HeldOrderService::forgetResumedOrder() {
    if (!m_resumedOrderId) return;
    m_resumedOrderId.reset();
    loadPendingOrders();
}

void HeldOrderService::deleteOrder(const SavedOrder& order) {
    // A failed removal leaves the order listed after the reload below.
    (void)m_repository->completeOrder(order.id);
    if (m_resumedOrderId == order.id) m_resumedOrderId.reset();
    loadPendingOrders();
}

SettleOutcome HeldOrderService::settle(const SavedOrder& order, const SettlePayment& payment, const User& cashier) {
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
        return outcome;
    }

    // Every sale belongs to a business day; the one of the user settling.
    const Result<QString> day = m_env.ensureBusinessDay(cashier.name);
    if (!day) {
        outcome.toast = failedToSave(QStringLiteral("no business day could be opened: ") + day.error().message,
                                     QStringLiteral("تعذر فتح يوم العمل: ") + day.error().message);
        return outcome;
    }

    sale.items = order.itemCount();  // units, as held
    sale.date = Clock::now();
    sale.cashierName = cashier.name;
    sale.cashierUsername = cashier.username;
    sale.sessionId = *day;
    sale.orderType = order.orderType;
    sale.tableNumber = order.tableNumber;
    sale.guestsCount = order.guestsCount;
    sale.paymentMethod = payment.method;
    sale.discountAmount = payment.discount;

    try {
        sale = commitSale(m_env.store.get(), std::move(sale), order.id);
    } catch (const CheckoutError& e) {
        FileLogger::error(QStringLiteral("Settling a held order failed"), e.english(), kSource);
        outcome.toast = failedToSave(e.english(), e.arabic());
        return outcome;
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Settling a held order failed"), exceptionText(e), kSource);
        outcome.toast = failedToSave(StorageFailure::describe(e, false), StorageFailure::describe(e, true));
        return outcome;
    }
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
    outcome.sale = std::move(sale);
    m_env.reloadProducts();
    m_env.reloadInvoices();
    return outcome;
}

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

void HeldOrderService::settleInto(SettleAllReport& report, const SavedOrder& order,
                                  const std::optional<SettlePayment>& payment, const User& cashier) {
    if (!payment) {
        ++report.skipped;
        return;
    }
    SettleOutcome outcome = settle(order, *payment, cashier);
    if (outcome.settled) {
        ++report.settled;
    } else {
        ++report.failed;
        report.failures.append(std::move(outcome));
    }
}

void HeldOrderService::finishSettleAll(SettleAllReport& report) {
    // Orders the run never reached stay held, as skipped ones do.
    report.skipped = report.total - report.settled - report.failed;
    loadPendingOrders();

    if (report.success()) {
        report.toast = {CheckoutToast::Kind::Success, QStringLiteral("All orders processed successfully"),
                        QStringLiteral("تمت تسوية جميع الطلبات بنجاح")};
    } else {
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
