#pragma once

#include <QString>

// A text of the sales screens in both languages. The English one is shown
// when the English labels are active, the Arabic one otherwise.
struct LocalizedText {
    QString en;
    QString ar;

    const QString& pick(bool english) const { return english ? en : ar; }
    bool isEmpty() const { return en.isEmpty() && ar.isEmpty(); }
    bool operator==(const LocalizedText&) const = default;
};

// Which toast a message of the sales screen goes out as.
enum class SalesToastKind { Success, Error, Info, Warning };

struct SalesToast {
    SalesToastKind kind = SalesToastKind::Info;
    LocalizedText text;
    bool operator==(const SalesToast&) const = default;
};
