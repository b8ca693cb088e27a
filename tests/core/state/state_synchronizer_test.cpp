/*
 * Checks the change notices that holders use to hear of edits made elsewhere. notify() logs a
 * notice and queues it; the listener runs later, on its context's thread, once the test pumps the
 * event queue through the helper. The tests pin the order of delivery, that a listener hears
 * nothing sent before it was attached, and that destroying the context ends the listening even for
 * notices already queued.
 */
#include "core/state/state_synchronizer.h"
#include "support/log_capture.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Stands for the return to the event loop: until it is called, no listener is expected to have
// run.
void deliverQueued() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

TEST(DataChangeEventTest, TextFormHasTheIdOnlyWhenThereIsOne) {
    EXPECT_EQ((DataChangeEvent{QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("SINV-260100001")}
                   .toString()),
              QStringLiteral("DataChangeEvent(sale:create:SINV-260100001)"));
    // Without an id the separating colon goes as well, so the text ends right after the action.
    EXPECT_EQ((DataChangeEvent{QStringLiteral("product"), QStringLiteral("create"), {}}.toString()),
              QStringLiteral("DataChangeEvent(product:create)"));
}

TEST(StateSynchronizerTest, NoticesAreLoggedAndDeliveredAfterTheSendersStepInOrder) {
    LogCapture log;
    QObject context;
    QList<DataChangeEvent> received;
    QList<QThread*> threads;
    StateSynchronizer::listen(&context, [&](const DataChangeEvent& e) {
        received << e;
        threads << QThread::currentThread();
    });

    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("6281000000011"));
    // Sent from a second thread to show that delivery still lands on the listener's thread. The
    // join() fixes the order: this notice is queued before the next one is sent, so it must arrive
    // second.
    std::thread([] {
        StateSynchronizer::notify(QStringLiteral("category"), QStringLiteral("update"), QStringLiteral("Drinks"));
    }).join();
    StateSynchronizer::notify(QStringLiteral("product"), QStringLiteral("update"));
    EXPECT_TRUE(received.isEmpty()) << "a listener must not run inside notify()";

    deliverQueued();
    ASSERT_EQ(received.size(), 3);
    EXPECT_EQ(received.at(0).id, QStringLiteral("6281000000011"));
    EXPECT_EQ(received.at(1).entity, QStringLiteral("category"));
    EXPECT_EQ(received.at(2).toString(), QStringLiteral("DataChangeEvent(product:update)"));
    for (QThread* thread : threads) EXPECT_EQ(thread, QThread::currentThread());
    EXPECT_EQ(log.count(QStringLiteral(
                  "[DEBUG   ] [StateSynchronizer] State change: DataChangeEvent(product:update:6281000000011)")),
              1);
    EXPECT_EQ(log.count(QStringLiteral(
                  "[DEBUG   ] [StateSynchronizer] State change: DataChangeEvent(category:update:Drinks)")),
              1);
}

TEST(StateSynchronizerTest, ALateListenerGetsOnlyLaterNotices) {
    QObject early, late;
    QStringList earlyIds, lateIds;
    StateSynchronizer::listen(&early, [&](const DataChangeEvent& e) { earlyIds << e.id; });

    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("SINV-260100001"));
    // Attached while the first notice is still undelivered. Being queued is not enough: the late
    // listener must be there when notify() is called, so it gets 260100002 and not 260100001.
    StateSynchronizer::listen(&late, [&](const DataChangeEvent& e) { lateIds << e.id; });
    StateSynchronizer::notify(QStringLiteral("sale"), QStringLiteral("create"), QStringLiteral("SINV-260100002"));
    deliverQueued();

    EXPECT_EQ(earlyIds, (QStringList{QStringLiteral("SINV-260100001"), QStringLiteral("SINV-260100002")}));
    EXPECT_EQ(lateIds, QStringList{QStringLiteral("SINV-260100002")});
}

TEST(StateSynchronizerTest, AListenerStopsWithItsContext) {
    int calls = 0;
    auto context = std::make_unique<QObject>();
    StateSynchronizer::listen(context.get(), [&](const DataChangeEvent&) { ++calls; });
    StateSynchronizer::notify(QStringLiteral("user"), QStringLiteral("delete"), QStringLiteral("cashier1"));
    context.reset();  // the page closed before the queued notice arrived
    deliverQueued();
    // A second notice after the context is gone shows that the listener was removed, and not just
    // that its pending call was dropped.
    StateSynchronizer::notify(QStringLiteral("user"), QStringLiteral("delete"), QStringLiteral("cashier2"));
    deliverQueued();
    EXPECT_EQ(calls, 0);
}
