/*
 * Holds one child widget in a layout and paints a rounded panel behind it; the child can be
 * replaced later, and null leaves the card empty.
 */
#include "core/ui/components/section_card.h"

#include "core/theme/palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SectionCard::SectionCard(QWidget* child, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    setChild(child);
}

void SectionCard::setChild(QWidget* child) {
    if (m_child) {
        layout()->removeWidget(m_child);
        // Deletion waits for the event loop, so a child can be replaced from within one of its own
        // signals.
        m_child->deleteLater();
    }
    m_child = child;
    if (child) layout()->addWidget(child);
}

void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(QColor(Palette::kBorder), 1));
    p.drawPath(path);
}
