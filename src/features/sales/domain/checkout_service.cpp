/*
 * Turns a checkout request into a stored sale in three stages that must run in this order. prepare
 * works out the sale from the lines and writes nothing, store obtains the business day, commits
 * through commitSale and records the activity entry, and complete sends the notice, reloads and
 * builds the toast, invoice and receipt. checkout runs them on the calling thread, while
 * checkoutInBackground moves store to the write pool and queues complete on the application
 * object's thread. prepare and store return either the value for the next stage or a finished
 * CheckoutOutcome, so a refusal ends the checkout there.
 */
#include "features/sales/domain/checkout_service.h"

#include "core/data/sqlite/sqlite_types.h"
#include "core/error/exceptions.h"
#include "core/error/storage_failure.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/state/background_reload.h"
#include "core/state/state_synchronizer.h"
#include "core/state/worker_pools.h"
#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/sales/domain/checkout_transaction.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QString kSource = QStringLiteral("Checkout");
const QString kDineIn = QStringLiteral("dine_in");
const QString kTakeAway = QStringLiteral("take_away");

CheckoutToast failedToSave(const QString& english, const QString& arabic) {
    return {CheckoutToast::Kind::Error, QStringLiteral("Failed to save sale: ") + english,
            QStringLiteral("فشل حفظ البيع: ") + arabic};
}

CheckoutOutcome failure(const QString& english, const QString& arabic) {
    CheckoutOutcome outcome;
    outcome.status = CheckoutOutcome::Status::Failed;
    outcome.toast = failedToSave(english, arabic);
    return outcome;
}

}  // namespace

// withDefaults is applied once here, because the methods below call the environment's functions
// without testing whether they are set. activityLog is the exception: store checks it before use.
CheckoutService::CheckoutService(CheckoutEnvironment environment) : m_env(environment.withDefaults()) {}

double CheckoutService::vatRate() const {
    const std::optional<StoreInfo> store = m_env.storeInfo();
    return store ? store->vatRate : StoreInfo::kDefaultVatRate;
}

// The steps depend on each other: saleTotalOf reads the line totals that saleItemsOf has just
// filled in. Either call may throw, so callers need a handler for CheckoutError.
Sale CheckoutService::_buildSale(const CheckoutRequest& request, const QString& sessionId, const QDateTime& at) {
    Sale sale;
    sale.items = static_cast<int>(request.lines.size());  // lines, not units
    sale.date = at;
    sale.saleItems = saleItemsOf(request.lines);
    sale.total = saleTotalOf(sale.saleItems, request.discount, request.total);
    sale.cashierName = request.cashier.name;
    sale.cashierUsername = request.cashier.username;
    sale.sessionId = sessionId;
    sale.invoiceTypeIndex = 0;
    sale.orderType = request.isDineIn ? kDineIn : kTakeAway;
    // A take-away sale drops the table and guests of the request: table 4 with 2 guests is
    // recorded as table 0 with 1 guest.
    sale.tableNumber = request.isDineIn ? request.tableNumber : 0;
    sale.guestsCount = request.isDineIn ? request.guests : 1;
    sale.paymentMethod = request.paymentMethod;
    sale.discountAmount = request.discount;
    return sale;
}

// Blocks the calling thread until the sale is committed and completed. The sale is moved from
// stage to stage, so each stage owns it in turn.
CheckoutOutcome CheckoutService::checkout(const CheckoutRequest& request) {
    std::expected<Sale, CheckoutOutcome> sale = prepare(request);
    if (!sale) return std::move(sale.error());
    std::expected<Stored, CheckoutOutcome> stored = store(std::move(*sale), request);
    if (!stored) return std::move(stored.error());
    return complete(std::move(*stored), request);
}

void CheckoutService::checkoutInBackground(const CheckoutRequest& request, QObject* context,
                                           std::function<void(CheckoutOutcome)> done) {
    std::expected<Sale, CheckoutOutcome> sale = prepare(request);
    if (!sale) {
        done(std::move(sale.error()));
        return;
    }
    // Counted as pending until the outcome is handed over, so whoever waits
    // for the till to settle waits for the sale too.
    auto pending = std::make_shared<BackgroundWork::Hold>();
    // The job carries its own copy of the service and the request, so it can finish after this
    // object and the screen are gone. receiver only travels along here; it is tested later, in the
    // queued call.
    writePool().start([service = *this, sale = std::move(*sale), request, receiver = QPointer<QObject>(context),
                       done = std::move(done), pending]() mutable {
        auto stored = std::make_shared<std::expected<Stored, CheckoutOutcome>>(service.store(std::move(sale), request));
        // Queued on the application object rather than on context, so that complete still runs for
        // a stored sale when the screen has been closed. Both closures share pending, which is
        // released once the last of them is destroyed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [service = std::move(service), stored, request, receiver, done = std::move(done), pending] {
                CheckoutOutcome outcome =
                    *stored ? service.complete(std::move(**stored), request) : std::move(stored->error());
                if (receiver) done(std::move(outcome));
            },
            Qt::QueuedConnection);
    });
}

// An empty cart gives Rejected and a CheckoutError gives Failed, so the screen can tell nothing to
// sell from a sale that was refused.
std::expected<Sale, CheckoutOutcome> CheckoutService::prepare(const CheckoutRequest& request) const {
    if (request.lines.isEmpty()) {
        CheckoutOutcome outcome;
        outcome.status = CheckoutOutcome::Status::Rejected;
        outcome.toast = {CheckoutToast::Kind::Error, QStringLiteral("Cart is empty"), QStringLiteral("السلة فارغة")};
        return std::unexpected(std::move(outcome));
    }
    // Checked before anything is written, a business day included.
    try {
        // The empty session and the time are provisional; store overwrites both before the sale is
        // committed.
        return _buildSale(request, QString(), Clock::now());
    } catch (const CheckoutError& e) {
        FileLogger::error(QStringLiteral("Checkout refused"), e.english(), kSource);
        return std::unexpected(failure(e.english(), e.arabic()));
    }
}

std::expected<CheckoutService::Stored, CheckoutOutcome> CheckoutService::store(Sale sale,
                                                                               const CheckoutRequest& request) const {
    // Every sale belongs to a business day; without one nothing is stored.
    const Result<QString> day = m_env.ensureBusinessDay(request.cashier.name);
    if (!day) {
        FileLogger::error(QStringLiteral("DEBUG_CHECKOUT: Failed to get session: ") + day.error().message, {}, kSource);
        return std::unexpected(failure(QStringLiteral("no business day could be opened: ") + day.error().message,
                                       QStringLiteral("تعذر فتح يوم العمل: ") + day.error().message));
    }
    sale.sessionId = *day;

    try {
        // Taken again because a background job may have waited in the queue since prepare. It must
        // be set before commitSale, which draws the invoice number from this date.
        sale.date = Clock::now();
        sale = commitSale(m_env.store.get(), std::move(sale), request.heldOrderId);
    } catch (const CheckoutError& e) {
        // CheckoutError derives from std::runtime_error, so its handler has to stand before the
        // general one, or its separate English and Arabic texts would be lost.
        FileLogger::error(QStringLiteral("Checkout failed"), e.english(), kSource);
        return std::unexpected(failure(e.english(), e.arabic()));
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Checkout failed"), exceptionText(e), kSource);
        return std::unexpected(failure(StorageFailure::describe(e, false), StorageFailure::describe(e, true)));
    }

    // Stored: from here on nothing undoes the sale.
    QStringList names;
    for (const SaleItem& item : sale.saleItems) names << item.name;
    const ActivityDetails details{
        {QStringLiteral("total"), sale.total},
        {QStringLiteral("discount"), request.discount},
        {QStringLiteral("paymentMethod"), request.paymentMethod},
        {QStringLiteral("orderType"), request.isDineIn ? kDineIn : kTakeAway},
        // The screen's table, also for a take-away sale.
        {QStringLiteral("tableNumber"), request.tableNumber},
        {QStringLiteral("itemCount"), sale.items},
        {QStringLiteral("items"), names},
    };
    const QString description = QStringLiteral("عملية بيع: ") + Money::format(sale.total) + QStringLiteral(" — ") +
                                request.paymentMethod.toUpper();
    // Stays empty when there is no activity log or the entry could not be written. Neither case is
    // returned as an error, because the sale is already committed and reporting a failure would
    // invite a second one.
    std::optional<ActivityLog> entry;
    if (m_env.activityLog) {
        entry = m_env.activityLog->recordActivity(description, *day, ActivityType::sale, request.cashier.name, details);
        if (!entry)
            FileLogger::error(QStringLiteral("DEBUG_CHECKOUT: Failed to log activity: the entry was not stored"), {},
                              kSource);
    }
    return Stored{std::move(sale), std::move(entry)};
}

// Expects a sale that store has committed. Nothing in here turns the outcome into a failure; a
// receipt that cannot be printed only changes what the screen is told to do next.
CheckoutOutcome CheckoutService::complete(Stored stored, const CheckoutRequest& request) const {
    Sale& sale = stored.sale;
    // In one step, so every page's burst holds the notice naming the sale
    // together with its entry and reads only what the sale changed.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), sale.id);
    // activityLog needs no test of its own here: store creates an entry only when the log is
    // present.
    if (stored.entry) m_env.activityLog->announce(*stored.entry);
    m_env.reloadProducts();
    m_env.reloadInvoices();

    CheckoutOutcome outcome;
    outcome.status = CheckoutOutcome::Status::Completed;
    outcome.toast = {CheckoutToast::Kind::Success,
                     QStringLiteral("Sale completed - Total: ") + Money::format(sale.total),
                     QStringLiteral("تمت عملية البيع - الإجمالي: ") + Money::format(sale.total)};
    // Read once, so the VAT rate on the invoice and the printer settings below come from the same
    // state of the store.
    const std::optional<StoreInfo> store = m_env.storeInfo();
    const double rate = store ? store->vatRate : StoreInfo::kDefaultVatRate;
    // The invoice has to be built before the next step moves the sale into the outcome; after
    // that, the sale is read through outcome.sale.
    outcome.invoice = InvoiceData::forCheckout(sale, request.cashier.name, request.discount, sale.total, rate);
    outcome.sale = std::move(sale);

    // The preview is the starting answer and is replaced only when directPrint returns true. With
    // automatic printing off, a refused job or an exception, the cashier still gets the receipt on
    // screen.
    outcome.receipt = CheckoutOutcome::Receipt::OpenPreview;
    if (store && store->autoPrintReceipt) {
        try {
            const PrintDocument receipt = m_env.buildReceipt(*outcome.invoice);
            if (m_env.directPrint(receipt, QStringLiteral("Receipt ") + outcome.sale->id, store->cashierPrinterName))
                outcome.receipt = CheckoutOutcome::Receipt::Printed;
            else FileLogger::error(QStringLiteral("Auto-print failed: the receipt was not printed"), {}, kSource);
        } catch (const std::exception& e) {
            FileLogger::error(QStringLiteral("Auto-print failed: ") + exceptionText(e), {}, kSource);
        }
    }
    return outcome;
}
