#pragma once

#include <QWidget>

// A plain white card: 16 px rounded corners, a thin light grey border, its
// child 16 px in from the edges (which keeps it inside the rounded corners).
class SectionCard final : public QWidget {
    Q_OBJECT
public:
    explicit SectionCard(QWidget* child = nullptr, QWidget* parent = nullptr);
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_child = nullptr;
};
