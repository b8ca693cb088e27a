#pragma once

#include <QString>

#include <functional>

class SqliteManager;

// The scale store of one benchmark process: a copy of the cached store in a
// temporary data root, so benchmarks that sell, close a day or log never
// change the cached file. Made on first use; `install` makes it the global
// store again (a benchmark may have installed another) and stops the clock
// at the fixture's evening, inside its open business day.
class ScaleStore {
public:
    static ScaleStore& get();
    SqliteManager& install();
    const QString& dataRoot() const { return m_dataRoot; }

    ScaleStore(const ScaleStore&) = delete;
    ScaleStore& operator=(const ScaleStore&) = delete;

private:
    ScaleStore();
    ~ScaleStore();

    QString m_folder;
    QString m_dataRoot;
};

namespace ScaleFixture {
// Copies the cached store into `dataRoot` as its "database.db"; returns its path.
QString copyInto(const QString& dataRoot);
// Runs the event loop until `done` holds, as the UI thread would while a
// background read finishes and hands its result back.
void processEventsUntil(const std::function<bool()>& done);
}  // namespace ScaleFixture
