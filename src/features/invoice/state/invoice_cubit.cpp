/*
 * Keeps the invoice list's state and carries out deletions and refunds. Filter changes and
 * loadSales go to reload, which shows a loading state and reads the first page and the totals on a
 * worker pool; readFinished publishes the result and loadMore appends further pages. One
 * first-page read runs at a time, and requests made meanwhile cause one more read with the newest
 * filters. Stored changes arrive as notices and activities and pass through m_burst, which ends in
 * the same reload. After close, no read result or notice changes the state.
 */
#include "features/invoice/state/invoice_cubit.h"

#include "core/error/exceptions.h"
#include "core/error/storage_failure.h"
#include "core/locale/bilingual.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/state/release_off_thread.h"
#include "core/state/worker_pools.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/money.h"
#include "features/invoice/domain/refund_transaction.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

bool reloadsTheList(ActivityType type) {
    return type == ActivityType::sale || type == ActivityType::refund || type == ActivityType::invoiceDelete;
}

}  // namespace

InvoiceCubit::InvoiceCubit(std::shared_ptr<SalesRepository> repository, QObject* parent)
    : InvoiceCubit(Dependencies{.repository = std::move(repository)}, parent) {}

// Fills gaps in the dependencies first, then subscribes. A page size below 1 becomes 1, as pages
// of 0 rows would never get any further.
InvoiceCubit::InvoiceCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_repository(std::move(dependencies.repository)),
      m_signedInUser(std::move(dependencies.signedInUser)),
      m_ensureBusinessDay(std::move(dependencies.ensureBusinessDay)),
      m_store(std::move(dependencies.store)),
      m_activityLog(dependencies.activityLog),
      m_pageSize(std::max(1, dependencies.pageSize)),
      m_burst([this](const ChangeSet&) { reload(); }) {
    // Without a user source nobody counts as signed in, so deletions and refunds are refused.
    if (!m_signedInUser) m_signedInUser = [] { return std::optional<User>(); };
    if (!m_ensureBusinessDay)
        m_ensureBusinessDay = [](const QString&) -> Result<QString> {
            return fail(Failure(QStringLiteral("No business day can be opened here")));
        };
    qRegisterMetaType<InvoiceState>();
    m_saleSubscription = StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        if (event.entity == QLatin1String("sale") && !event.id.isEmpty()) m_burst.notice(event);
    });
    m_activitySubscription =
        ActivityLogger::listen(this, [this](const QList<ActivityLog>& activities) { onActivities(activities); });
    // The watchers report on this object's thread, so the members need no lock.
    connect(&m_read, &QFutureWatcherBase::finished, this, &InvoiceCubit::readFinished);
    connect(&m_more, &QFutureWatcherBase::finished, this, &InvoiceCubit::moreFinished);
}

// The watchers are cut off first, so no finished signal calls a slot while the object is going
// away; then both reads are waited for.
InvoiceCubit::~InvoiceCubit() {
    m_read.disconnect(this);
    m_more.disconnect(this);
    m_read.waitForFinished();
    m_more.waitForFinished();
}

// The new state comes by value and already holds its own reference to its sales, so m_state's list
// can be moved out even when both are the same. m_state is complete before the signal, since a
// slot may call back into this object.
void InvoiceCubit::emitState(InvoiceState state) {
    QList<Sale> previous = std::move(m_state.sales);
    m_state = std::move(state);
    releaseOffThread(std::move(previous));
    emit stateChanged(m_state);
}

void InvoiceCubit::onActivities(const QList<ActivityLog>& activities) {
    if (!activities.isEmpty() && reloadsTheList(activities.first().type)) salesStored();
}

void InvoiceCubit::loadSales() { reload(); }

// Asks for a reload after stored sales changed. The read itself starts later, when m_burst calls
// reload, and the generation moves on there, not here.
void InvoiceCubit::salesStored() {
    if (m_closed) return;
    // Shown as a reload at once; what is read is decided when the turn ends.
    emitState(InvoiceState::loadingState(m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType,
                                         m_state.sales, m_state.totals));
    m_burst.activity();
}

// The filter setters write into m_state without a signal of their own; reload sends the new values
// with the loading state.
void InvoiceCubit::setDate(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate) {
    if (m_closed) return;
    m_state.startDate = std::move(startDate);
    m_state.endDate = std::move(endDate);
    reload();
}

void InvoiceCubit::setSearchQuery(const QString& query) {
    if (m_closed) return;
    m_state.searchQuery = query;
    reload();
}

void InvoiceCubit::setFilterType(InvoiceFilterType type) {
    if (m_closed) return;
    m_state.filterType = type;
    reload();
}

void InvoiceCubit::resetFilters() {
    if (m_closed) return;
    m_state.searchQuery.clear();
    m_state.startDate.reset();
    m_state.endDate.reset();
    m_state.filterType = InvoiceFilterType::all;
    reload();
}

// Stops later updates but does not wait for running reads: the checks on m_closed drop their
// results, and the destructor does the waiting. A second call does nothing.
void InvoiceCubit::close() {
    if (m_closed) return;
    QObject::disconnect(m_activitySubscription);
    QObject::disconnect(m_saleSubscription);
    m_closed = true;
}

void InvoiceCubit::reload() {
    if (m_closed) return;
    // Marks a page from loadMore that is still being read as out of date; moreFinished compares
    // the numbers.
    ++m_generation;
    // The list of the state before stays shown while reading; an error
    // state had none to keep.
    emitState(InvoiceState::loadingState(m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType,
                                         m_state.sales, m_state.totals));
    // Three filter changes during one read thus lead to a single further read, with the filters as
    // they stand then.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    startRead();
}

void InvoiceCubit::startRead() {
    m_reading = true;
    m_readAgain = false;
    const SaleQuery query = queryOf(m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType);
    // The task gets copies and does not touch this object, so the members can change while it
    // runs.
    m_read.setFuture(QtConcurrent::run(&readPool(), [repository = m_repository, query, limit = m_pageSize] {
        FirstPage page{repository->findSales(query, 0, limit), SaleTotals{}};
        // The totals use the same query without a page limit. A failed page skips the count, as
        // readFinished reports that failure first.
        if (page.sales) page.totals = repository->countSales(query);
        return page;
    }));
}

void InvoiceCubit::readFinished() {
    // A request came in while reading: what was read may predate its change.
    if (m_readAgain && !m_closed) {
        // m_reading stays true across the restart, so loadMore stays blocked and reload does not
        // start a second read.
        startRead();
        return;
    }
    m_reading = false;
    if (m_closed) return;
    FirstPage read = m_read.result();
    // Points into read, which lives until the function returns. A failed page is reported before
    // failed totals.
    const Failure* failure = !read.sales ? &read.sales.error() : !read.totals ? &read.totals.error() : nullptr;
    if (failure) {
        FileLogger::error(QStringLiteral("Invoice list could not be read"), failure->message,
                          QStringLiteral("InvoiceCubit"));
        emitState(InvoiceState::failed(failure->message, m_state.searchQuery, m_state.startDate, m_state.endDate,
                                       m_state.filterType));
        return;
    }
    emitState(InvoiceState::loaded(std::move(*read.sales), m_state.searchQuery, m_state.startDate, m_state.endDate,
                                   m_state.filterType, *read.totals));
}

void InvoiceCubit::loadMore() {
    // Further pages build on a settled list: nothing is read while the first page is loading,
    // another page is on its way or the list is complete.
    if (m_closed || m_state.loading || m_reading || m_more.isRunning() || !m_state.hasMore()) return;
    m_moreGeneration = m_generation;
    const SaleQuery query = queryOf(m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType);
    // The offset is the number of sales already listed: with 50 shown, the next page starts after
    // the first 50.
    m_more.setFuture(
        QtConcurrent::run(&readPool(), [repository = m_repository, query, offset = int(m_state.sales.size()),
                                        limit = m_pageSize] { return repository->findSales(query, offset, limit); }));
}

void InvoiceCubit::moreFinished() {
    // A reload since loadMore, say generation 5 against the 4 noted, means this page belongs to an
    // older list; appending it could repeat sales or mix two filters.
    if (m_closed || m_moreGeneration != m_generation) return;
    Result<QList<Sale>> page = m_more.result();
    if (!page) {
        // The pages shown stay; scrolling to the end asks again.
        FileLogger::error(QStringLiteral("Invoice list page could not be read"), page.error().message,
                          QStringLiteral("InvoiceCubit"));
        return;
    }
    InvoiceState next = m_state;
    next.sales.append(std::move(*page));
    emitState(std::move(next));
}

// Gives the signed-in manager or the refusal to show. Both delete methods ask here before they
// touch the repository, and use the name for the activity entry.
Result<User> InvoiceCubit::deletingManager() const {
    using Bilingual::pick;
    const std::optional<User> user = m_signedInUser();
    if (!user || !user->isManager())
        return fail(Failure(pick(QStringLiteral("حذف الفواتير متاح للمدير فقط"),
                                 QStringLiteral("Only a manager can delete invoices"))));
    return *user;
}

Result<void> InvoiceCubit::deleteSale(const QString& saleId) {
    const Result<User> manager = deletingManager();
    if (!manager) return fail(manager.error());
    const auto listed =
        std::find_if(m_state.sales.cbegin(), m_state.sales.cend(), [&](const Sale& sale) { return sale.id == saleId; });
    // Copied before the delete: the activity entry needs the sale's total and items afterwards,
    // and a notice may replace m_state.sales, which would leave the iterator dangling.
    const std::optional<Sale> sale = listed == m_state.sales.cend() ? std::nullopt : std::optional<Sale>(*listed);
    if (const Result<void> deleted = m_repository->deleteSale(saleId); !deleted) return deleted;

    if (sale) {
        // The sale is gone by now, so a failure to get a business day only leaves out the activity
        // entry.
        if (const Result<QString> day = m_ensureBusinessDay(manager->name); day) {
            const ActivityDetails details{{QStringLiteral("saleId"), sale->id}, {QStringLiteral("items"), sale->items}};
            record(QStringLiteral("حذف فاتورة: ") + Money::format(sale->total), *day, ActivityType::invoiceDelete,
                   manager->name, details);
        }
    }
    // One read for this change, its notices and its activity entry.
    salesStored();
    return {};
}

Result<void> InvoiceCubit::deleteInvoices(const std::optional<QDateTime>& startDate,
                                          const std::optional<QDateTime>& endDate, const QString& searchQuery) {
    const Result<User> manager = deletingManager();
    if (!manager) return fail(manager.error());
    if (const std::optional<QString> refused = rangeRefusal(startDate, endDate)) return fail(Failure(*refused));
    if (const Result<void> deleted = m_repository->deleteSalesInRange(*startDate, *endDate); !deleted) return deleted;

    if (const Result<QString> day = m_ensureBusinessDay(manager->name); day) {
        const ActivityDetails details{{QStringLiteral("startDate"), startDate->toString(Qt::ISODateWithMs)},
                                      {QStringLiteral("endDate"), endDate->toString(Qt::ISODateWithMs)},
                                      {QStringLiteral("searchQuery"), searchQuery}};
        record(QStringLiteral("حذف فواتير جماعي"), *day, ActivityType::invoiceDelete, manager->name, details);
    }
    // One read for this change, its notices and its activity entry.
    salesStored();
    return {};
}

// Gives the reason a range is refused, or nullopt when it may be used; after that both dates can
// be dereferenced. Only the days are compared, so the same day twice is a valid range.
std::optional<QString> InvoiceCubit::rangeRefusal(const std::optional<QDateTime>& startDate,
                                                  const std::optional<QDateTime>& endDate) {
    // Without both days the range would be open-ended.
    if (!startDate || !endDate || !startDate->isValid() || !endDate->isValid())
        return Bilingual::pick(QStringLiteral("يجب تحديد نطاق التاريخ لحذف الفواتير"),
                               QStringLiteral("A date range must be specified to delete invoices"));
    // Backwards it holds no day, and "deleted" would be a lie.
    if (startDate->date() > endDate->date())
        return Bilingual::pick(QStringLiteral("«من تاريخ» بعد «إلى تاريخ»: لم يُحذف شيء"),
                               QStringLiteral("From Date is later than To Date: nothing was deleted"));
    return std::nullopt;
}

bool InvoiceCubit::record(const QString& description, const QString& day, ActivityType type, const QString& userName,
                          const ActivityDetails& details) {
    return m_activityLog && m_activityLog->logActivity(description, day, type, userName, details);
}

// Turns the filters into a repository query; a date that is unset or invalid leaves its side open.
// An end date of 5 March 14:30 gives a limit of 6 March 00:00.
SaleQuery InvoiceCubit::queryOf(const QString& searchQuery, const std::optional<QDateTime>& startDate,
                                const std::optional<QDateTime>& endDate, InvoiceFilterType type) {
    SaleQuery query;
    query.kind = type == InvoiceFilterType::sales      ? SaleQuery::Kind::sales
                 : type == InvoiceFilterType::refunded ? SaleQuery::Kind::refunds
                                                       : SaleQuery::Kind::all;
    if (startDate && startDate->isValid()) query.from = *startDate;
    // The end date stands for its whole day: everything before the next
    // midnight, so a sale in the last second of the day is still listed.
    if (endDate && endDate->isValid()) query.before = QDateTime(endDate->date().addDays(1), QTime(0, 0));
    query.text = searchQuery;
    return query;
}

namespace {
const QString kRefundSource = QStringLiteral("Refund");
}  // namespace

// The checks that can refuse come first, then the commit, then notices, activity entry and reload.
// Of the original only the id is used, since commitRefund reads the sale again.
Result<Sale> InvoiceCubit::createPartialRefund(const QList<RefundItem>& items, const Sale& original) {
    using Bilingual::pick;
    if (items.isEmpty())
        return fail(Failure(pick(QStringLiteral("لم يتم اختيار أي منتج للاسترجاع"),
                                 QStringLiteral("No items were chosen for the refund"))));
    const std::optional<User> user = m_signedInUser();
    if (!user)
        return fail(Failure(pick(QStringLiteral("سجّل الدخول لإجراء الاسترجاع"), QStringLiteral("Sign in to refund"))));

    // Every refund belongs to a business day; without one nothing is stored.
    const Result<QString> day = m_ensureBusinessDay(user->name);
    if (!day) {
        FileLogger::error(QStringLiteral("Refund refused: no business day"), day.error().message, kRefundSource);
        return fail(
            Failure(pick(QStringLiteral("تعذر فتح يوم العمل: "), QStringLiteral("No business day could be opened: ")) +
                    day.error().message));
    }

    Sale refund;
    // RefundError is itself a std::exception, so its handler must stand before the general one,
    // which would report a refusal as a failed save.
    try {
        refund = commitRefund(m_store.get(), original.id, items, {user->name, user->username, *day});
    } catch (const RefundError& e) {
        FileLogger::error(QStringLiteral("Refund refused"), e.english(), kRefundSource);
        return fail(Failure(pick(e.arabic(), e.english())));
    } catch (const RefusedValue& e) {
        FileLogger::error(QStringLiteral("Refund refused"), e.reason().en, kRefundSource);
        return fail(Failure(pick(e.reason().ar, e.reason().en)));
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Refund failed"), exceptionText(e), kRefundSource);
        return fail(
            CacheFailure(pick(QStringLiteral("فشل حفظ الاسترجاع: "), QStringLiteral("Failed to save refund: ")) +
                         StorageFailure::describe(e, LocalizedBuildContext::isAr())));
    }

    // Stored: from here on nothing undoes the refund.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), refund.id);
    // The original changed too: the refunded quantities of its lines were raised.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("update"), original.id);

    QStringList names;
    for (const SaleItem& line : refund.saleItems) names << line.name;
    const ActivityDetails details{
        {QStringLiteral("total"), refund.total},
        {QStringLiteral("itemCount"), refund.items},
        {QStringLiteral("originalInvoiceId"), original.id},
        {QStringLiteral("refundedItems"), names},
    };
    // A missing entry is only logged, as the refund is already stored and the caller still gets
    // it.
    if (!record(QStringLiteral("استرجاع: ") + Money::format(refund.total), *day, ActivityType::refund, user->name,
                details))
        FileLogger::error(QStringLiteral("Refund stored but its activity entry was not"), refund.id, kRefundSource);

    // One read for this change, its notices and its activity entry.
    salesStored();
    return refund;
}
