#pragma once

#include "features/sales/domain/one_shot_timer.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The characters a keyboard-wedge scanner types. With no text field focused
// every key is the scanner's; in the search field the keys are the field's,
// and only a run typed at scanner speed is taken for a code as well. A code
// is committed at Enter, or after 120 ms without a key.
//
// Key times are the key events' own: when the keys were typed, not when the
// screen got round to them. A busy machine hands over keys late and several
// at once; the gaps between them stay what they were at the keyboard.
class ScannerBuffer {
public:
    static constexpr int kSilenceMs = 120;
    // A scanner sends its keys a few milliseconds apart; a hand on the
    // keyboard seldom keeps under this gap for three keys running.
    static constexpr int kScannerKeyGapMs = 40;
    // One key of a scan may come later than kScannerKeyGapMs, up to this,
    // and past twice that gap only after this many keys at a scanner's pace.
    static constexpr int kLateKeyMs = 250;
    static constexpr int kPacedKeys = 3;
    // The keys typed into the search field that are kept to find a code in.
    static constexpr int kTypedKeysKept = 128;
    // In the search field a fast run is a code only from this length on, so
    // two keys that happen to come close together stay a search.
    static constexpr int kMinTypedCodeLength = 4;
    // A silence timer that fires this much later than asked was held up
    // with the rest of the screen's work: keys typed meanwhile may still be
    // waiting, so it looks again after a short turn before it commits.
    static constexpr int kLateMs = 40;
    static constexpr int kRecheckMs = 20;
    static constexpr int kMaxRechecks = 5;

    using CommitHandler = std::function<void(const QString& code)>;

    // How the code being committed came.
    struct Commit {
        bool typedInSearchField = false;  // a fast run typed into the search field
        bool byEnter = false;             // an Enter ended it, not the pause
    };

    // The key's character, or its one-character label when it has no text;
    // empty for keys that type nothing printable (controls, modifiers).
    static QString printable(const QString& text, const QString& label);

    explicit ScannerBuffer(CommitHandler onCommit, std::unique_ptr<OneShotTimer> timer = nullptr);

    // One key with no text field focused, typed at `atMs` (any steady clock
    // the caller keeps to): `text` is the key's character text, `label` its
    // printed label (used when the key has no text and the label is one
    // character). Printable characters are appended, but not a blank that
    // would start a code; every key restarts the silence timer while a code
    // is on its way. Returns whether the buffer grew.
    bool collect(const QString& text, const QString& label = {}, std::optional<qint64> atMs = std::nullopt);
    // One key typed into the search field at `atMs`. The code is the run at
    // the end typed at a scanner's speed (see typedCodeStart); keys without a
    // printable character are the field's alone. Returns whether the key was kept.
    bool collectTyped(const QString& text, const QString& label, qint64 atMs);
    // Whether what was collected is a code: anything collected with no field
    // focused, a long enough fast run in the search field.
    bool hasCode() const;
    // Whether an Enter typed at `atMs` ends a scanner's keys: a code waits
    // for it, or the pause committed one whose last key came less than a
    // pause before it. Such an Enter belongs to the scan, to nothing else.
    bool isScanEnter(qint64 atMs) const;
    // Enter, or the silence timer: the trimmed code goes to the commit
    // handler (an empty text when there is none) and the buffer empties.
    void commitNow();
    // The silence timer fired: a code is committed; keys typed into the
    // search field that make no code stay as they are.
    void onSilence();
    // Called by the commit handler of a run typed into the search field that
    // the pause ended and that named nothing: its keys stay, and keys that
    // follow go on from them, so a code whose rest was handed over late is
    // still found whole at its Enter.
    void keepTyped() { m_keepTyped = true; }
    // The screen went away, or the search was cleared: nothing pending may fire.
    void cancel();
    // While this holds (a dialog is open over the cart), a pause does not
    // commit: the code waits and is tried again after the next pause.
    void setHoldWhile(std::function<bool()> hold) { m_hold = std::move(hold); }
    // The steady clock (ms) the silence timer's lateness is judged by.
    void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }

    const QString& text() const { return m_buffer; }
    bool isTimerPending() const { return m_timer->isActive(); }
    // While the commit handler runs: how the code came.
    const Commit& committing() const { return m_committing; }

private:
    enum class Source { none, screen, searchField };
    void restartTimer(int ms = kSilenceMs);
    // Where the code begins among the keys typed into the search field.
    qsizetype typedCodeStart() const;
    void commit(bool byEnter);

    CommitHandler m_onCommit;
    std::unique_ptr<OneShotTimer> m_timer;
    std::function<bool()> m_hold;
    std::function<qint64()> m_now;
    QString m_buffer;
    Source m_source = Source::none;
    // The time of each character typed into the search field, as m_buffer holds them.
    QList<qint64> m_typedAt;
    // The key time of the last key collected, either way.
    std::optional<qint64> m_lastKeyAt;
    // The last key of the code the pause committed last, until another key comes.
    std::optional<qint64> m_pausedCodeEndedAt;
    // When the silence timer is due, on m_now's clock.
    qint64 m_timerDueAt = 0;
    int m_rechecks = 0;
    bool m_keepTyped = false;
    Commit m_committing;
};
