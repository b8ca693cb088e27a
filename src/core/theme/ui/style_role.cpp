#include "core/theme/ui/style_role.h"

#include <QChildEvent>

namespace StyleRole {

namespace {

constexpr char kOnClearPage[] = "onClearPage";

// Marks what joins a clear page and follows it down. A child is announced to
// its parent from its own base constructor, before its class asks the style
// for anything, so the mark is there for its first look.
class ClearPageMarker : public QObject {
public:
    explicit ClearPageMarker(QWidget* page) : QObject(page) {}

    void follow(QWidget* widget) {
        widget->installEventFilter(this);
        for (QObject* child : widget->children())
            if (child->isWidgetType()) mark(static_cast<QWidget*>(child));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType()) mark(static_cast<QWidget*>(child));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void mark(QWidget* widget) {
        if (widget->property(kOnClearPage).toBool()) return;
        StyleRole::setProperty(widget, kOnClearPage, true);
        follow(widget);
    }
};

}  // namespace

void clearPage(QWidget* page) {
    setProperty(page, "role", QStringLiteral("clearPage"));
    auto* marker = new ClearPageMarker(page);
    marker->follow(page);
}

}  // namespace StyleRole
