#pragma once

#include <QString>

#include <stdexcept>

// Why a value was turned away before it was stored, in both languages: what
// the person at the till reads, not what the code saw.
struct Refusal {
    QString en;
    QString ar;

    QString pick(bool arabic) const { return arabic ? ar : en; }
    bool operator==(const Refusal&) const = default;
};

// A write that carried a value the store does not take. Thrown by the last
// check before a row is written; nothing of the write is kept.
class RefusedValue : public std::runtime_error {
public:
    explicit RefusedValue(Refusal reason) : std::runtime_error(reason.en.toStdString()), m_reason(std::move(reason)) {}
    const Refusal& reason() const { return m_reason; }

private:
    Refusal m_reason;
};
