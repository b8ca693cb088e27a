#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class AnimatedValue;
class QLabel;

// The five stars of the About dialog. The chosen rating is kept for the rest
// of the run (a new widget starts with it) but is neither stored nor sent;
// five stars open the maker's map page for a public review.
class StarRatingWidget final : public QWidget {
    Q_OBJECT
public:
    explicit StarRatingWidget(bool isAr, QWidget* parent = nullptr);

    std::optional<int> hoveredStar() const { return m_hovered; }
    std::optional<int> rating() const { return m_rating; }
    // The star under the pointer, else the chosen rating, else 0.
    int shownValue() const { return m_hovered.value_or(m_rating.value_or(0)); }
    QRect starRect(int star) const;  // star 1 to 5
    QString titleText() const;
    QString thanksText() const;  // empty while nothing is chosen
    bool thanksShown() const;

    // The rating chosen in this run, if any.
    static std::optional<int> lastRating();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class StarRatingTestAccess;
    void _handleRating(int stars);
    // Tests only: forget it, as a restart does.
    static void _reset();
    int starAt(const QPoint& position) const;
    void setHovered(std::optional<int> star);
    void refreshThanks();

    bool m_isAr;
    std::optional<int> m_hovered;
    std::optional<int> m_rating;
    QLabel* m_title;
    QWidget* m_stars;
    QLabel* m_thanks;
    QList<AnimatedValue*> m_grow;
    AnimatedValue* m_thanksFade;
};
