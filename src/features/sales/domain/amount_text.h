#pragma once

#include <QString>

#include <optional>

// Typed amounts of the sales screens (prices, discounts, cash received).
namespace AmountText {

// The trimmed text as a finite number, or nothing: "", ".", "1.2.3" and
// anything that is not a plain decimal number read as nothing.
std::optional<double> read(const QString& text);
// The same, with 0 for a text that is not a number.
double readOrZero(const QString& text);

// Price and discount fields: digits, at most one point, at most two digits
// after it ("^\d*\.?\d{0,2}$" over ASCII digits only).
bool isTwoDecimalInput(const QString& text);
// Payment dialog fields: only the digits 0 to 9 and the point.
bool isDigitsAndPointInput(const QString& text);

}  // namespace AmountText
