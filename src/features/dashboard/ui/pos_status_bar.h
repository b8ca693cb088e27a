#pragma once

#include "core/ui/components/pressable.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;

// One fixed indicator of the status bar.
struct StatusIndicator {
    QString label;
    bool active = false;
};

// The clickable "Refresh" of the status bar: a sync icon and a blue label.
class StatusLink final : public Pressable {
    Q_OBJECT
public:
    explicit StatusLink(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The thin bar drawn along the bottom of the main window.
class PosStatusBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 34;

    explicit PosStatusBar(QWidget* parent = nullptr);

    void setContent(const QList<StatusIndicator>& indicators, const QString& lastUpdateText,
                    const QString& refreshLabel, std::function<void()> onRefresh);

    QString lastUpdateText() const;
    QStringList indicatorLabels() const;
    StatusLink* refreshLink() const { return m_refresh; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // One indicator: its dot (green when active, grey otherwise) and its label.
    QWidget* _dot(const StatusIndicator& indicator);
    QHBoxLayout* m_indicatorRow;
    QList<QWidget*> m_indicatorWidgets;
    QList<StatusIndicator> m_indicators;
    QLabel* m_lastUpdate;
    StatusLink* m_refresh;
    std::function<void()> m_onRefresh;
};

// The status bar of the main window: three fixed indicators and the time of
// the last data change, taken from the change notices (or a press of Refresh).
class PosStatusBarHost final : public QWidget {
    Q_OBJECT
public:
    explicit PosStatusBarHost(QWidget* parent = nullptr);

    // The time part shown after "Last Update: ".
    QString lastUpdate() const { return m_lastUpdate; }
    PosStatusBar* bar() const { return m_bar; }

    void refresh();

private:
    friend class PosStatusBarHostTestAccess;
    // The hour of the 24-hour clock and the minute, two digits each ("09:03").
    static QString _hhmm(const QDateTime& time);
    void markUpdated();
    void rebuild();

    PosStatusBar* m_bar;
    QString m_lastUpdate;
};
