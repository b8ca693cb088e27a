#pragma once

#include <QWidget>

class AnimatedValue;
class QPushButton;

// The AR / EN switch: the current language's half is filled dark green.
class LanguageToggle final : public QWidget {
    Q_OBJECT
public:
    explicit LanguageToggle(QWidget* parent = nullptr);

    bool isArabic() const;
    QRect arButtonRect() const;
    QRect enButtonRect() const;

    QSize sizeHint() const override { return {112, 36}; }

signals:
    // Asked for even when that language is already on.
    void languageRequested(const QString& languageCode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void select(const QString& code);
    AnimatedValue* m_arabic;
};
