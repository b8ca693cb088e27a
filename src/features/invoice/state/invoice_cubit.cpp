#include "features/invoice/state/invoice_cubit.h"

#include "core/error/exceptions.h"
#include "core/error/storage_failure.h"
#include "core/locale/bilingual.h"
#include "core/logging/file_logger.h"
#include "core/services/activity_logger.h"
#include "core/state/release_off_thread.h"
#include "core/state/state_synchronizer.h"
#include "core/utils/money.h"
#include "features/invoice/domain/refund_transaction.h"
#include "features/sessions/state/session_manager.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

bool reloadsTheList(ActivityType type) {
    return type == ActivityType::sale || type == ActivityType::refund || type == ActivityType::invoiceDelete;
}

bool matchesText(const Sale& sale, const QString& text) {
    if (sale.id.contains(text)) return true;
    const QString lowered = text.toLower();
    for (const SaleItem& item : sale.saleItems) {
        if (item.productId.contains(text) || item.name.toLower().contains(lowered)) return true;
    }
    return false;
}

}  // namespace

InvoiceCubit::InvoiceCubit(std::shared_ptr<SalesRepository> repository, QObject* parent)
    : InvoiceCubit(Dependencies{std::move(repository), {}, {}}, parent) {}

InvoiceCubit::InvoiceCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      m_repository(std::move(dependencies.repository)),
      m_signedInUser(std::move(dependencies.signedInUser)),
      m_ensureBusinessDay(std::move(dependencies.ensureBusinessDay)),
      m_burst([this](const ChangeSet& changes) { onChanges(changes); }) {
    if (!m_signedInUser) m_signedInUser = [] { return std::optional<User>(); };
    if (!m_ensureBusinessDay)
        m_ensureBusinessDay = [](const QString& userName) { return SessionManager::instance().ensureSessionId(userName); };
    qRegisterMetaType<InvoiceState>();
    m_saleSubscription = StateSynchronizer::listen(this, [this](const DataChangeEvent& event) {
        if (event.entity == QLatin1String("sale") && !event.id.isEmpty()) m_burst.notice(event);
    });
    m_activitySubscription = ActivityLogger::listen(this, [this](const QList<ActivityLog>& activities) {
        onActivities(activities);
    });
    connect(&m_read, &QFutureWatcherBase::finished, this, &InvoiceCubit::readFinished);
}

InvoiceCubit::~InvoiceCubit() {
    m_read.disconnect(this);
    m_read.waitForFinished();
}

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

void InvoiceCubit::salesStored() {
    if (m_closed) return;
    // Shown as a reload at once; what is read is decided when the turn ends.
    emitState(InvoiceState::loadingState(m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType,
                                         m_state.sales));
    m_burst.activity();
}

void InvoiceCubit::onChanges(const ChangeSet& changes) {
    if (m_closed) return;
    // Without a list read before, or with a read under way that may predate
    // these sales, only a whole read tells.
    if (changes.everything || !m_recent || m_reading) {
        reload();
        return;
    }
    takeIn(changes.saleIds);
}

void InvoiceCubit::takeIn(const QStringList& saleIds) {
    const Result<QList<Sale>> read = m_repository->getSalesByIds(saleIds);
    if (!read) {
        reload();
        return;
    }
    // The state on show may share the list: letting go of it first lets the
    // new sales go in place instead of copying every sale held. A new state
    // follows at once.
    m_state.sales = {};
    QList<Sale>& recent = *m_recent;
    recent.removeIf([&](const Sale& held) { return saleIds.contains(held.id); });
    for (const Sale& sale : *read) {
        // Newest first, as the store orders them.
        const auto at = std::find_if(recent.begin(), recent.end(),
                                     [&](const Sale& held) { return held.date < sale.date; });
        recent.insert(at, sale);
    }
    if (recent.size() > kReadLimit) recent.resize(kReadLimit);
    showRecent();
}

void InvoiceCubit::showRecent() {
    emitState(InvoiceState::loaded(
        _filterSales(*m_recent, m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType),
        m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType));
}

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

void InvoiceCubit::close() {
    if (m_closed) return;
    QObject::disconnect(m_activitySubscription);
    QObject::disconnect(m_saleSubscription);
    m_closed = true;
}

void InvoiceCubit::reload() {
    if (m_closed) return;
    // The list of the state before stays shown while reading; an error
    // state had none to keep.
    emitState(InvoiceState::loadingState(m_state.searchQuery, m_state.startDate, m_state.endDate, m_state.filterType,
                                         m_state.sales));
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    startRead();
}

void InvoiceCubit::startRead() {
    m_reading = true;
    m_readAgain = false;
    m_read.setFuture(QtConcurrent::run([repository = m_repository] { return repository->getRecentSales(kReadLimit); }));
}

void InvoiceCubit::readFinished() {
    // A request came in while reading: what was read may predate its change.
    if (m_readAgain && !m_closed) {
        startRead();
        return;
    }
    m_reading = false;
    if (m_closed) return;
    Result<QList<Sale>> read = m_read.result();
    // Criteria are taken now: one changed during the read is already applied.
    if (!read) {
        FileLogger::error(QStringLiteral("Invoice list could not be read"), read.error().message,
                          QStringLiteral("InvoiceCubit"));
        m_recent.reset();
        emitState(InvoiceState::failed(read.error().message, m_state.searchQuery, m_state.startDate, m_state.endDate,
                                       m_state.filterType));
        return;
    }
    std::optional<QList<Sale>> previous = std::exchange(m_recent, std::move(*read));
    showRecent();
    if (previous) releaseOffThread(std::move(*previous));
}

QList<Sale> InvoiceCubit::_filterSales(const QList<Sale>& sales, const QString& searchQuery,
                                       const std::optional<QDateTime>& startDate,
                                       const std::optional<QDateTime>& endDate, InvoiceFilterType type) {
    // The end date stands for its whole day: everything before the next
    // midnight, so a sale in the last second of the day is still listed.
    std::optional<QDateTime> endBefore;
    if (endDate && endDate->isValid()) endBefore = QDateTime(endDate->date().addDays(1), QTime(0, 0));

    // Without criteria the list is shown as read: no copy of ten thousand
    // sales after each one stored.
    if (type == InvoiceFilterType::all && !(startDate && startDate->isValid()) && !endBefore && searchQuery.isEmpty())
        return sales;
    QList<Sale> kept;
    for (const Sale& sale : sales) {
        if (type == InvoiceFilterType::sales && sale.isRefund()) continue;
        if (type == InvoiceFilterType::refunded && !sale.isRefund()) continue;
        if (startDate && startDate->isValid() && sale.date < *startDate) continue;
        if (endBefore && sale.date >= *endBefore) continue;
        if (!searchQuery.isEmpty() && !matchesText(sale, searchQuery)) continue;
        kept.append(sale);
    }
    return kept;
}

namespace {
const QString kRefundSource = QStringLiteral("Refund");
}  // namespace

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
        return fail(Failure(pick(QStringLiteral("تعذر فتح يوم العمل: "), QStringLiteral("No business day could be opened: ")) +
                            day.error().message));
    }

    Sale refund;
    try {
        refund = commitRefund(original.id, items, {user->name, user->username, *day});
    } catch (const RefundError& e) {
        FileLogger::error(QStringLiteral("Refund refused"), e.english(), kRefundSource);
        return fail(Failure(pick(e.arabic(), e.english())));
    } catch (const std::exception& e) {
        FileLogger::error(QStringLiteral("Refund failed"), exceptionText(e), kRefundSource);
        return fail(CacheFailure(pick(QStringLiteral("فشل حفظ الاسترجاع: "), QStringLiteral("Failed to save refund: ")) +
                                 StorageFailure::describe(e, LocalizedBuildContext::isAr())));
    }

    // Stored: from here on nothing undoes the refund.
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), refund.id);
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("update"), original.id);

    QStringList names;
    for (const SaleItem& line : refund.saleItems) names << line.name;
    const ActivityDetails details{
        {QStringLiteral("total"), refund.total},
        {QStringLiteral("itemCount"), refund.items},
        {QStringLiteral("originalInvoiceId"), original.id},
        {QStringLiteral("refundedItems"), names},
    };
    if (!ActivityLogger::instance().logActivity(QStringLiteral("استرجاع: ") + Money::format(refund.total), *day,
                                                ActivityType::refund, user->name, details))
        FileLogger::error(QStringLiteral("Refund stored but its activity entry was not"), refund.id, kRefundSource);

    loadSales();
    return refund;
}
