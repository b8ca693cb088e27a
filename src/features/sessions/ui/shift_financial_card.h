#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/sessions/state/payment_breakdown_cubit.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QHBoxLayout;
class QProgressBar;

// How one business day was paid: a tile each for cash, mada and card with
// the amount and the number of sales, and a fourth with the day's discounts
// when there were any. A day without sales shows no card at all.
class ShiftFinancialCard final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        // The day's breakdown; runs off the UI thread.
        PaymentBreakdownCubit::Loader paymentBreakdown;
    };

    struct Tile {
        QString key;  // "cash", "mada", "card" or "discount"
        QString label;
        KitIcon icon;
        QColor color;
        double amount = 0;  // a method's sales less its refunds
        int count = 0;
        bool isDiscount = false;

        // A method that only paid refunds back moved money too.
        bool active() const { return amount != 0 || count > 0; }
        // Money::format of the amount, "- " before it on the discount tile.
        QString amountText() const;
        // "7 txn"; empty when there is no sale to count.
        QString countText() const;
    };

    ShiftFinancialCard(QString sessionId, Dependencies dependencies, QWidget* parent = nullptr);

    // Shows another day; the same day again reads nothing.
    void setSessionId(const QString& sessionId);
    QString sessionId() const { return m_sessionId; }

    // The tiles a breakdown gives, in order.
    static QList<Tile> tilesFor(const PaymentBreakdown& breakdown);

    const PaymentBreakdownCubit& cubit() const { return *m_cubit; }
    // The tiles on show (empty while loading or without sales).
    QList<QWidget*> tileWidgets() const { return m_tiles; }
    bool isLoading() const;

private:
    void render(const PaymentBreakdownState& state);

    QString m_sessionId;
    PaymentBreakdownCubit* m_cubit;
    QWidget* m_spinner;
    QWidget* m_panel;
    QHBoxLayout* m_row;
    QList<QWidget*> m_tiles;
};
