#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QStyle>
#include <QVariant>
#include <QWidget>

// A widget's look is keyed by its object name or a `role` (or state) property
// in the theme's style sheet. A property that changes after the widget was
// first shown only takes effect once the style looks at the widget again.
namespace StyleRole {

inline void setProperty(QWidget* widget, const char* name, const QVariant& value) {
    if (widget->property(name) == value) return;
    widget->setProperty(name, value);
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

inline void set(QWidget* widget, const char* role) { setProperty(widget, "role", QString::fromLatin1(role)); }

// Styles a widget and everything in it again, as giving it a style sheet of its
// own does: for a table whose header Qt had already styled before the table got
// the name its rules are keyed by.
inline void restyle(QWidget* widget) {
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    for (QWidget* w : widgets) {
        if (!w->testAttribute(Qt::WA_WState_Polished)) continue;
        w->style()->unpolish(w);
        w->style()->polish(w);
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &change);
    }
}

// Makes a page whose ground, and that of everything on it, stays see-through
// unless the sheet names a widget: the page gets the `clearPage` role and
// each widget on it, now or added later, the `onClearPage` property the
// sheet keys that on. A rule keyed on the page as an ancestor would be
// checked against every widget of the application by walking up its parents.
void clearPage(QWidget* page);

}  // namespace StyleRole
