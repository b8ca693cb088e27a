#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// Fills `host` with `ground`, so that whatever a widget on it leaves
// see-through reads back as that colour in a grab.
inline void fillWithGround(QWidget& host, const QColor& ground) {
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, ground);
    host.setPalette(palette);
}
