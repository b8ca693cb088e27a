// One password check as a login makes it: a key derived with the stored salt
// and iteration count, then compared.
#include "core/auth/password_hasher.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PasswordCheck(benchmark::State& state) {
    const QString stored = PasswordHasher().hash(QStringLiteral("till-pass-1"));
    for (auto _ : state)
        if (!PasswordHasher::verify(QStringLiteral("till-pass-1"), stored)) state.SkipWithError("no match");
    state.counters["iterations_of_the_key"] = PasswordHasher::kIterations;
}
BENCHMARK(BM_PasswordCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
