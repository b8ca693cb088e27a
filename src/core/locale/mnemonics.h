#pragma once

#include <QString>

// Qt marks the shortcut letter of a label with "&" and underlines it. Inside
// an Arabic word the underline breaks the letters' joining ("ا&طبع" draws as
// loose letters), so Arabic labels handed to Qt carry no such mark.
namespace Mnemonics {

// `text` without its marks; "&&", a literal ampersand, stays one "&".
inline QString stripped(const QString& text) {
    if (!text.contains(QLatin1Char('&'))) return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) {
            out += text.at(i);
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            out += QLatin1Char('&');
            ++i;
        }
    }
    return out;
}

}  // namespace Mnemonics
