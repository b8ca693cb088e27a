#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Held around a modal dialog's QDialog::done: once the windows it blocked
// have been let go, which Qt does first, the dialog's window stops being
// modal for the rest of its hiding, and is modal again, hidden, for its next
// showing. Hiding a modal window, Qt's X11 platform asks the X server where
// the pointer is and which window lies beneath it, to give that window an
// entry the server gives it anyway: round trips that held the turn of the
// click that closed the dialog for as long as the server waited for a core.
class ModalityLetGo final : public QObject {
public:
    explicit ModalityLetGo(QWidget* dialog);
    ~ModalityLetGo() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_dialog;
};
