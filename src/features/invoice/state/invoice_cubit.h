#pragma once

#include "core/error/failure.h"
#include "core/services/activity_log.h"
#include "core/state/change_burst.h"
#include "features/auth/data/user.h"
#include "features/invoice/domain/refund_calculation_service.h"
#include "features/invoice/state/invoice_state.h"
#include "features/sales/data/sales_repository.h"

#include <QFutureWatcher>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// The stored sales and refunds the invoices page lists, with the criteria
// that filter them: type, a start moment, an end day and a search text.
// Every load reads the newest sales again and filters them in memory.
//
// The read runs on a worker thread: it can take a noticeable moment on a
// till with many stored sales, and the till reloads this list after every
// sale. At most one read runs at a time; requests that arrive meanwhile are
// folded into one more read after it, so the list shown always comes from
// a read started after the last request.
//
// A sale's own change notice names it, so after a sale only that sale is read
// (a lookup by key) and put in its place in the list read before.
class InvoiceCubit final : public QObject {
    Q_OBJECT
public:
    static constexpr int kReadLimit = 10000;

    struct Dependencies {
        std::shared_ptr<SalesRepository> repository;
        // Who is signed in; nobody refunds while nobody is.
        std::function<std::optional<User>()> signedInUser;
        // The open business day for a display name, opening one when none is
        // open; the day manager's when not given.
        std::function<Result<QString>(const QString& userName)> ensureBusinessDay;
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
    // Stops following the activity log.
    void close();

    // Refunds the chosen quantities of lines of the stored sale `original`
    // (only its id is read; the rest is read again from the store). In the
    // signed-in user's business day: the refund sale with its "CN" number,
    // the original lines' refunded quantities and the stock come back in one
    // transaction. After the commit: the change notices, the activity entry
    // and a reload. Gives the stored refund, or why nothing was stored.
    Result<Sale> createPartialRefund(const QList<RefundItem>& items, const Sale& original);

    // The documents of `sales` that pass the criteria, in their order.
    static QList<Sale> _filterSales(const QList<Sale>& sales, const QString& searchQuery,
                                    const std::optional<QDateTime>& startDate,
                                    const std::optional<QDateTime>& endDate, InvoiceFilterType type);

public slots:
    // The activity log's broadcast: its entries, newest first.
    void onActivities(const QList<ActivityLog>& activities);

signals:
    void stateChanged(const InvoiceState& state);

private:
    void onChanges(const ChangeSet& changes);
    // Reads the named sales and puts them in place in the newest sales read
    // before; falls back to reading everything when that cannot be done.
    void takeIn(const QStringList& saleIds);
    void showRecent();
    void reload();
    void startRead();
    void readFinished();
    void emitState(InvoiceState state);

    std::shared_ptr<SalesRepository> m_repository;
    std::function<std::optional<User>()> m_signedInUser;
    std::function<Result<QString>(const QString&)> m_ensureBusinessDay;
    InvoiceState m_state = InvoiceState::initial();
    // The newest sales as read, before the criteria; set once a read succeeded.
    std::optional<QList<Sale>> m_recent;
    ChangeBurst m_burst;
    QMetaObject::Connection m_saleSubscription;
    QMetaObject::Connection m_activitySubscription;
    QFutureWatcher<Result<QList<Sale>>> m_read;
    bool m_reading = false;
    bool m_readAgain = false;
    bool m_closed = false;
};
