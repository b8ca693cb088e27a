#include "scale/scale_store.h"

#include "core/data/persistence/persistence_manager.h"
#include "core/utils/clock.h"
#include "scale/scale_fixture.h"

#include <QDir>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <stdexcept>

namespace ScaleFixture {

QString copyInto(const QString& dataRoot) {
    const QString source = cachedDatabase();
    QDir().mkpath(dataRoot);
    const QString target = QDir(dataRoot).filePath(QStringLiteral("database.db"));
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(target + suffix);
    if (!QFile::copy(source, target))
        throw std::runtime_error("scale fixture: cannot copy the store to " + target.toStdString());
    return target;
}

void processEventsUntil(const std::function<bool()>& done) {
    // Sleeps between events as the application's loop does: a loop that
    // polls would take a core from the work it waits for. The timer makes
    // sure `done` is asked again even when nothing else comes.
    QTimer tick;
    tick.start(5);
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace ScaleFixture

ScaleStore& ScaleStore::get() {
    static ScaleStore store;
    return store;
}

ScaleStore::ScaleStore() {
    // Copies left by runs that did not end normally: a gigabyte and a half each.
    const QDir cache(ScaleFixture::cacheFolder());
    for (const QString& run : cache.entryList({QStringLiteral("run-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (!QFileInfo::exists(QStringLiteral("/proc/") + run.mid(4))) QDir(cache.filePath(run)).removeRecursively();
    m_folder =
        QDir(ScaleFixture::cacheFolder()).filePath(QStringLiteral("run-%1").arg(QCoreApplication::applicationPid()));
    m_dataRoot = QDir(m_folder).filePath(QStringLiteral("merko_data"));
    ScaleFixture::copyInto(m_dataRoot);
}

ScaleStore::~ScaleStore() {
    setGlobalPersistenceManager(nullptr);
    QDir(m_folder).removeRecursively();
}

SqliteManager& ScaleStore::install() {
    Clock::setFixed(ScaleFixture::now());
    PersistenceManager* current = globalPersistenceManager();
    if (!current || current->dataRoot() != m_dataRoot) {
        auto manager = std::make_unique<PersistenceManager>(m_dataRoot);
        manager->initialize();
        setGlobalPersistenceManager(std::move(manager));
    }
    return globalSqliteManager();
}
