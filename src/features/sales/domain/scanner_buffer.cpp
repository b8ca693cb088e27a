#include "features/sales/domain/scanner_buffer.h"

#include <QElapsedTimer>

#include <utility>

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
    if (m_source == Source::searchField) {
        m_buffer.clear();
        m_typedAt.clear();
    }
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
    if (m_source != Source::searchField) {
        m_buffer.clear();
        m_typedAt.clear();
    }
    m_source = Source::searchField;
    m_lastKeyAt = atMs;
    m_pausedCodeEndedAt.reset();
    m_buffer += character;
    for (qsizetype i = 0; i < character.size(); ++i) m_typedAt.append(atMs);
    // What a search field holds is short; a code is at its end.
    if (m_buffer.size() > kTypedKeysKept) {
        m_buffer.remove(0, m_buffer.size() - kTypedKeysKept);
        m_typedAt.remove(0, m_typedAt.size() - kTypedKeysKept);
    }
    restartTimer();
    return true;
}

qsizetype ScannerBuffer::typedCodeStart() const {
    // The run of the last keys typed at a scanner's speed: each within
    // kScannerKeyGapMs of the one before, the last one too. A busy machine
    // now and then hands one key of a scan over late: one gap of the run may
    // be longer, up to kLateKeyMs, and when it is longer than twice a
    // scanner's gap, the run had kept a scanner's pace for a few keys before
    // it. A hand keeps neither.
    const qsizetype last = m_typedAt.size() - 1;
    qsizetype start = last;
    std::optional<qsizetype> late;  // the key after the one late gap
    for (qsizetype i = last - 1; i >= 0; --i) {
        const qint64 gap = m_typedAt[i + 1] - m_typedAt[i];
        if (gap < 0 || gap > kLateKeyMs) break;
        if (gap > kScannerKeyGapMs) {
            if (late || i + 1 == last) break;
            late = i + 1;
        }
        const bool paced =
            !late || m_typedAt[*late] - m_typedAt[*late - 1] <= 2 * kScannerKeyGapMs || *late - i >= kPacedKeys;
        if (paced) start = i;
    }
    return start;
}

bool ScannerBuffer::hasCode() const {
    if (m_source == Source::searchField)
        return !m_buffer.isEmpty() && m_buffer.size() - typedCodeStart() >= kMinTypedCodeLength;
    return !m_buffer.isEmpty();
}

bool ScannerBuffer::isScanEnter(qint64 atMs) const {
    if (hasCode()) return true;
    return m_pausedCodeEndedAt && withinGap(*m_pausedCodeEndedAt, atMs, kSilenceMs);
}

void ScannerBuffer::commit(bool byEnter) {
    m_timer->cancel();
    const QString typed = m_buffer;
    const QList<qint64> typedAt = m_typedAt;
    const Source source = m_source;
    const bool code = hasCode();
    m_committing = {m_source == Source::searchField && code, byEnter};
    const QString text =
        code ? (source == Source::searchField ? typed.mid(typedCodeStart()) : typed).trimmed() : QString();
    // Only a code the pause ended may still have its Enter to come.
    m_pausedCodeEndedAt = !byEnter && code ? m_lastKeyAt : std::nullopt;
    m_buffer.clear();
    m_typedAt.clear();
    m_source = Source::none;
    m_keepTyped = false;
    if (m_onCommit) m_onCommit(text);
    m_committing = {};
    // The rest of a code the pause cut short may still come: it goes on
    // from the keys typed so far.
    if (std::exchange(m_keepTyped, false) && m_buffer.isEmpty()) {
        m_buffer = typed;
        m_typedAt = typedAt;
        m_source = source;
    }
}

void ScannerBuffer::commitNow() { commit(true); }

void ScannerBuffer::onSilence() {
    if (m_hold && m_hold()) {
        restartTimer();
        return;
    }
    // Keys typed into the search field that are no code yet are the
    // field's: the pause leaves them be, and a scanner's next key, should a
    // busy machine have held it back, goes on from them.
    if (m_source == Source::searchField && !hasCode()) return;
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
    m_typedAt.clear();
    m_source = Source::none;
    m_pausedCodeEndedAt.reset();
}
