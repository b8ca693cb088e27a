// The heap's freed pages go back to the system once the till's work has
// settled and it has stayed idle.
#include "app/ui/app_start.h"
#include "core/state/background_reload.h"

#include <QFile>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

namespace {

double residentAnonMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

}  // namespace

class MemoryReleaseTest final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tuneAllocator(); }
    void freedHeapGoesBackOnceTheTillIsIdle();
};

void MemoryReleaseTest::freedHeapGoesBackOnceTheTillIsIdle() {
    constexpr std::size_t kBlock = 16 * 1024;
    // Blocks of the heap itself (below the size mapped on its own), touched
    // so they are resident; one made after them keeps the heap's top in
    // place, so only a release can give their pages back.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 2048; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
    }
    std::unique_ptr<char[]> above(new char[kBlock]);
    std::memset(above.get(), 1, kBlock);

    const int released = freedMemoryReleases();
    auto work = std::make_unique<BackgroundWork::Hold>();
    blocks.clear();
    const double freed = residentAnonMiB();
    work.reset();
    QTRY_VERIFY_WITH_TIMEOUT(freedMemoryReleases() > released, 5000);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's allocator holds freed blocks back in its quarantine, where no release reaches them.
    return;
#endif
    QVERIFY2(residentAnonMiB() < freed - 24, qPrintable(QString::number(residentAnonMiB())));
}

QTEST_MAIN(MemoryReleaseTest)
#include "memory_release_test.moc"
