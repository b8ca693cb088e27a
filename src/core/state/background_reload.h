#pragma once

#include "core/state/worker_pools.h"

#include <QFuture>
#include <QMetaObject>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <memory>
#include <optional>

// How many background reloads are asked for or running in the process. A
// caller that needs the settled state (the end of a benchmark step, a test)
// waits for the count to reach 0.
class BackgroundWork {
public:
    static int pending();
    // Runs the event loop until nothing is pending or `timeoutMs` has passed;
    // returns whether everything settled.
    static bool settle(int timeoutMs = 10000);
    // Runs `settled` each time the count falls to 0, on the thread whose work
    // ended last; it must be quick and safe on any thread. One at a time:
    // another replaces it, none removes it.
    static void whenSettled(std::function<void()> settled);

    // Counts as pending for as long as it lives: work handed to a worker
    // outside a reload (a sale being written).
    class Hold {
    public:
        Hold() { add(1); }
        ~Hold() { add(-1); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };

protected:
    static void add(int delta);
};

// A holder's reload from the store, run on a worker thread so the till never
// waits for it, with its result handed back on the holder's thread.
//
// Asking does not start a read at once: it is started on the next turn of the
// event loop, so every request of one burst (a sale sends a change notice and
// writes an activity entry in the same step) becomes one read. At most one read
// runs at a time; what is asked meanwhile waits for it. When a read may start,
// `take` is asked for the work gathered so far; it answers nothing when there
// is none left.
template <class T>
class BackgroundReload final : private BackgroundWork {
public:
    using Read = std::function<T()>;

    BackgroundReload(std::function<std::optional<Read>()> take, std::function<void(T)> apply)
        : m_take(std::move(take)), m_apply(std::move(apply)) {}
    // Waits for a read still running: it may use what its holder owns, and it
    // hands its result to this object.
    ~BackgroundReload() {
        m_task.waitForFinished();
        m_scheduled = m_running = false;
        count();
    }
    BackgroundReload(const BackgroundReload&) = delete;
    BackgroundReload& operator=(const BackgroundReload&) = delete;

    void schedule() {
        if (m_scheduled) return;
        m_scheduled = true;
        count();
        QMetaObject::invokeMethod(
            &m_context, [this] { start(); }, Qt::QueuedConnection);
    }

    // A read is asked for or running.
    bool busy() const { return m_scheduled || m_running; }

private:
    void start() {
        m_scheduled = false;
        if (!m_running) {
            if (std::optional<Read> read = m_take()) {
                m_running = true;
                m_task = QtConcurrent::run(&readPool(), [this, read = std::move(*read)] {
                    // Handed over whole: nothing keeps a second copy of a large result.
                    auto result = std::make_shared<T>(read());
                    QMetaObject::invokeMethod(
                        &m_context, [this, result] { finished(std::move(*result)); }, Qt::QueuedConnection);
                });
            }
        }
        count();
    }

    void finished(T result) {
        m_running = false;
        m_apply(std::move(result));
        // What was asked while reading.
        start();
    }

    void count() {
        const bool busyNow = busy();
        if (busyNow == m_counted) return;
        m_counted = busyNow;
        add(busyNow ? 1 : -1);
    }

    std::function<std::optional<Read>()> m_take;
    std::function<void(T)> m_apply;
    QFuture<void> m_task;
    // Receives the start and the result on the holder's thread; what is still
    // queued for it is dropped with it.
    QObject m_context;
    bool m_scheduled = false;
    bool m_running = false;
    bool m_counted = false;
};
