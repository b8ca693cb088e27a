#pragma once

#include "features/invoice/domain/refund_calculation_service.h"
#include "shared/sale_record/sale.h"

#include <QList>
#include <QString>

#include <stdexcept>

class SqliteManager;

// Why a refund could not be stored, in both languages.
class RefundError : public std::runtime_error {
public:
    RefundError(const QString& english, const QString& arabic)
        : std::runtime_error(english.toStdString()), m_english(english), m_arabic(arabic) {}
    const QString& english() const { return m_english; }
    const QString& arabic() const { return m_arabic; }

private:
    QString m_english;
    QString m_arabic;
};

// Who gives the refund and in which business day.
struct RefundStamp {
    QString cashierName;
    QString cashierUsername;
    QString sessionId;
};

// Stores a refund of `items` of the stored sale `originalId` in one write
// transaction: draws its "CN" number, inserts the refund sale with its lines,
// raises the refunded quantity of each original line and puts the units back
// in stock. Either all of it is stored or none of it.
//
// The original is read again inside the transaction: its lines' prices and
// names, what is still left to refund and what was paid count as stored
// now, not as a screen read them earlier, so two refunds of one sale can
// never give back more than was sold. Nothing else of the original changes.
// The refund is paid back by the sale's own payment method.
// A product no longer in the catalogue gets no stock back; the rest stands.
//
// Returns the stored refund; throws RefundError or DatabaseException. Sends
// no notice: the caller does that after this returns.
Sale commitRefund(SqliteManager& store, const QString& originalId, const QList<RefundItem>& items,
                  const RefundStamp& stamp);
