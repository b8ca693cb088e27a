#pragma once

#include <QString>

namespace SqlText {

// Typed text for a LIKE pattern bound with ESCAPE '\': its own %, _ and
// backslash match only themselves.
QString escapeLike(const QString& text);

}  // namespace SqlText
