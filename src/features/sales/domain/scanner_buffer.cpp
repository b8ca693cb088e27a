#include "features/sales/domain/scanner_buffer.h"

QString ScannerBuffer::printable(const QString& text, const QString& label) {
    QString character = text;
    if (character.isEmpty() && label.size() == 1) character = label;
    if (character.isEmpty() || character.at(0).unicode() < 32) return {};
    return character;
}

ScannerBuffer::ScannerBuffer(CommitHandler onCommit, std::unique_ptr<OneShotTimer> timer)
    : m_onCommit(std::move(onCommit)), m_timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>()) {}

void ScannerBuffer::restartTimer() {
    m_timer->start(kSilenceMs, [this] { onSilence(); });
}

bool ScannerBuffer::collect(const QString& text, const QString& label) {
    // What was typed into the search field stays there.
    if (m_source == Source::searchField) m_buffer.clear();
    m_source = Source::screen;
    const QString character = printable(text, label);
    m_buffer += character;
    restartTimer();
    return !character.isEmpty();
}

bool ScannerBuffer::collectTyped(const QString& text, const QString& label, qint64 atMs) {
    const QString character = printable(text, label);
    if (character.isEmpty()) return false;
    if (m_source != Source::searchField || atMs - m_lastTypedAt > kScannerKeyGapMs) m_buffer.clear();
    m_source = Source::searchField;
    m_lastTypedAt = atMs;
    m_buffer += character;
    restartTimer();
    return true;
}

bool ScannerBuffer::hasCode() const {
    if (m_source == Source::searchField) return m_buffer.size() >= kMinTypedCodeLength;
    return !m_buffer.isEmpty();
}

void ScannerBuffer::commitNow() {
    m_timer->cancel();
    const QString code = hasCode() ? m_buffer.trimmed() : QString();
    m_buffer.clear();
    m_source = Source::none;
    if (m_onCommit) m_onCommit(code);
}

void ScannerBuffer::onSilence() {
    if (m_hold && m_hold()) {
        restartTimer();
        return;
    }
    commitNow();
}

void ScannerBuffer::cancel() {
    m_timer->cancel();
    m_buffer.clear();
    m_source = Source::none;
}
