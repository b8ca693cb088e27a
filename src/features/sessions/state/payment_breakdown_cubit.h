#pragma once

#include <QFutureWatcher>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <variant>

// How one business day's sales were paid: per method {"total", "count",
// "discounts"}. An empty map when the day has no sales or they cannot be read.
using PaymentBreakdown = QMap<QString, QVariantMap>;

struct PaymentBreakdownInitial {};
struct PaymentBreakdownLoading {
    QString sessionId;
};
struct PaymentBreakdownLoaded {
    QString sessionId;
    PaymentBreakdown breakdown;
};
using PaymentBreakdownState = std::variant<PaymentBreakdownInitial, PaymentBreakdownLoading, PaymentBreakdownLoaded>;

// The payment breakdown of the day a card shows, read off the UI thread: a
// day's sales grow with the store. Asking for the day already loaded or
// loading reads nothing; asking for another day drops what the earlier read
// brings back.
class PaymentBreakdownCubit final : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<PaymentBreakdown(const QString& sessionId)>;

    explicit PaymentBreakdownCubit(Loader loader, QObject* parent = nullptr);
    ~PaymentBreakdownCubit() override;

    const PaymentBreakdownState& state() const { return m_state; }
    void load(const QString& sessionId);

signals:
    void stateChanged(const PaymentBreakdownState& state);

private:
    void startRead(const QString& sessionId);
    void readFinished();
    void setState(PaymentBreakdownState state);

    Loader m_loader;
    PaymentBreakdownState m_state = PaymentBreakdownInitial{};
    QString m_sessionId;
    QString m_reading;  // the day the running read is for
    QFutureWatcher<PaymentBreakdown> m_read;
};
