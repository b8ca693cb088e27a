/*
 * Drives a change burst by hand and checks what it passes to its callback. Notices, activity
 * entries and requests for everything sent within one turn of the event loop are gathered into one
 * change set, and sendPostedEvents() plays the end of that turn. The table test runs a fresh burst
 * for each step; the other tests cover two turns in a row and a burst destroyed before its turn
 * ends.
 */
#include "core/state/change_burst.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

DataChangeEvent sale(const QString& id = {}) { return {QStringLiteral("sale"), QStringLiteral("create"), id}; }
DataChangeEvent product(const QString& id = {}) { return {QStringLiteral("product"), QStringLiteral("update"), id}; }

// What a holder hears in one turn of the event loop, and the set it expects.
struct Step {
    const char* name;
    std::function<void(ChangeBurst&)> send;
    QStringList sales;
    QStringList products;
    // Can be true beside named ids: a notice for SINV-4 followed by everything() yields that id
    // and the flag together.
    bool everything;
};

}  // namespace

TEST(ChangeBurstTest, OneTurnIsOneSetAndAnEntryWithoutANamingNoticeMeansEverything) {
    const std::vector<Step> steps{
        {"a sale: its notice names it, its entry adds nothing",
         [](ChangeBurst& b) {
             b.notice(sale(QStringLiteral("SINV-1")));
             b.activity();
         },
         {QStringLiteral("SINV-1")},
         {},
         false},
        {"an entry before the notice of the same turn",
         [](ChangeBurst& b) {
             b.activity();
             b.notice(sale(QStringLiteral("SINV-2")));
         },
         {QStringLiteral("SINV-2")},
         {},
         false},
        {"an entry alone (a refund, a note)", [](ChangeBurst& b) { b.activity(); }, {}, {}, true},
        {"a notice without an id (an import)", [](ChangeBurst& b) { b.notice(product()); }, {}, {}, true},
        {"several notices, one repeated",
         [](ChangeBurst& b) {
             b.notice(product(QStringLiteral("p1")));
             b.notice(sale(QStringLiteral("SINV-3")));
             b.notice(product(QStringLiteral("p1")));
             b.notice(product(QStringLiteral("p2")));
             b.activity();
         },
         {QStringLiteral("SINV-3")},
         {QStringLiteral("p1"), QStringLiteral("p2")},
         false},
        {"a holder asking for everything besides a named change",
         [](ChangeBurst& b) {
             b.notice(sale(QStringLiteral("SINV-4")));
             b.everything();
         },
         {QStringLiteral("SINV-4")},
         {},
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Declared before the burst, so it outlives the callback that holds a reference to it.
        std::vector<ChangeSet> settled;
        ChangeBurst burst([&](const ChangeSet& changes) { settled.push_back(changes); });
        step.send(burst);
        EXPECT_TRUE(settled.empty()) << "handed over only once the turn has ended";
        QCoreApplication::sendPostedEvents();
        // Fatal on purpose: front() on an empty vector below would be undefined.
        ASSERT_EQ(settled.size(), 1u);
        EXPECT_EQ(settled.front().saleIds, step.sales);
        EXPECT_EQ(settled.front().productIds, step.products);
        EXPECT_EQ(settled.front().everything, step.everything);
    }
}

// An entry of a later turn is news of its own, even right after a sale.
TEST(ChangeBurstTest, EachTurnSettlesOnItsOwn) {
    std::vector<ChangeSet> settled;
    ChangeBurst burst([&](const ChangeSet& changes) { settled.push_back(changes); });
    burst.notice(sale(QStringLiteral("SINV-1")));
    burst.activity();
    QCoreApplication::sendPostedEvents();
    burst.activity();
    QCoreApplication::sendPostedEvents();
    // Nothing was sent since the last turn, so this extra one must not add a third, empty set.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(settled.size(), 2u);
    EXPECT_FALSE(settled.at(0).everything);
    EXPECT_TRUE(settled.at(1).everything);
    EXPECT_TRUE(settled.at(1).saleIds.isEmpty());
}

TEST(ChangeBurstTest, NothingArrivesOnceTheBurstIsGone) {
    int settled = 0;
    {
        ChangeBurst burst([&](const ChangeSet&) { ++settled; });
        // Leaves a hand-over pending when the block destroys the burst. Delivering the posted
        // events afterwards must not reach the callback.
        burst.activity();
    }
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(settled, 0);
}
