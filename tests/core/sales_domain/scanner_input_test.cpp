/*
 * Checks how single keys become a barcode and which action a key triggers on the sales screen. A
 * ScannerBuffer gathers keys and hands the code to a callback at Enter or after a silence, while
 * decideSalesKey() maps a key press and the screen's state to an action and a flag for whether the
 * key is consumed. Keys given to collect() count at whatever speed they come, but those given to
 * collectTyped() are a code only when they come as fast as a scanner sends them. No real time
 * passes here: elapse() plays the silence, and times come as arguments or from a replaced clock.
 */
#include "fake_one_shot_timer.h"
#include "features/sales/domain/sales_keys.h"
#include "features/sales/domain/scanner_buffer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// A buffer wired to a fake timer and a list of what it committed. The callback captures this, so a
// Scanner must stay where it was built; copying or moving it would leave the callback writing to
// the old object.
struct Scanner {
    Scanner() {
        auto timer = std::make_unique<FakeOneShotTimer>();
        // Taken before the timer is moved into the buffer, which the pointer then depends on.
        fake = timer.get();
        buffer =
            std::make_unique<ScannerBuffer>([this](const QString& code) { commits.append(code); }, std::move(timer));
    }
    void type(const QString& code) {
        for (const QChar c : code) buffer->collect(QString(c));
    }
    FakeOneShotTimer* fake = nullptr;
    std::unique_ptr<ScannerBuffer> buffer;
    QStringList commits;
};

TEST(ScannerBuffer, EnterCommitsTheCodeOnceAndEmptiesTheBuffer) {
    Scanner s;
    s.type(QStringLiteral("6281000000113"));
    EXPECT_EQ(s.buffer->text(), QStringLiteral("6281000000113"));
    EXPECT_TRUE(s.fake->isActive());
    EXPECT_EQ(s.fake->lastMs(), 120);
    s.buffer->commitNow();
    EXPECT_EQ(s.commits, QStringList{QStringLiteral("6281000000113")});
    EXPECT_TRUE(s.buffer->text().isEmpty());
    EXPECT_FALSE(s.fake->isActive()) << "the Enter cancels the silence timer";
    // The timer was already stopped; firing it anyway shows that nothing is left to commit.
    s.fake->elapse();
    EXPECT_EQ(s.commits.size(), 1) << "no second lookup after the Enter";
}

TEST(ScannerBuffer, SilenceCommitsWhenNoEnterCame) {
    Scanner s;
    s.type(QStringLiteral("12345"));
    EXPECT_EQ(s.fake->starts(), 5) << "each key restarts the timer";
    EXPECT_TRUE(s.commits.isEmpty());
    s.fake->elapse();
    EXPECT_EQ(s.commits, QStringList{QStringLiteral("12345")});
    EXPECT_TRUE(s.buffer->text().isEmpty());
}

TEST(ScannerBuffer, OnlyPrintableCharactersAreKeptButEveryKeyRestartsTheTimer) {
    Scanner s;
    EXPECT_TRUE(s.buffer->collect(QStringLiteral("A")));
    EXPECT_FALSE(s.buffer->collect(QString()));                      // Shift: no character
    EXPECT_TRUE(s.buffer->collect(QString(), QStringLiteral("b")));  // no text, one-character label
    EXPECT_FALSE(s.buffer->collect(QString(), QStringLiteral("F9")));
    EXPECT_FALSE(s.buffer->collect(QString(QChar(0x1B))));  // a control character
    EXPECT_FALSE(s.buffer->collect(QStringLiteral("\t")));
    EXPECT_TRUE(s.buffer->collect(QStringLiteral("٣")));  // Arabic-Indic digit
    EXPECT_EQ(s.buffer->text(), QStringLiteral("Ab٣"));
    // Seven keys went in and three were kept, but all seven restarted the timer. A Shift in the
    // middle of a code therefore puts off the commit instead of letting the silence cut the code
    // in two.
    EXPECT_EQ(s.fake->starts(), 7);
}

TEST(ScannerBuffer, CommitTrimsAndPassesAnEmptyCodeThrough) {
    Scanner s;
    s.type(QStringLiteral("  42 "));
    s.buffer->commitNow();
    // The second commit finds an empty buffer and still calls back, with an empty string, so the
    // receiver has to cope with an Enter that brings no code.
    s.buffer->commitNow();
    EXPECT_EQ(s.commits, (QStringList{QStringLiteral("42"), QString()}));
}

TEST(ScannerBuffer, CancelDropsThePendingCode) {
    Scanner s;
    s.type(QStringLiteral("999"));
    s.buffer->cancel();
    // Fires the timer after the cancel, since a silence still running could otherwise commit what
    // was dropped.
    s.fake->elapse();
    EXPECT_TRUE(s.commits.isEmpty());
    EXPECT_TRUE(s.buffer->text().isEmpty());
}

// --- key rules ---

struct KeyCase {
    const char* name;
    // The table fills this by position: the key, then true for an Enter from the keypad, then true
    // for the repeats of a held key.
    SalesKeyPress press;
    SalesKeyContext context;
    SalesKeyDecision expected;
};

class SalesKeyRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SalesKeyRules, DecideActionAndWhetherTheKeyIsConsumed) {
    const KeyCase& c = GetParam();
    const SalesKeyDecision d = decideSalesKey(c.press, c.context);
    // Compared as integers so that a failing case prints readable numbers along with its name.
    EXPECT_EQ(static_cast<int>(d.action), static_cast<int>(c.expected.action)) << c.name;
    EXPECT_EQ(d.handled, c.expected.handled) << c.name;
}

using A = SalesKeyAction;
// Flags left out of these initialisers keep their defaults, so each context names just what
// differs from an idle screen with an empty cart.
constexpr SalesKeyContext kNothing{};
constexpr SalesKeyContext kCart{.cartHasLines = true};
constexpr SalesKeyContext kSearch{.searchFocused = true};
constexpr SalesKeyContext kCartSearch{.cartHasLines = true, .searchFocused = true};
constexpr SalesKeyContext kOtherField{.cartHasLines = true, .otherFieldFocused = true};
constexpr SalesKeyContext kModal{.cartHasLines = true, .modalOpen = true};
// Differs from kCart in the pending scan alone, which turns the Enter from opening the checkout
// into ending the scan.
constexpr SalesKeyContext kCartScanning{.cartHasLines = true, .scanPending = true};
constexpr SalesKeyContext kSearchScanning{.cartHasLines = true, .searchFocused = true, .scanPending = true};

// The cases fix which rule wins. An open dialog beats the rest: no action, and the key is left to
// the dialog. A pending scan takes the Enter before the checkout can. Escape empties the search
// field if that is focused and holds text, otherwise the cart; with nothing to clear it is still
// consumed. The keypad Enter does not open the checkout even with a filled cart. Action and flag
// are independent: an Enter on an empty cart commits the scan and is still passed on.
INSTANTIATE_TEST_SUITE_P(
    Table, SalesKeyRules,
    ::testing::Values(
        KeyCase{"F1", {Qt::Key_F1}, kNothing, {A::FocusSearch, true}},
        KeyCase{"F2 in search", {Qt::Key_F2}, kSearch, {A::ToggleOrderType, true}},
        KeyCase{"F4 empty cart", {Qt::Key_F4}, kNothing, {A::Checkout, true}},
        KeyCase{"F4 in another field", {Qt::Key_F4}, kOtherField, {A::Checkout, true}},
        KeyCase{"Enter with cart", {Qt::Key_Return}, kCart, {A::Checkout, true}},
        KeyCase{"Enter ending a scan, cart filled", {Qt::Key_Return}, kCartScanning, {A::CommitScan, true}},
        KeyCase{"keypad Enter ending a scan", {Qt::Key_Enter, true}, kCartScanning, {A::CommitScan, true}},
        KeyCase{"Enter ending a scan in search", {Qt::Key_Return}, kSearchScanning, {A::CommitScan, true}},
        KeyCase{"Enter with cart, search focused", {Qt::Key_Return}, kCartSearch, {A::None, false}},
        KeyCase{"Enter, empty cart", {Qt::Key_Return}, kNothing, {A::CommitScan, false}},
        KeyCase{"keypad Enter with cart", {Qt::Key_Enter, true}, kCart, {A::CommitScan, false}},
        KeyCase{"F5", {Qt::Key_F5}, kCartSearch, {A::SaveOrder, true}},
        KeyCase{"F7", {Qt::Key_F7}, kNothing, {A::NoteDialog, true}},
        KeyCase{"Escape with cart", {Qt::Key_Escape}, kCartSearch, {A::ClearCart, true}},
        KeyCase{"Escape in a filled search field",
                {Qt::Key_Escape},
                {.cartHasLines = true, .searchFocused = true, .searchHasText = true},
                {A::ClearSearch, true}},
        KeyCase{"Escape outside a filled search field",
                {Qt::Key_Escape},
                {.cartHasLines = true, .searchHasText = true},
                {A::ClearCart, true}},
        KeyCase{"Escape, empty cart", {Qt::Key_Escape}, kNothing, {A::None, true}},
        KeyCase{"digit, nothing focused", {Qt::Key_5}, kNothing, {A::CollectKey, false}},
        KeyCase{"Shift, nothing focused", {Qt::Key_Shift}, kNothing, {A::CollectKey, false}},
        KeyCase{"digit in search", {Qt::Key_5}, kSearch, {A::WatchTypedKey, false}},
        KeyCase{"Enter in search, no code", {Qt::Key_Return}, kSearch, {A::None, false}},
        KeyCase{"digit in another field", {Qt::Key_5}, kOtherField, {A::None, false}},
        KeyCase{"held key repeats", {Qt::Key_A, false, true}, kNothing, {A::None, false}},
        KeyCase{"held F4 repeats", {Qt::Key_F4, false, true}, kCart, {A::None, false}},
        // A dialog is open: nothing may reach the cart or the order under it.
        KeyCase{"Escape under a dialog", {Qt::Key_Escape}, kModal, {A::None, false}},
        KeyCase{"F4 under a dialog", {Qt::Key_F4}, kModal, {A::None, false}},
        KeyCase{"F2 under a dialog", {Qt::Key_F2}, kModal, {A::None, false}},
        KeyCase{"F5 under a dialog", {Qt::Key_F5}, kModal, {A::None, false}},
        KeyCase{"digit under a dialog", {Qt::Key_7}, kModal, {A::None, false}},
        KeyCase{"Enter under a dialog", {Qt::Key_Return}, kModal, {A::None, false}}));

}  // namespace

namespace {

TEST(ScannerBuffer, APauseWhileHeldWaitsAndCommitsOnceReleased) {
    Scanner s;
    bool held = true;
    // The condition is captured by reference and asked when the silence ends, so the test can
    // change the answer between two silences.
    s.buffer->setHoldWhile([&held] { return held; });
    s.type(QStringLiteral("777"));
    s.fake->elapse();
    EXPECT_TRUE(s.commits.isEmpty());
    EXPECT_EQ(s.buffer->text(), QStringLiteral("777"));
    EXPECT_TRUE(s.fake->isActive()) << "tried again after the next pause";
    // Clearing the flag commits nothing by itself; the timer restarted during the hold has to fire
    // once more.
    held = false;
    s.fake->elapse();
    EXPECT_EQ(s.commits, QStringList{QStringLiteral("777")});
}

// --- keys typed into the search field ---

// One typed key: its text and when it came, in ms.
struct Typed {
    QString text;
    qint64 at;
};

// `text` typed `gapMs` apart from `startMs` on.
QList<Typed> typedRun(const QString& text, qint64 startMs, qint64 gapMs) {
    QList<Typed> keys;
    for (qsizetype i = 0; i < text.size(); ++i) keys << Typed{QString(text.at(i)), startMs + i * gapMs};
    return keys;
}

struct TypedCase {
    const char* name;
    QList<Typed> keys;
    QString committed;  // what the Enter (or the pause) looks up; empty: no code
};

class TypedRuns : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedRuns, OnlyARunAtScannerSpeedIsACode) {
    const TypedCase& c = GetParam();
    // Each case runs twice on a fresh buffer, since Enter and the silence differ when there is no
    // code: Enter passes an empty code on and empties the buffer, the silence commits nothing and
    // leaves the text.
    for (const bool byPause : {false, true}) {
        Scanner s;
        for (const Typed& key : c.keys) s.buffer->collectTyped(key.text, QString(), key.at);
        EXPECT_EQ(s.buffer->hasCode(), !c.committed.isEmpty()) << c.name;
        if (byPause) s.fake->elapse();
        else s.buffer->commitNow();
        // Without a code the pause commits nothing: the keys are the field's.
        const QStringList committed = byPause && c.committed.isEmpty() ? QStringList{} : QStringList{c.committed};
        EXPECT_EQ(s.commits, committed) << c.name << (byPause ? " by the pause" : " at Enter");
        // A commit empties the buffer, even a commit of the empty code; without one the keys stay
        // in it.
        EXPECT_EQ(s.buffer->text().isEmpty(), committed.size() == 1) << c.name;
    }
}

// The times decide each case. A scan may have a late key: 90 to 150 ms, or 0 to 45 after the first
// one, still gives the whole code. A key 160 ms after the last, 90 to 250, is too late and leaves
// no code. A quick start does not help a hand: "th" 10 ms apart followed by keys at 60 ms is no
// code. Three fast keys are too few. After a slowly typed "cap" the scan starting at 600 ms counts
// alone, without the word before it.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedRuns,
    ::testing::Values(
        TypedCase{"a scanner's code", typedRun(QStringLiteral("6281000000113"), 1000, 3),
                  QStringLiteral("6281000000113")},
        TypedCase{"keys at the gap limit", typedRun(QStringLiteral("12345"), 0, ScannerBuffer::kScannerKeyGapMs),
                  QStringLiteral("12345")},
        TypedCase{"a quick hand", typedRun(QStringLiteral("lemon"), 0, 80), QString()},
        TypedCase{"a hand at a typist's best", typedRun(QStringLiteral("burger"), 0, 50), QString()},
        // A busy machine hands a key of a scan over late now and then.
        TypedCase{"a scan with one late key",
                  typedRun(QStringLiteral("628185"), 0, 18) + typedRun(QStringLiteral("2005455"), 150, 18),
                  QStringLiteral("6281852005455")},
        TypedCase{"a scan whose second key came late",
                  typedRun(QStringLiteral("6"), 0, 18) + typedRun(QStringLiteral("281852005455"), 45, 18),
                  QStringLiteral("6281852005455")},
        TypedCase{"two quick keys, then a hand",
                  typedRun(QStringLiteral("th"), 0, 10) + typedRun(QStringLiteral("ank"), 70, 60), QString()},
        TypedCase{"a scan, then a key after the pause",
                  typedRun(QStringLiteral("628185"), 0, 18) + typedRun(QStringLiteral("2"), 250, 18), QString()},
        TypedCase{"just over the gap", typedRun(QStringLiteral("12345"), 0, ScannerBuffer::kScannerKeyGapMs + 1),
                  QString()},
        TypedCase{"three fast keys", typedRun(QStringLiteral("the"), 0, 10), QString()},
        TypedCase{"a scan after a typed word",
                  typedRun(QStringLiteral("cap"), 0, 150) + typedRun(QStringLiteral("2001000010028"), 600, 4),
                  QStringLiteral("2001000010028")},
        TypedCase{"a slow key after a scan",
                  typedRun(QStringLiteral("2001000010028"), 0, 4) + QList<Typed>{{QStringLiteral("x"), 200}},
                  QString()}),
    [](const ::testing::TestParamInfo<TypedCase>& info) {
        // GoogleTest accepts letters, digits and underscores in these names, so other characters
        // become underscores. Names must also stay unique afterwards: two that differ just in
        // punctuation would clash. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(ScannerBuffer, KeysWithoutACharacterNeitherBreakNorExtendATypedRun) {
    Scanner s;
    s.buffer->collectTyped(QStringLiteral("A"), QString(), 0);
    // The time of 100 must not be remembered. B at 4 ms is measured from A at 0, which keeps all
    // the gaps at 4 ms and the run whole.
    EXPECT_FALSE(s.buffer->collectTyped(QString(), QString(), 100));  // Shift, held by the scanner
    s.buffer->collectTyped(QStringLiteral("B"), QString(), 4);
    s.buffer->collectTyped(QStringLiteral("C"), QString(), 8);
    s.buffer->collectTyped(QStringLiteral("D"), QString(), 12);
    s.buffer->commitNow();
    EXPECT_EQ(s.commits, QStringList{QStringLiteral("ABCD")});
}

TEST(ScannerBuffer, TypedKeysAreNotMixedWithKeysCollectedOutsideTheField) {
    Scanner s;
    s.buffer->collectTyped(QStringLiteral("x"), QString(), 0);
    s.buffer->collectTyped(QStringLiteral("y"), QString(), 5);
    // Switching the way keys come in starts afresh in both directions: "42" replaces the typed
    // "xy", and the typed "7" then replaces "42". Mixing them would build a code nobody scanned.
    s.type(QStringLiteral("42"));
    EXPECT_EQ(s.buffer->text(), QStringLiteral("42"));
    s.buffer->collectTyped(QStringLiteral("7"), QString(), 10);
    EXPECT_EQ(s.buffer->text(), QStringLiteral("7"));
    EXPECT_FALSE(s.buffer->hasCode());
}

TEST(ScannerBuffer, ABlankStartsNoCodeSoASpaceStaysTheFocusedControls) {
    Scanner s;
    EXPECT_FALSE(s.buffer->collect(QStringLiteral(" ")));
    EXPECT_FALSE(s.fake->isActive()) << "nothing is on its way";
    EXPECT_TRUE(s.buffer->collect(QStringLiteral("A")));
    // Once a code has begun a blank belongs to it, so the same key is now kept.
    EXPECT_TRUE(s.buffer->collect(QStringLiteral(" ")));
    EXPECT_TRUE(s.buffer->collect(QStringLiteral("1")));
    EXPECT_EQ(s.buffer->text(), QStringLiteral("A 1"));
}

// The Enter that ends a scan the pause already committed belongs to that
// scan: it must neither open the payment nor press a focused button.
TEST(ScannerBuffer, AnEnterRightAfterThePauseCommittedACodeStillEndsThatScan) {
    Scanner s;
    for (int i = 0; i < 5; ++i) s.buffer->collect(QString::number(i), QString(), 1000 + i * 18);
    EXPECT_TRUE(s.buffer->isScanEnter(1090));
    s.fake->elapse();
    EXPECT_EQ(s.commits, QStringList{QStringLiteral("01234")});
    // The last digit came at 1000 + 4 * 18 = 1072 ms. An Enter up to exactly one silence later
    // still belongs to the scan; one millisecond more and it does not.
    EXPECT_TRUE(s.buffer->isScanEnter(1072 + ScannerBuffer::kSilenceMs)) << "typed a pause after the last digit";
    EXPECT_FALSE(s.buffer->isScanEnter(1073 + ScannerBuffer::kSilenceMs));
    // This is the scan's own Enter. It finds the buffer empty and passes an empty code on, and it
    // uses up the claim, so a further Enter at 1100 ms is not the scan's although the time would
    // still fit.
    s.buffer->commitNow();
    EXPECT_FALSE(s.buffer->isScanEnter(1100)) << "that Enter came; the next one is the cashier's";
    EXPECT_EQ(s.commits, (QStringList{QStringLiteral("01234"), QString()}));
}

// The screen was held up and the pause ran out meanwhile: keys typed in it
// may be waiting to be handed over. The code is committed only once the
// timer fires on time, or after a few looks on a machine that stays busy.
TEST(ScannerBuffer, APauseThatEndsLateLooksAgainBeforeItCommits) {
    Scanner s;
    qint64 now = 0;
    s.buffer->setClock([&now] { return now; });
    s.type(QStringLiteral("628"));
    // The silence was due at kSilenceMs, so the timer fires kLateMs + 100 late, beyond what passes
    // as on time. The buffer keeps its text and looks again after kRecheckMs.
    now = ScannerBuffer::kSilenceMs + ScannerBuffer::kLateMs + 100;  // the loop stalled
    s.fake->elapse();
    EXPECT_TRUE(s.commits.isEmpty());
    EXPECT_EQ(s.fake->lastMs(), ScannerBuffer::kRecheckMs);
    s.type(QStringLiteral("1852005455"));  // the rest of the code, handed over late
    EXPECT_EQ(s.fake->lastMs(), ScannerBuffer::kSilenceMs);
    // Exactly one silence after the last key, so the timer counts as on time and the joined code
    // is committed in one piece.
    now += ScannerBuffer::kSilenceMs;
    s.fake->elapse();
    EXPECT_EQ(s.commits, QStringList{QStringLiteral("6281852005455")});

    s.type(QStringLiteral("42"));
    // Each look comes 1000 ms after the one before and is late again. The buffer puts up with
    // kMaxRechecks of them, then the next one commits regardless, so a code cannot wait forever on
    // a slow machine.
    for (int look = 0; look < ScannerBuffer::kMaxRechecks; ++look) {
        now += 1000;
        s.fake->elapse();
    }
    EXPECT_EQ(s.commits.size(), 1);
    now += 1000;
    s.fake->elapse();
    EXPECT_EQ(s.commits.last(), QStringLiteral("42")) << "committed all the same";
}

}  // namespace
