#pragma once

#include <QString>

#include <exception>
#include <expected>
#include <type_traits>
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

// Runs a step of a library or of the platform that reports trouble by throwing
// (a print system, a file dialog, a font or page renderer) and gives its value
// or the failure, so the screens above it only ever look at a result.
template <class Operation>
auto attempt(Operation&& operation) -> Result<std::invoke_result_t<Operation>> {
    using T = std::invoke_result_t<Operation>;
    try {
        if constexpr (std::is_void_v<T>) {
            std::forward<Operation>(operation)();
            return {};
        } else {
            return std::forward<Operation>(operation)();
        }
    } catch (const std::exception& error) {
        return fail(Failure(QString::fromUtf8(error.what())));
    } catch (...) {
        return fail(Failure(QStringLiteral("Unknown error")));
    }
}
