#pragma once

#include <QWidget>

// Wraps the application's root view and lays it out in the direction of the
// current interface language (right-to-left for Arabic).
class MessageOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit MessageOverlay(QWidget* child, QWidget* parent = nullptr);
    QWidget* child() const { return m_child; }

private:
    void followLanguage();
    QWidget* m_child;
};
