#pragma once

#include <QString>

#include <expected>
#include <utility>

// The failure side of every repository result. `message` is written for the
// person at the counter, never a raw SQL error alone.
struct Failure {
    enum class Kind { General, Cache, Network };

    Failure() = default;
    explicit Failure(QString msg, Kind k = Kind::General) : message(std::move(msg)), kind(k) {}

    QString message;
    Kind kind = Kind::General;

    bool isCache() const { return kind == Kind::Cache; }
    bool isNetwork() const { return kind == Kind::Network; }
    bool operator==(const Failure&) const = default;
};

struct CacheFailure : Failure {
    explicit CacheFailure(QString msg) : Failure(std::move(msg), Kind::Cache) {}
};

struct NetworkFailure : Failure {
    explicit NetworkFailure(QString msg) : Failure(std::move(msg), Kind::Network) {}
};

template <class T>
using Result = std::expected<T, Failure>;

// `return fail(CacheFailure("..."));` reads better than spelling out std::unexpected.
inline std::unexpected<Failure> fail(Failure failure) { return std::unexpected<Failure>(std::move(failure)); }
