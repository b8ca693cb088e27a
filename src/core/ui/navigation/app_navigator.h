#pragma once

#include <QObject>
#include <QPointer>
#include <QStackedWidget>

class QWidget;

// The root view's page stack. Pages handed in are owned by the stack; a page
// that leaves it is deleted once control returns to the event loop, so a page
// may replace itself from its own slot.
class AppNavigator final : public QObject {
    Q_OBJECT
public:
    static AppNavigator& instance();

    // The stack the root view shows; pages pushed before it is set are kept
    // and shown once it is.
    void setHost(QStackedWidget* host);
    QStackedWidget* host() const { return m_host; }

    void push(QWidget* page);
    // Replaces the top page (or pushes when the stack is empty).
    void replace(QWidget* page);
    void pop();
    // Clears the whole stack, then shows `page`.
    void replaceAll(QWidget* page);

    QWidget* current() const;
    int depth() const;

signals:
    void currentChanged(QWidget* page);

private:
    AppNavigator() = default;
    void retire(QWidget* page);

    QPointer<QStackedWidget> m_host;
};
