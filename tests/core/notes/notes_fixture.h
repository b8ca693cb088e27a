/*
 * Builds sales and note drafts, saves sales through the real repository and waits for asynchronous
 * work. A draft names kSaleTime as its sale's date, which is also the default time of sale(), so
 * the two agree unless a test passes another time.
 */
#pragma once

#include "core/utils/clock.h"
#include "shared/sale_record/debit_credit_note.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "support/sale_builders.h"
#include "support/test_persistence.h"

#include <QFuture>
#include <QTest>

// Stored sales and note drafts for the note tests.
namespace notes_fixture {

inline const QDateTime kSaleTime(QDate(2026, 6, 10), QTime(9, 30));

using SaleBuilders::line;

inline Sale sale(const QString& id, QList<SaleItem> lines, const QDateTime& at = kSaleTime, bool refund = false) {
    return SaleBuilders::sale(id, std::move(lines), at, refund);
}

// A failed save ends this helper and marks the test as failed, but the calling test runs on.
inline void storeSale(const Sale& s) { ASSERT_TRUE(SalesRepositoryImpl(globalStoreAccess()).saveSale(s)); }

inline DebitCreditNote draft(const QString& type, const QString& saleId, QList<DebitCreditNoteItem> items,
                             const QDateTime& at = QDateTime(QDate(2026, 6, 12), QTime(14, 5, 7, 250))) {
    DebitCreditNote note;
    note.type = type;
    note.originalInvoiceId = saleId;
    note.originalInvoiceDate = kSaleTime;
    note.originalInvoiceTotal = 115;
    // The totals are summed from the items here, before the list is moved into the note below.
    for (const DebitCreditNoteItem& item : items) {
        note.netChange += item.lineTotal;
        note.vatChange += item.lineVat;
    }
    note.grandTotalChange = note.netChange + note.vatChange;
    note.createdAt = at;
    note.cashierName = QStringLiteral("Sara");
    note.cashierUsername = QStringLiteral("sara");
    note.items = std::move(items);
    return note;
}

// Waits for a holder's operation, delivering its queued hand-back.
inline bool finished(QFuture<void> future) {
    // qWaitFor keeps the event loop running while it polls, and gives false after ten seconds.
    return QTest::qWaitFor([&] { return future.isFinished(); }, 10000);
}

}  // namespace notes_fixture
