/*
 * Turns a plain widget into a frameless rounded panel by hanging event filters on it as child
 * objects, so the dialog needs no special base class. prepare() sets the window flags and, when
 * there is a parent, adds an Underlay that grabs the parent window's pixels. paintPanel() finds
 * that Underlay among the dialog's children and draws its picture before the panel, so the picture
 * stays visible only at the corners. frame() adds a PanelPainter, which calls paintPanel() on each
 * paint event.
 */
#include "core/ui/components/rounded_dialog.h"

#include "core/theme/palette.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace {

// Keeps the picture of what lies under its dialog.
class Underlay final : public QObject {
public:
    explicit Underlay(QWidget* dialog) : QObject(dialog), m_dialog(dialog) { dialog->installEventFilter(this); }

    const QPixmap& picture() const { return m_picture; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_dialog &&
            (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize))
            take();
        return QObject::eventFilter(watched, event);
    }

private:
    void take() {
        QWidget* parent = m_dialog->parentWidget();
        // Moves and resizes that come before the dialog is visible are skipped; the show event
        // takes the first picture.
        if (!parent || !m_dialog->isVisible()) return;
        QWidget* host = parent->window();
        // The dialog is a window of its own, so its corner goes through global coordinates: at
        // (300, 200) over a host at (100, 50), the area starts at (200, 150).
        const QRect area(host->mapFromGlobal(m_dialog->mapToGlobal(QPoint(0, 0))), m_dialog->size());
        m_picture = host->grab(area);
        m_dialog->update();
    }

    QWidget* m_dialog;
    QPixmap m_picture;
};

// Underlay has no meta-object of its own, so findChild would take any child
// (a layout, a timer) for one: the type is checked by RTTI instead.
Underlay* underlayOf(const QWidget* dialog) {
    for (QObject* child : dialog->children()) {
        if (auto* underlay = dynamic_cast<Underlay*>(child)) return underlay;
    }
    return nullptr;
}

// Paints the panel before the dialog's children paint themselves.
class PanelPainter final : public QObject {
public:
    PanelPainter(QWidget* dialog, double radius) : QObject(dialog), m_radius(radius) {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) RoundedDialog::paintPanel(static_cast<QWidget*>(watched), m_radius);
        // The event is passed on, so the dialog's own painting still runs, on top of the panel.
        return QObject::eventFilter(watched, event);
    }

private:
    double m_radius;
};

}  // namespace

namespace RoundedDialog {

void prepare(QWidget* dialog) {
    // Changing the flags hides a window already on screen, so call this before showing the dialog.
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    if (!dialog->parentWidget()) {
        dialog->setAttribute(Qt::WA_TranslucentBackground);
        return;
    }
    if (!underlayOf(dialog)) new Underlay(dialog);
}

void paintPanel(QWidget* dialog, double radius) {
    QPainter p(dialog);
    p.setRenderHint(QPainter::Antialiasing);
    if (const Underlay* underlay = underlayOf(dialog); underlay && !underlay->picture().isNull())
        p.drawPixmap(QPoint(0, 0), underlay->picture());
    QPainterPath path;
    path.addRoundedRect(QRectF(dialog->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(QColor(Palette::kBorder), 1));
    p.drawPath(path);
}

void frame(QWidget* dialog, double radius) {
    prepare(dialog);
    new PanelPainter(dialog, radius);
}

}  // namespace RoundedDialog
