#pragma once

#include "features/sessions/ui/session_history_screen.h"

#include <QWidget>

class QPainter;
class ScreenHeader;

// The side bar's sessions page: the page header over a card holding the
// day history, whose panes do all the work.
class SessionsDashboardScreen final : public QWidget {
    Q_OBJECT
public:
    explicit SessionsDashboardScreen(SessionHistoryScreen::Dependencies deps, QWidget* parent = nullptr);

    // The even page margin for a window of logical width `windowWidth`.
    static int marginFor(int windowWidth);

    // The white card the history sits in, drawn whole over the page's
    // colour `ground` to fill `area`.
    static void paintCard(QPainter& painter, const QRect& area, const QColor& ground);

    ScreenHeader* header() const { return m_header; }
    SessionHistoryScreen* history() const { return m_history; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyMargin();

    ScreenHeader* m_header;
    SessionHistoryScreen* m_history;
    int m_windowWidth = -1;
};
