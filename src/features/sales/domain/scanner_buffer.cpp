#include "features/sales/domain/scanner_buffer.h"

#include <QElapsedTimer>

namespace {

qint64 steadyNowMs() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// A gap between two key times; a clock that wrapped or went back counts as
// a break in the run.
bool withinGap(qint64 from, qint64 to, qint64 gap) {
    const qint64 elapsed = to - from;
    return elapsed >= 0 && elapsed <= gap;
}

}  // namespace

QString ScannerBuffer::printable(const QString& text, const QString& label) {
    QString character = text;
    if (character.isEmpty() && label.size() == 1) character = label;
    if (character.isEmpty() || character.at(0).unicode() < 32) return {};
    return character;
}

ScannerBuffer::ScannerBuffer(CommitHandler onCommit, std::unique_ptr<OneShotTimer> timer)
    : m_onCommit(std::move(onCommit)),
      m_timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>()),
      m_now(steadyNowMs) {}

void ScannerBuffer::restartTimer(int ms) {
    if (ms == kSilenceMs) m_rechecks = 0;
    m_timerDueAt = m_now() + ms;
    m_timer->start(ms, [this] { onSilence(); });
}

bool ScannerBuffer::collect(const QString& text, const QString& label, std::optional<qint64> atMs) {
    // What was typed into the search field stays there.
    if (m_source == Source::searchField) m_buffer.clear();
    m_source = Source::screen;
    QString character = printable(text, label);
    // No code starts with a blank: a Space pressed on its own is the focused
    // control's, not the scanner's.
    if (m_buffer.isEmpty() && character.trimmed().isEmpty()) character.clear();
    m_buffer += character;
    if (!character.isEmpty()) {
        m_lastKeyAt = atMs;
        m_pausedCodeEndedAt.reset();
    }
    // Any key of a code on its way restarts the pause; a key that starts
    // nothing has no code to end.
    if (!m_buffer.isEmpty()) restartTimer();
    return !character.isEmpty();
}

bool ScannerBuffer::collectTyped(const QString& text, const QString& label, qint64 atMs) {
    const QString character = printable(text, label);
    if (character.isEmpty()) return false;
    if (m_source != Source::searchField || !withinGap(m_lastTypedAt, atMs, kScannerKeyGapMs)) m_buffer.clear();
    m_source = Source::searchField;
    m_lastTypedAt = atMs;
    m_lastKeyAt = atMs;
    m_pausedCodeEndedAt.reset();
    m_buffer += character;
    restartTimer();
    return true;
}

bool ScannerBuffer::hasCode() const {
    if (m_source == Source::searchField) return m_buffer.size() >= kMinTypedCodeLength;
    return !m_buffer.isEmpty();
}

bool ScannerBuffer::isScanEnter(qint64 atMs) const {
    if (hasCode()) return true;
    return m_pausedCodeEndedAt && withinGap(*m_pausedCodeEndedAt, atMs, kSilenceMs);
}

void ScannerBuffer::commit(bool byEnter) {
    m_timer->cancel();
    const bool code = hasCode();
    m_committing = {m_source == Source::searchField && code, byEnter};
    const QString text = code ? m_buffer.trimmed() : QString();
    // Only a code the pause ended may still have its Enter to come.
    m_pausedCodeEndedAt = !byEnter && code ? m_lastKeyAt : std::nullopt;
    m_buffer.clear();
    m_source = Source::none;
    if (m_onCommit) m_onCommit(text);
    m_committing = {};
}

void ScannerBuffer::commitNow() { commit(true); }

void ScannerBuffer::onSilence() {
    if (m_hold && m_hold()) {
        restartTimer();
        return;
    }
    // A few looks at most: on a machine that stays that busy the code is
    // committed all the same.
    if (m_now() - m_timerDueAt > kLateMs && m_rechecks < kMaxRechecks) {
        ++m_rechecks;
        restartTimer(kRecheckMs);
        return;
    }
    commit(false);
}

void ScannerBuffer::cancel() {
    m_timer->cancel();
    m_buffer.clear();
    m_source = Source::none;
    m_pausedCodeEndedAt.reset();
}
