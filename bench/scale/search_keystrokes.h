#pragma once

// What the product search's benchmarks type and how they report it, shared
// so the search alone and the search through the sales page answer for the
// same keystrokes in the same figures.
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace SearchKeystrokes {

// What the first keys of a search may be: every Latin and Arabic letter and
// digit, then those letters followed by a common and a rare one.
inline QStringList firstKeys(int letters) {
    const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ابتثجحخدذرزسشصضطظعغفقكلمنهوي");
    QStringList texts;
    for (const QChar c : alphabet) {
        if (letters == 1) texts << QString(c);
        else texts << QString(c) + QLatin1Char('a') << QString(c) + QLatin1Char('q') << QString(c) + QChar(u'ل');
    }
    return texts;
}

// The texts of the keystrokes of one length: 1, 2, or 3 for three and more,
// where words are typed letter by letter as a cashier types them: a common
// word, a rarer name, an Arabic name and part of a barcode.
inline QStringList typedTexts(int letters) {
    if (letters < 3) return firstKeys(letters);
    const QStringList words = {QStringLiteral("milk"), QStringLiteral("sunvale cola"), QStringLiteral("حليب"),
                               QStringLiteral("6280")};
    QStringList texts;
    for (const QString& word : words)
        for (qsizetype length = 3; length <= word.size(); ++length) texts << word.left(length);
    return texts;
}

// One run for each length of typedTexts(), three rounds of its texts each.
inline void eachLength(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgName("letters")->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
}

// Each keystroke's time in milliseconds with its text.
using Timed = std::vector<std::pair<double, QString>>;

// The median, the slowest, how many went over a frame, and the texts of the
// three slowest.
inline void report(benchmark::State& state, Timed keystrokes) {
    if (keystrokes.empty()) {
        state.SkipWithError("no keystroke was timed");
        return;
    }
    std::sort(keystrokes.begin(), keystrokes.end());
    state.counters["median_ms"] = keystrokes[keystrokes.size() / 2].first;
    state.counters["max_ms"] = keystrokes.back().first;
    state.counters["over_16ms"] = static_cast<double>(std::count_if(
        keystrokes.cbegin(), keystrokes.cend(), [](const auto& keystroke) { return keystroke.first > 16; }));
    QStringList slowest;
    for (auto it = keystrokes.crbegin(); it != keystrokes.crend() && slowest.size() < 3; ++it)
        if (!slowest.contains(it->second)) slowest << it->second;
    state.SetLabel(QStringLiteral("%1 keystrokes, slowest \"%2\"")
                       .arg(keystrokes.size())
                       .arg(slowest.join(QStringLiteral("\", \"")))
                       .toStdString());
}

}  // namespace SearchKeystrokes
