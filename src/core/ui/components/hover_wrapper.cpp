/*
 * Shows one built child widget in a layout without margins and swaps it for a new one when the
 * hover flag flips; the enter and leave handlers set the flag first, because rebuild() passes it
 * to the builder.
 */
#include "core/ui/components/hover_wrapper.h"

#include <QVBoxLayout>

HoverWrapper::HoverWrapper(Builder builder, QWidget* parent) : QWidget(parent), m_builder(std::move(builder)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_Hover);
    rebuild();
}

void HoverWrapper::rebuild() {
    QWidget* next = m_builder ? m_builder(m_hovered) : nullptr;
    if (m_content) {
        layout()->removeWidget(m_content);
        // Deferred, so the old content can finish an event it may still be handling.
        m_content->deleteLater();
    }
    m_content = next;
    if (m_content) layout()->addWidget(m_content);
}

void HoverWrapper::enterEvent(QEnterEvent* event) {
    if (!m_hovered) {
        m_hovered = true;
        rebuild();
    }
    QWidget::enterEvent(event);
}

void HoverWrapper::leaveEvent(QEvent* event) {
    if (m_hovered) {
        m_hovered = false;
        rebuild();
    }
    QWidget::leaveEvent(event);
}
