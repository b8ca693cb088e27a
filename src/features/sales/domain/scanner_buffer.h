#pragma once

#include "features/sales/domain/one_shot_timer.h"

#include <QString>

#include <functional>
#include <memory>

// The characters a keyboard-wedge scanner types while no text field has the
// focus. A code is committed at Enter, or after 120 ms without a key.
class ScannerBuffer {
public:
    static constexpr int kSilenceMs = 120;
    using CommitHandler = std::function<void(const QString& code)>;

    explicit ScannerBuffer(CommitHandler onCommit, std::unique_ptr<OneShotTimer> timer = nullptr);

    // One key: `text` is the key's character text, `label` its printed label
    // (used when the key has no text and the label is one character).
    // Printable characters are appended; every key restarts the silence
    // timer. Returns whether the buffer grew.
    bool collect(const QString& text, const QString& label = {});
    // Enter, or the silence timer: the trimmed buffer goes to the commit
    // handler (also when it is empty) and the buffer empties.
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
    CommitHandler m_onCommit;
    std::unique_ptr<OneShotTimer> m_timer;
    std::function<bool()> m_hold;
    QString m_buffer;
};
