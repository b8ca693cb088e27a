#include "features/sales/domain/scanner_buffer.h"

ScannerBuffer::ScannerBuffer(CommitHandler onCommit, std::unique_ptr<OneShotTimer> timer)
    : m_onCommit(std::move(onCommit)), m_timer(timer ? std::move(timer) : std::make_unique<QtOneShotTimer>()) {}

bool ScannerBuffer::collect(const QString& text, const QString& label) {
    QString character = text;
    if (character.isEmpty() && label.size() == 1) character = label;
    bool grew = false;
    if (!character.isEmpty() && character.at(0).unicode() >= 32) {
        m_buffer += character;
        grew = true;
    }
    m_timer->start(kSilenceMs, [this] { onSilence(); });
    return grew;
}

void ScannerBuffer::commitNow() {
    m_timer->cancel();
    const QString code = m_buffer.trimmed();
    m_buffer.clear();
    if (m_onCommit) m_onCommit(code);
}

void ScannerBuffer::onSilence() {
    if (m_hold && m_hold()) {
        m_timer->start(kSilenceMs, [this] { onSilence(); });
        return;
    }
    commitNow();
}

void ScannerBuffer::cancel() {
    m_timer->cancel();
    m_buffer.clear();
}
