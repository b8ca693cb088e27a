#pragma once

#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "features/analytics/domain/arp_chart_rules.h"

#include <QChartView>
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsItem;
class QHBoxLayout;
class QVBoxLayout;
class QCategoryAxis;
class QAbstractSeries;
class QPieSlice;

namespace ArpChartKit {
inline constexpr QRgb kDarkGreen = Palette::kBrand;
inline constexpr QRgb kEmerald = Palette::kGreen;
inline constexpr QRgb kRed = Palette::kRed;
inline constexpr QRgb kAmber = Palette::kAmber;
inline constexpr QRgb kDarkAmber = Palette::kDeepAmber;
inline constexpr QRgb kLightGrey = Palette::kFieldFill;
inline constexpr QRgb kDarkGrey = Palette::kSegmentText;
inline constexpr QRgb kLightSlate = Palette::kIdleDot;
inline constexpr QRgb kGrey = Palette::kGrey;

// A tick of a hand-labelled axis: where it stands and what it reads.
struct Tick {
    double value = 0;
    QString label;
};
// A value axis that shows exactly the given labels; grid lines stand at
// the ticks. The chart's own axes can only print a number format.
QCategoryAxis* labelledAxis(const QList<Tick>& ticks, double min, double max);
// Gives `axis` exactly these labels in place of those it had.
void setTicks(QCategoryAxis* axis, const QList<Tick>& ticks);
// The room the widest of the ticks' labels takes on an axis, in `font`.
double labelRoom(const QList<Tick>& ticks, const QFont& font);
// 1 when each of `ticks` labels, each taking `room` pixels, can be drawn
// whole on an axis `axisWidth` wide; otherwise how many ticks apart the
// labels must stand to be.
qsizetype tickStride(qsizetype ticks, double axisWidth, double room);
// Evenly spaced ticks from `min` to `max` (both included), `steps` gaps.
QList<double> evenTicks(double min, double max, int steps);
// A "nice" step splitting a span into about `target` parts (1, 2, 2.5 or 5 × 10^n).
double niceStep(double span, int target);
// A ring's slice in `colour`, parted from its neighbours by a white border
// `border` wide, its label white inside it when it has a share to show.
void styleRingSlice(QPieSlice* slice, QRgb colour, int border, bool labelled);
}  // namespace ArpChartKit

// The white panel every analytics card sits on: rounded corners of 16, a
// soft shadow, a header of an icon on a tinted tile and a title, and the
// body under it. It stands in from the page's sides by the window's width
// class, so the page can lay the cards edge to edge.
class ArpCard : public QWidget {
    Q_OBJECT
public:
    struct Look {
        KitIcon icon;
        QRgb accent = ArpChartKit::kDarkGreen;
        QString title;
        int titleSize = 18;
        int padding = 24;
        int headerGap = 24;
        bool sideMargins = true;
    };

    explicit ArpCard(Look look, QWidget* parent = nullptr);

    ArpChartRules::WidthClass widthClass() const { return m_widthClass; }
    QLabel* titleLabel() const { return m_title; }
    void setTitle(const QString& title);
    // A widget on the trailing side of the header.
    void setTrailing(QWidget* widget);
    QVBoxLayout* body() const { return m_body; }
    // A blank card draws nothing at all, not even its panel and header.
    void setBlank(bool blank);
    bool isBlank() const { return m_blank; }

protected:
    // The width class changed (also called once the card first knows it).
    virtual void widthClassChanged() {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followWindowWidth();

    Look m_look;
    QLabel* m_title = nullptr;
    QHBoxLayout* m_header = nullptr;
    QVBoxLayout* m_body = nullptr;
    ArpChartRules::WidthClass m_widthClass = ArpChartRules::WidthClass::wide;
    bool m_widthKnown = false;
    bool m_blank = false;
    QWidget* m_headerRow = nullptr;
};

// A chart with a tooltip of our own drawing, so its colours, its text and
// when it shows are the card's, not the platform's tooltip window.
class ArpChartView final : public QChartView {
    Q_OBJECT
public:
    struct TipLook {
        QRgb fill = ArpChartKit::kDarkGreen;
        double opacity = 0.9;
        int textSize = 14;
        int maxWidth = 0;  // 0: as wide as the text
    };

    explicit ArpChartView(QWidget* parent = nullptr);
    ~ArpChartView() override;

    void setTipLook(TipLook look) { m_tipLook = look; }
    // Shows `text` centred above the chart point `anchor` (chart coordinates).
    void showTip(const QPointF& anchor, const QString& text);
    void hideTip();
    bool isTipShown() const;
    QString tipText() const;

    // Hovering within `radius` pixels of one of the points shows the text
    // made for it; the nearest point wins. The points are placed by the axes
    // of `onAxesOf`.
    void setPointTips(QList<QPointF> points, QAbstractSeries* onAxesOf, double radius,
                      std::function<QString(const QPointF&)> text);

    // Drops the chart's series and axes to be built anew; the tip stays.
    void clearChart();

    // Labels along the bottom on `axis`, one per tick where the chart is wide
    // enough for each to be read; where it is not (a year of days), only
    // every so many ticks, chosen again whenever the chart's width changes.
    // `besideAxis` is the room the chart takes beside the bottom axis (the
    // value axis's labels).
    void setBottomTicks(QCategoryAxis* axis, QList<ArpChartKit::Tick> ticks, double besideAxis);
    // How many ticks apart the bottom labels stand (1: every tick).
    qsizetype bottomTickStride() const { return m_bottomStride; }

signals:
    // The pointer moved to `position`, in the chart's own coordinates.
    void pointerMoved(const QPointF& position);
    void pointerLeft();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void spaceBottomTicks(int width);

    class Tip;
    Tip* m_tip = nullptr;
    TipLook m_tipLook;
    QList<QPointF> m_tipPoints;
    QPointer<QAbstractSeries> m_pointSeries;
    double m_pointRadius = 0;
    std::function<QString(const QPointF&)> m_pointText;
    QPointer<QCategoryAxis> m_bottomAxis;
    QList<ArpChartKit::Tick> m_bottomTicks;
    double m_besideBottomAxis = 0;
    double m_bottomLabelRoom = 0;
    qsizetype m_bottomStride = 0;
};

// A bar of 8 on a light grey track, both with rounded ends, filled from the
// leading side to `share` (0 to 1).
class ArpShareBar final : public QWidget {
    Q_OBJECT
public:
    explicit ArpShareBar(double share, QColor fill, QWidget* parent = nullptr);
    // A fill shading from `leading` to `trailing`.
    ArpShareBar(double share, QColor leading, QColor trailing, QWidget* parent = nullptr);

    double share() const { return m_share; }
    QColor fillColour() const { return m_leading; }
    QSize sizeHint() const override { return {120, 8}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share;
    QColor m_leading;
    QColor m_trailing;
};

// A rank in a rounded square: white on dark green for the first three,
// dark grey on light grey from the fourth on.
class ArpRankBadge final : public QLabel {
    Q_OBJECT
public:
    explicit ArpRankBadge(int rank, QWidget* parent = nullptr);
    bool isPodium() const { return m_podium; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_podium;
};

// One line of text cut with an ellipsis when it does not fit.
class ArpElidedLabel final : public QWidget {
    Q_OBJECT
public:
    ArpElidedLabel(const QString& text, const QFont& font, QRgb colour, QWidget* parent = nullptr);
    const QString& text() const { return m_text; }
    // What is drawn at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QRgb m_colour;
};

// A label whose text starts at the reading start of the interface, also when
// the text itself is in the other script (an English category on an Arabic page).
QLabel* alignToReadingStart(QLabel* label);

// A ranked product's name, cut with an ellipsis, and its revenue in whole
// riyals on the trailing side.
QHBoxLayout* arpProductHeadline(const QString& name, double revenue, int nameSize);

// A legend line: a dot in the colour and the label, and optionally a value
// in the colour, bold, on the trailing side.
QWidget* arpLegendLine(QRgb colour, const QString& label, const QString& value, int dotSize, int labelSize,
                       int labelWeight, QWidget* parent = nullptr);
