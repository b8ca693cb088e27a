#pragma once

#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "features/dashboard/state/dashboard_card_type.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QPointer>

class DashboardCounters;
class QPainter;
class QVariantAnimation;

// One navigation card of the home page: icon, title, subtitle and the live
// counter of its type. Lifts under the pointer; a click, Space or Enter opens
// its page.
class DashboardCard final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHoverMs = 200;
    static constexpr double kLift = 4;
    // The entry's picture of the card is drawn this much finer than the
    // screen, for the frames the entry overshoots.
    static constexpr double kEntryPictureScale = 1.25;
    // Each size and weight the card's face draws its texts in.
    static QList<QFont> faceFonts();
    static inline const QRgb kRestBorder = Palette::kBorder;

    struct Options {
        QString id;
        KitIcon icon;
        QString title;
        QString subtitle;
        QColor accent;
        DashboardCardType type = DashboardCardType::sales;
    };

    DashboardCard(Options options, DashboardCounters* counters, QWidget* parent = nullptr);

    const Options& options() const { return m_options; }
    void setTexts(const QString& title, const QString& subtitle);
    // The badge text now; nothing for a card without a badge.
    std::optional<QString> badgeText() const;
    bool isHovered() const { return m_hovered; }
    // How far the card is drawn above its place (0 at rest, kLift hovered).
    double lift() const { return kLift * m_hoverProgress; }
    QColor borderColor() const;
    // The entry animation's value: 0 is invisible at zero size, 1 in place.
    void setEntry(double value);
    double entry() const { return m_entry; }

    QSize sizeHint() const override { return {260, 180}; }

    // Draws `picture`, whose edge is a clear margin, at the painter's
    // transform and smoothed, as the entry draws its picture of the card: on
    // the calling thread alone.
    static void drawScaledPicture(QPainter& p, const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);
    // The card at rest size, as paintFace draws it, for the entry to scale.
    const QPixmap& entryPicture();
    void paintFace(QPainter& p);
    // The subtitle's lines as drawn in `width` with `font`, kept until either or the text changes.
    const QStringList& subtitleLines(const QFont& font, double width) const;

    struct Wrapped {
        QString text;
        QFont font;
        double width = 0;
        QStringList lines;
    };

    Options m_options;
    QPointer<DashboardCounters> m_counters;
    QVariantAnimation* m_hover;
    double m_hoverProgress = 0;
    double m_entry = 0;
    bool m_hovered = false;
    QPointF m_pressAt;
    mutable std::optional<Wrapped> m_wrapped;
    struct EntryPicture {
        struct Look {
            QSize size;
            qreal ratio = 1;
            std::optional<QString> badge;
            QString title;
            QString subtitle;
            double hover = 0;
            bool down = false;
            bool focused = false;
            Qt::LayoutDirection direction = Qt::LeftToRight;
            QFont font;
            bool operator==(const Look&) const = default;
        };
        Look look;
        QPixmap pixmap;
    };
    std::optional<EntryPicture> m_entryPicture;
    // The badge as last drawn: absent until the card is first drawn.
    std::optional<QString> m_drawnBadge;
};
