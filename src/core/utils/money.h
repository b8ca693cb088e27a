#pragma once

#include <QString>

// The one way an amount becomes text: the riyal sign U+20C1, a space, and
// the amount with two decimals ("." separator, no grouping, ASCII digits).
class Money {
public:
    static inline const QString kRiyalSign = QString(QChar(0x20C1));

    static QString format(double amount);
    // The amount alone ("12.50"), rounded the same way.
    static QString formatNumber(double amount);
};
