#pragma once

#include "core/ui/components/pressable.h"

#include <QAbstractButton>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QLabel;

// One segment of the width choice. Its label reads left to right in both
// languages; its rounded end is its outer side, which swaps with the
// reading direction.
class WidthSegment final : public Pressable {
    Q_OBJECT
public:
    enum class Position { first, last };
    WidthSegment(const QString& text, Position position, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Position m_position;
};

// The choice of roll width above a receipt preview: a receipt icon and the
// two segments "80 mm" and "58 mm", exactly one of them selected.
class PaperWidthSelector final : public QWidget {
    Q_OBJECT
public:
    PaperWidthSelector(double width, std::function<void(double)> onChanged, QWidget* parent = nullptr);

    double width() const { return m_width; }
    // The segment of 80 or 58 mm.
    QAbstractButton* segment(double widthMm) const;

private:
    void select(double widthMm);

    double m_width;
    std::function<void(double)> m_onChanged;
    QButtonGroup* m_group;
    QAbstractButton* m_80;
    QAbstractButton* m_58;
    QLabel* m_icon;
};
