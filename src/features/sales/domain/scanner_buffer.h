#pragma once

#include "features/sales/domain/one_shot_timer.h"

#include <QString>

#include <functional>
#include <memory>

// The characters a keyboard-wedge scanner types. With no text field focused
// every key is the scanner's; in the search field the keys are the field's,
// and only a run typed at scanner speed is taken for a code as well. A code
// is committed at Enter, or after 120 ms without a key.
class ScannerBuffer {
public:
    static constexpr int kSilenceMs = 120;
    // A scanner sends its keys a few milliseconds apart; a hand on the
    // keyboard seldom keeps under this gap for three keys running.
    static constexpr int kScannerKeyGapMs = 40;
    // In the search field a fast run is a code only from this length on, so
    // two keys that happen to come close together stay a search.
    static constexpr int kMinTypedCodeLength = 4;

    using CommitHandler = std::function<void(const QString& code)>;

    // The key's character, or its one-character label when it has no text;
    // empty for keys that type nothing printable (controls, modifiers).
    static QString printable(const QString& text, const QString& label);

    explicit ScannerBuffer(CommitHandler onCommit, std::unique_ptr<OneShotTimer> timer = nullptr);

    // One key with no text field focused: `text` is the key's character
    // text, `label` its printed label (used when the key has no text and the
    // label is one character). Printable characters are appended; every key
    // restarts the silence timer. Returns whether the buffer grew.
    bool collect(const QString& text, const QString& label = {});
    // One key typed into the search field, at `atMs` on any steady clock.
    // A gap longer than a scanner's starts the run again; keys without a
    // printable character are the field's alone. Returns whether the run grew.
    bool collectTyped(const QString& text, const QString& label, qint64 atMs);
    // Whether what was collected is a code: anything collected with no field
    // focused, a long enough fast run in the search field.
    bool hasCode() const;
    // Enter, or the silence timer: the trimmed code goes to the commit
    // handler (an empty text when there is none) and the buffer empties.
    void commitNow();
    // The silence timer fired.
    void onSilence();
    // The screen went away: nothing pending may fire.
    void cancel();
    // While this holds (a dialog is open over the cart), a pause does not
    // commit: the code waits and is tried again after the next pause.
    void setHoldWhile(std::function<bool()> hold) { m_hold = std::move(hold); }

    const QString& text() const { return m_buffer; }
    bool isTimerPending() const { return m_timer->isActive(); }

private:
    enum class Source { none, screen, searchField };
    void restartTimer();

    CommitHandler m_onCommit;
    std::unique_ptr<OneShotTimer> m_timer;
    std::function<bool()> m_hold;
    QString m_buffer;
    Source m_source = Source::none;
    qint64 m_lastTypedAt = 0;
};
