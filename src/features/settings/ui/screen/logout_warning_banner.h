#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The pale red notice at the top of the settings page with its logout button.
class LogoutWarningBanner final : public QWidget {
    Q_OBJECT
public:
    explicit LogoutWarningBanner(bool compact, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QString noticeText() const;
    QPushButton* logoutButton() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_compact;
    QLabel* m_notice;
    QPushButton* m_button;
};
