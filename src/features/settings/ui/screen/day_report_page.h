#pragma once

#include "features/sessions/data/daily_report.h"

#include <QWidget>

class QGridLayout;
class QPushButton;

// The figures of a day that was just closed, on a page of their own. With
// `logoutOnClose` the page cannot be backed out of: leaving it, by its close
// button or a back key, logs the user out and shows the login screen with
// every other page removed.
class DayReportPage final : public QWidget {
    Q_OBJECT
public:
    DayReportPage(DailyReport report, bool logoutOnClose, QWidget* parent = nullptr);

    const DailyReport& report() const { return m_report; }
    bool logoutOnClose() const { return m_logoutOnClose; }
    QPushButton* closeButton() const { return m_close; }
    // The texts of the figures as shown, label → value (for tests).
    QList<QPair<QString, QString>> shownFigures() const { return m_figures; }

    // The close action of the title bar.
    void leave();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QWidget* buildTitleBar();
    QGridLayout* buildFigureTiles();
    QWidget* buildShiftDetails(QWidget* body);
    QWidget* buildTopProducts(QWidget* body);
    QWidget* figureTile(const QString& label, const QString& value, const QColor& accent);
    QWidget* infoRow(const QString& label, const QString& value);

    DailyReport m_report;
    bool m_logoutOnClose;
    QPushButton* m_close = nullptr;
    QList<QPair<QString, QString>> m_figures;
};
