#pragma once

#include "core/error/refusal.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The one way an amount becomes text: the riyal sign U+20C1, a space, and
// the amount with two decimals ("." separator, no grouping, ASCII digits).
class Money {
public:
    static inline const QString kRiyalSign = QString(QChar(0x20C1));

    // Every amount the till takes in lies from 0 up to this; what lies
    // beyond is refused where it enters, so sums in cents never overflow.
    static constexpr double kMaxAmount = 1'000'000'000.00;
    static constexpr qint64 kMaxCents = 100'000'000'000;

    // A finite amount from 0 up to kMaxAmount.
    static bool isAmount(double amount);
    // The amount in whole cents, halves away from zero; nothing when it is
    // not finite or lies beyond kMaxAmount either way.
    static std::optional<qint64> toCents(double amount);
    static double fromCents(qint64 cents) { return static_cast<double>(cents) / 100; }
    // price × quantity to the cent; nothing when the price is no amount or
    // the product lies beyond kMaxAmount. Sums of these are exact.
    static std::optional<qint64> lineCents(double price, qint64 quantity);
    // The refusal of an amount outside the range.
    static Refusal outOfRange();

    static QString format(double amount);
    // The amount alone ("12.50"), rounded the same way.
    static QString formatNumber(double amount);
};
