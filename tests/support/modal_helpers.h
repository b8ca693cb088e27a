#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `act` once the next modal dialog is open. A failed check
// inside `act` returns early, so a dialog still open afterwards is closed:
// never leave it hanging. A test that expects no dialog passes a `scope` that
// ends with it: the poll, and whatever `act` refers to, must not outlive the test.
inline void whenModalOpens(std::function<void(QWidget*)> act, QObject* scope = nullptr) {
    auto* poll = new QTimer(scope);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            // A dialog that deletes itself once closed may be gone by the time `act` returns.
            QPointer<QWidget> still(modal);
            act(modal);
            if (auto* dialog = qobject_cast<QDialog*>(still.data()); dialog && dialog->isVisible()) dialog->reject();
        }
    });
    poll->start();
}
