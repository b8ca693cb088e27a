#pragma once

#include <QList>
#include <QRgb>
#include <QString>

// The payment methods, in one table that every screen showing one reads.
// A sale stores a method's key in `sales.payment_method`; the till takes
// cash, mada and card. The analytics pages also chart "online", which the
// till never stores, so it has no tile and is not a known method of a sale.
namespace PaymentMethod {

inline const QString cash = QStringLiteral("cash");
inline const QString mada = QStringLiteral("mada");
inline const QString card = QStringLiteral("card");
inline const QString online = QStringLiteral("online");

// A text in both languages.
struct Text {
    QString ar;
    QString en;
    const QString& pick(bool arabic) const { return arabic ? ar : en; }
    bool operator==(const Text&) const = default;
};

// The drawing of a method; the widget kit turns it into its icon.
enum class Icon { cash, creditCard, card, none };

// The screens word the same method differently, and each keeps its words:
// the payment dialog and a day's financial breakdown show `tileLabel`
// ("نقدي", "MADA"), the analytics filter `filterLabel` ("نقداً", "مدى") and the
// analytics ring's legend `legendLabel` ("نقداً (Cash)").
struct Info {
    QString key;       // as stored with a sale
    bool takenAtTill;  // offered by the payment dialog; a sale may carry it
    int tillOrder;     // place among the payment dialog's and the day's tiles; -1: none
    int reportOrder;   // place in the analytics filter and ring
    Text tileLabel;
    Text filterLabel;
    Text legendLabel;
    QString shortLabel;  // upper case, for one-line texts and reports
    QString arabicKey;   // the analytics ring also reads figures filed under this name
    Icon icon;
    QRgb tileColour;          // a day's financial breakdown tile (palette role)
    QRgb chartColour;         // the analytics ring's slice, dot and percentage (palette role)
    double placeholderShare;  // the ring's slice while nothing at all was sold
};

// Every method, in till order with the analytics-only ones last.
const QList<Info>& all();
// The methods the till takes, in tile order: cash, mada, card.
QList<Info> tillMethods();
// The methods of the analytics filter and ring, in their order: cash, card, mada, online.
QList<Info> reportMethods();
// The method of `key` (exact, lower case), or null.
const Info* find(const QString& key);
// Whether a sale may be stored with `key`: one of the methods the till takes.
bool isKnown(const QString& key);
// The short label of `key`; a key outside the table in upper case.
QString shortLabel(const QString& key);

}  // namespace PaymentMethod
