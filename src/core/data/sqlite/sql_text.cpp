/*
 * Puts a backslash before each %, _ and backslash in one pass, so `5%\` becomes `5\%\\`.
 */
#include "core/data/sqlite/sql_text.h"

namespace SqlText {

QString escapeLike(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

}  // namespace SqlText
