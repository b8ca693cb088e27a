#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QVariantAnimation;

// Swaps its child with a quiet transition: a child with a new key fades in
// while growing from 98.5 % to full size; the old one fades out.
class SubtleSwitcher final : public QWidget {
    Q_OBJECT
public:
    explicit SubtleSwitcher(int durationMs = 240, QWidget* parent = nullptr);

    // Takes `child`; the same key as the current child replaces it without a transition.
    void setChild(QWidget* child, const QString& key);
    QWidget* currentChild() const { return m_current; }
    QString currentKey() const { return m_key; }
    bool isSwitching() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(double t);

    int m_duration;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_old;
    QString m_key;
    QVariantAnimation* m_animation;
};
