#pragma once

#include "core/data/persistence/store_access.h"
#include "core/error/failure.h"
#include "core/services/activity_log.h"
#include "core/state/change_burst.h"
#include "shared/account/user.h"
#include "features/invoice/domain/refund_calculation_service.h"
#include "features/invoice/state/invoice_state.h"
#include "shared/sale_record/sales_repository.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class ActivityLogger;

// The stored sales and refunds the invoices page lists, with the criteria
// that filter them: type, a start moment, an end day and a search text.
// The store applies the criteria, so any stored document can be listed
// however many there are; the list is read a page at a time, with the
// totals of everything the criteria keep.
//
// Reads run on a worker thread: the till reloads this list after every
// sale. At most one read runs at a time; requests that arrive meanwhile are
// folded into one more read after it, so the list shown always comes from
// a read started after the last request. Sale notices that arrive together
// are folded into one reload.
class InvoiceCubit final : public QObject {
    Q_OBJECT
public:
    // Enough cards to fill a tall window several times over.
    static constexpr int kPageSize = 100;

    struct Dependencies {
        std::shared_ptr<SalesRepository> repository;
        // Who is signed in; nobody refunds while nobody is.
        std::function<std::optional<User>()> signedInUser;
        // The open business day for a display name, opening one when none is
        // open; without it nothing is refunded and deletions are not recorded.
        std::function<Result<QString>(const QString& userName)> ensureBusinessDay;
        // The store refunds are written to.
        StoreAccess store;
        // The audit trail of refunds and deletions; none records nothing.
        ActivityLogger* activityLog = nullptr;
        int pageSize = kPageSize;
    };

    // Subscribes to the activity log: a new sale, refund or invoice deletion reloads.
    explicit InvoiceCubit(Dependencies dependencies, QObject* parent = nullptr);
    // A list without refunds: nobody is signed in for it.
    explicit InvoiceCubit(std::shared_ptr<SalesRepository> repository, QObject* parent = nullptr);
    // Waits for a read still running, which uses the repository.
    ~InvoiceCubit() override;

    const InvoiceState& state() const { return m_state; }

    void loadSales();
    // Sales were stored: the list takes them in once the turn has ended and
    // their notices have named them.
    void salesStored();
    void setDate(std::optional<QDateTime> startDate, std::optional<QDateTime> endDate);
    // Used as typed: not trimmed.
    void setSearchQuery(const QString& query);
    void setFilterType(InvoiceFilterType type);
    void resetFilters();
    // Reads the next page of the current criteria onto the list; nothing
    // while a page or a reload is being read, or when all are listed.
    void loadMore();
    // Stops following the activity log.
    void close();

    // Refunds the chosen quantities of lines of the stored sale `original`
    // (only its id is read; the rest is read again from the store). In the
    // signed-in user's business day: the refund sale with its "CN" number,
    // the original lines' refunded quantities and the stock come back in one
    // transaction. After the commit: the change notices, the activity entry
    // and a reload. Gives the stored refund, or why nothing was stored.
    Result<Sale> createPartialRefund(const QList<RefundItem>& items, const Sale& original);

    // Deletes one stored sale or refund; a manager's act only, checked here
    // whatever the page offers. A sale on the list is recorded in the
    // activity log. The list is read again.
    Result<void> deleteSale(const QString& saleId);
    // Deletes every sale and refund from the start of the first day to the
    // end of the last, whatever the search text and type; a manager's act
    // only, and only with both days. `searchQuery` is recorded with it.
    Result<void> deleteInvoices(const std::optional<QDateTime>& startDate, const std::optional<QDateTime>& endDate,
                                const QString& searchQuery);
    // Why a bulk deletion over these days cannot run, in the language shown:
    // a day is missing, or the first is later than the last. Nothing when it can.
    static std::optional<QString> rangeRefusal(const std::optional<QDateTime>& startDate,
                                               const std::optional<QDateTime>& endDate);

    // The store's search for these criteria: from the start moment to the
    // end of the end date's day.
    static SaleQuery queryOf(const QString& searchQuery, const std::optional<QDateTime>& startDate,
                             const std::optional<QDateTime>& endDate, InvoiceFilterType type);

public slots:
    // The activity log's broadcast: its entries, newest first.
    void onActivities(const QList<ActivityLog>& activities);

signals:
    void stateChanged(const InvoiceState& state);

private:
    struct FirstPage {
        Result<QList<Sale>> sales;
        Result<SaleTotals> totals;
    };

    void reload();
    // The signed-in manager, or why nobody may delete.
    Result<User> deletingManager() const;
    // Whether the entry was stored in the audit trail.
    bool record(const QString& description, const QString& day, ActivityType type, const QString& userName,
                const ActivityDetails& details);
    void startRead();
    void readFinished();
    void moreFinished();
    void emitState(InvoiceState state);

    std::shared_ptr<SalesRepository> m_repository;
    std::function<std::optional<User>()> m_signedInUser;
    std::function<Result<QString>(const QString&)> m_ensureBusinessDay;
    StoreAccess m_store;
    ActivityLogger* m_activityLog = nullptr;
    int m_pageSize;
    InvoiceState m_state = InvoiceState::initial();
    ChangeBurst m_burst;
    QMetaObject::Connection m_saleSubscription;
    QMetaObject::Connection m_activitySubscription;
    QFutureWatcher<FirstPage> m_read;
    QFutureWatcher<Result<QList<Sale>>> m_more;
    // Counts reloads: a further page read before the last one began belongs
    // to criteria or a list that are gone.
    quint64 m_generation = 0;
    quint64 m_moreGeneration = 0;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_closed = false;
};
