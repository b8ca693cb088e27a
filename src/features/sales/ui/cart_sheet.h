#pragma once

#include <QWidget>

#include <functional>

// The narrow layout's cart: a sheet over the page, 85 % of its height at
// first, dragged by its handle between 50 % and 95 %. A tap on the dimmed
// page above it closes it.
class CartSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kInitial = 0.85;
    static constexpr double kMin = 0.5;
    static constexpr double kMax = 0.95;

    // `makeContent` builds what the sheet holds, parented to the sheet.
    CartSheet(QWidget* page, const std::function<QWidget*(QWidget*)>& makeContent);

    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    QWidget* content() const { return m_content; }
    QRect sheetRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QWidget* m_content;
    double m_fraction = kInitial;
    bool m_dragging = false;
    int m_dragStartY = 0;
    double m_dragStartFraction = 0;
};
