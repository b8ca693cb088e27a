#pragma once

#include "shared/sale_record/sales_repository_impl.h"
#include "scale/scale_fixture.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Scans on the UI thread, one after another as a busy till sends them, while
// something reads in the background; the counters tell what they waited.
class ScansMeanwhile {
public:
    explicit ScansMeanwhile(benchmark::State& state) : m_state(state) {}
    ~ScansMeanwhile() {
        std::sort(m_waits.begin(), m_waits.end());
        m_state.counters["scans"] = double(m_waits.size());
        m_state.counters["median_ms"] = m_waits.empty() ? 0 : m_waits[m_waits.size() / 2];
        m_state.counters["max_ms"] = m_waits.empty() ? 0 : m_waits.back();
        // The slowest of hundreds of thousands of scans is as often one the
        // machine's scheduler held up with nothing behind it at all: how many
        // passed 2 ms, and the slowest but one in a thousand, tell a pattern
        // from a one-off.
        m_state.counters["p999_ms"] = m_waits.empty() ? 0 : m_waits[m_waits.size() * 999 / 1000];
        m_state.counters["over_2ms"] = double(m_waits.end() - std::upper_bound(m_waits.begin(), m_waits.end(), 2.0));
        // Of those, the ones whose thread was on its core for at least half
        // the wait: work or contention in this process, which the code can
        // change. The others waited off it: for the machine's scheduler, or
        // for time never charged to any thread (interrupts, or a host holding
        // the whole virtual machine back).
        m_state.counters["over_2ms_on_core"] = double(m_slowOnCore);
    }
    ScansMeanwhile(const ScansMeanwhile&) = delete;
    ScansMeanwhile& operator=(const ScansMeanwhile&) = delete;

    // Scans (at least one) for as long as `reading` holds.
    void scanWhile(SalesRepositoryImpl& repository, const std::function<bool()>& reading) {
        do {
            // Read outside the timed span: the thread's clock is a system call.
            const double cpuBefore = threadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            // Kept under the catalogue's size: a running sum would pass the
            // largest int after some 270,000 scans and ask for a code that is not there.
            m_next = (m_next + 7919) % 100'000;
            const auto found = repository.findProductByBarcode(ScaleFixture::barcode(m_next));
            const double wait =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            m_waits.push_back(wait);
            if (wait > 2.0 && threadCpuMs() - cpuBefore >= wait / 2) ++m_slowOnCore;
            if (!found) {
                // Kept here: the benchmark may keep the pointer it is handed.
                m_error = "the scan failed: " + found.error().message.toStdString();
                m_state.SkipWithError(m_error.c_str());
            } else if (!found->has_value()) m_state.SkipWithError("product not found");
            QCoreApplication::processEvents();
        } while (reading());
    }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    benchmark::State& m_state;
    std::vector<double> m_waits;
    std::string m_error;
    int m_next = 0;
    int m_slowOnCore = 0;
};
