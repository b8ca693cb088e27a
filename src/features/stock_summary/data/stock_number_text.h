#pragma once

#include <QString>

// A figure with a fixed number of decimals, rounded half away from zero at
// its exact binary value, without digit grouping ("1234.6", "-3", "0").
QString fixedDecimals(double value, int decimals);
