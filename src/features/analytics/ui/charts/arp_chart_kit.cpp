/*
 * Supplies the shared parts of the analytics charts: axis and tick arithmetic, a titled card, a
 * chart view with hover tips, and small painted widgets for shares, ranks and legends. The view
 * keeps the full list of bottom ticks and, whenever its width changes, works out how many labels
 * fit and puts just those on the axis. Its tips are found by mapping data points to pixels at each
 * mouse move, so they stay right after a resize. The card follows the page's width for its margins
 * and reports when it passes into another width class. Text and fills that are painted by hand
 * work out their own side from the reading direction.
 */
#include "features/analytics/ui/charts/arp_chart_kit.h"
#include "core/theme/palette.h"
#include "features/analytics/ui/arp_widgets.h"

#include "core/theme/ui/style_role.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_text.h"

#include <QCategoryAxis>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QPieSlice>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QVBoxLayout>
#include <QAbstractSeries>

#include <cmath>

namespace ArpChartKit {

// The white border is what parts neighbouring slices, and the label is white to be read on the
// slice's own colour.
void styleRingSlice(QPieSlice* slice, QRgb colour, int border, bool labelled) {
    slice->setColor(QColor(colour));
    slice->setBorderColor(QColor(Palette::kWhite));
    slice->setBorderWidth(border);
    slice->setLabelVisible(labelled);
    slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
    slice->setLabelColor(QColor(Palette::kWhite));
}

// Returns an axis with no parent, which is the caller's until a chart takes it. The start value
// goes in before the ticks because the first category begins from it. Labels stand on their values
// rather than midway between two.
QCategoryAxis* labelledAxis(const QList<Tick>& ticks, double min, double max) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(min, max);
    axis->setStartValue(min);
    setTicks(axis, ticks);
    axis->setLineVisible(false);
    return axis;
}

// Replaces the axis's labels with these. Ticks must come in rising order of value, because a
// category axis refuses one that does not end beyond the one before.
void setTicks(QCategoryAxis* axis, const QList<Tick>& ticks) {
    const QStringList old = axis->categoriesLabels();
    // The last first, so that no category's start moves on the way.
    for (auto label = old.crbegin(); label != old.crend(); ++label) axis->remove(*label);
    // Labels must differ to be kept; zero-width spaces keep two equal texts
    // (the same month of two years) apart, one more per position. Every
    // label is laid out when the chart is, and a year of days padded so
    // took a third of a second; past kPaddedTicks, where a label has a few
    // pixels and none is drawn, only a repeat is padded.
    constexpr qsizetype kPaddedTicks = 100;
    QString pad;
    QSet<QString> used;
    for (const Tick& tick : ticks) {
        // Jan, Feb, Jan are added with none, one and two zero-width spaces, so the two Jans differ
        // yet look alike.
        if (ticks.size() <= kPaddedTicks) {
            axis->append(tick.label + pad, tick.value);
            pad += QChar(0x200B);
            continue;
        }
        // The padded text is what gets remembered, so a third "5" finds both "5" and "5" with one
        // space taken and ends up with two.
        QString label = tick.label;
        while (used.contains(label)) label += QChar(0x200B);
        used.insert(label);
        axis->append(label, tick.value);
    }
}

// Gives the width that one label needs, judged by the widest, since the labels are given equal
// shares. A widest text of 30 pixels needs 39; an empty list still yields the 9 of margin and
// padding.
double labelRoom(const QList<Tick>& ticks, const QFont& font) {
    // The chart library lays a label out with half a pixel of margin on each
    // side and 4 pixels of padding beyond that.
    constexpr double kMargin = 0.5;
    constexpr double kPadding = 4;
    const QFontMetricsF metrics(font);
    double widest = 0;
    // A year of days repeats the same 31 labels: each is measured once.
    QSet<QString> measured;
    for (const Tick& tick : ticks) {
        if (measured.contains(tick.label)) continue;
        measured.insert(tick.label);
        widest = std::max(widest, metrics.horizontalAdvance(tick.label));
    }
    return widest + 2 * kMargin + 2 * kPadding;
}

// Finds the smallest stride at which the labels left have enough room. With 31 ticks, 600 pixels
// and a need of 39, stride 1 gives 18.75 each, 2 gives about 35 and 3 gives 50, so every third is
// kept.
qsizetype tickStride(qsizetype ticks, double axisWidth, double room) {
    // The chart library shares the axis's width among the labels and the
    // axis's start, and cuts a label with less room than it needs down to an
    // ellipsis.
    const auto fits = [&](qsizetype stride) {
        // Rounded up, as the first tick is kept along with each one a full stride on: 31 ticks at
        // stride 3 count as 11.
        const qsizetype kept = (ticks + stride - 1) / stride;
        return room <= axisWidth / double(kept + 1);
    };
    if (ticks <= 1 || fits(1)) return 1;
    // If no stride fits, the search stops at the number of ticks, which leaves a single label.
    qsizetype stride = 2;
    while (stride < ticks && !fits(stride)) ++stride;
    return stride;
}

// Gives one value more than there are steps, both ends included: 0 to 100 in 4 steps is 0, 25, 50,
// 75, 100. Each is worked out from the ends, so rounding does not build up. Fewer than one step
// gives just the ends.
QList<double> evenTicks(double min, double max, int steps) {
    QList<double> out;
    if (steps < 1) return {min, max};
    for (int i = 0; i <= steps; ++i) out.append(min + (max - min) * i / steps);
    return out;
}

// Rounds a step up to 1, 2, 2.5, 5 or 10 times a power of ten. A span of 930 with a target of 4 is
// 232.5 raw, its power is 100, and the result is 250. Rounding up means no more than about
// `target` steps are needed.
double niceStep(double span, int target) {
    // Written as a negation so that NaN is caught along with zero and negative spans, before the
    // logarithm.
    if (!(span > 0) || target < 1) return 1;
    const double raw = span / target;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= factor * magnitude) return factor * magnitude;
    return 10 * magnitude;
}

}  // namespace ArpChartKit

// --- ArpCard ---

ArpCard::ArpCard(Look look, QWidget* parent) : QWidget(parent), m_look(std::move(look)) {
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(m_look.headerGap);

    // The header sits in a widget of its own, not a bare layout, so that setBlank() can hide it in
    // one go.
    m_headerRow = new QWidget;
    m_header = new QHBoxLayout(m_headerRow);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(12);
    auto* tile = new QLabel;
    tile->setFixedSize(40, 40);
    tile->setAlignment(Qt::AlignCenter);
    QColor tint(m_look.accent);
    tint.setAlphaF(0.1);
    tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(tint.name(QColor::HexArgb)));
    tile->setPixmap(m_look.icon.toIcon(QColor(m_look.accent), 22).pixmap(22, 22));
    m_header->addWidget(tile);
    m_title = KitText::label(m_look.title, m_look.titleSize, QFont::Bold, Palette::kText);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_header->addWidget(m_title, 1);
    outer->addWidget(m_headerRow);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    outer->addLayout(m_body);
    followWindowWidth();
}

// Takes away the header and the painted panel but leaves whatever is in the body as it was.
void ArpCard::setBlank(bool blank) {
    m_blank = blank;
    m_headerRow->setVisible(!blank);
    update();
}

void ArpCard::setTitle(const QString& title) { m_title->setText(title); }

// The title holds the row's stretch, so the widget lands at the far end. A second call adds
// another beside it rather than replacing the first.
void ArpCard::setTrailing(QWidget* widget) { m_header->addWidget(widget, 0, Qt::AlignVCenter); }

// Sets the margins on each call, but calls widthClassChanged() just when the class differs from
// the last one seen. Resizing within one class therefore costs no rebuilding.
void ArpCard::followWindowWidth() {
    const auto width = ArpChartRules::widthClass(ArpUi::pageWidthOf(this));
    const int side = m_look.sideMargins ? ArpChartRules::sideMargin(width) : 0;
    // Room under the panel for its shadow.
    layout()->setContentsMargins(side + m_look.padding, m_look.padding, side + m_look.padding, m_look.padding + 6);
    // The flag is needed for the first call, when the stored class has not been worked out yet and
    // could match by chance.
    if (m_widthKnown && width == m_widthClass) return;
    m_widthClass = width;
    m_widthKnown = true;
    widthClassChanged();
}

void ArpCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWindowWidth();
}

void ArpCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followWindowWidth();
}

void ArpCard::paintEvent(QPaintEvent*) {
    if (m_blank) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int side = m_look.sideMargins ? ArpChartRules::sideMargin(m_widthClass) : 0;
    // Matches the layout's margins: the same side inset, and the 6 pixels kept free below for the
    // shadow. Changing one without the other would put the content off the panel.
    const QRectF panel = QRectF(rect()).adjusted(side, 0, -side, -6);
    // Painted before the panel, which then covers the part of the shadow that lies under it.
    KitPainting::paintBoxShadow(painter, panel, 16, Palette::withAlpha(Palette::kBlack, 14), 10, 0, {0, 3});
    QPainterPath path;
    path.addRoundedRect(panel, 16, 16);
    painter.fillPath(path, QColor(Palette::kWhite));
}

// --- ArpChartView ---

class ArpChartView::Tip final : public QGraphicsItem {
public:
    explicit Tip(QGraphicsItem* parent = nullptr) : QGraphicsItem(parent) { setZValue(100); }

    // Sizes the box to the text, then places it centred above the anchor with a gap of 10 pixels.
    // The anchor and the bounds are in the parent item's coordinates.
    void set(const QString& text, const QPointF& anchor, const TipLook& look, const QRectF& bounds) {
        // Must come before m_box changes, because boundingRect() returns it and the scene has to
        // clear the old area first.
        prepareGeometryChange();
        m_text = text;
        m_look = look;
        m_font = KitText::font(look.textSize, QFont::Bold);
        const QFontMetricsF metrics(m_font);
        // A limit of 120 leaves 104 for the text between the paddings. Zero or less means no
        // limit, so the text breaks just at its own line breaks.
        const double wrap = look.maxWidth > 0 ? look.maxWidth - 2 * kPadding : 1e6;
        const QRectF textRect =
            metrics.boundingRect(QRectF(0, 0, wrap, 1e6), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        m_box = QRectF(0, 0, textRect.width() + 2 * kPadding, textRect.height() + 2 * kPadding);
        QPointF topLeft(anchor.x() - m_box.width() / 2, anchor.y() - m_box.height() - 10);
        // Keeps the box inside the sides: one 80 wide over an anchor at 20 would start at -20 and
        // is moved to 0. The inner maximum keeps the upper limit from falling below the lower when
        // the box is wider than the chart, which std::clamp does not allow.
        topLeft.setX(std::clamp(topLeft.x(), bounds.left(), std::max(bounds.left(), bounds.right() - m_box.width())));
        // With no room above, the tip goes below the anchor instead.
        if (topLeft.y() < bounds.top()) topLeft.setY(anchor.y() + 10);
        setPos(topLeft);
        show();
        update();
    }
    const QString& text() const { return m_text; }

    QRectF boundingRect() const override { return m_box; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill(m_look.fill);
        fill.setAlphaF(m_look.opacity);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(m_box, 8, 8);
        painter->setPen(QColor(Palette::kWhite));
        painter->setFont(m_font);
        painter->drawText(m_box.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignCenter | Qt::TextWordWrap,
                          m_text);
    }

private:
    static constexpr double kPadding = 8;
    QString m_text;
    TipLook m_look;
    QFont m_font;
    QRectF m_box;
};

ArpChartView::ArpChartView(QWidget* parent) : QChartView(parent) {
    // Most of a chart's items move whenever it is laid out, and a year's
    // daily chart has thousands: a search index of the scene would be kept
    // up through every layout and deletion for the odd hover.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    setRenderHint(QPainter::Antialiasing);
    setFrameShape(QFrame::NoFrame);
    // See-through by the theme's rule: a sheet of its own styled the view,
    // its viewport and its scroll bars apart, for every chart on the page.
    StyleRole::set(this, "clear");
    viewport()->setAutoFillBackground(false);
    setMouseTracking(true);
    // Hover without a button pressed reaches the bars and slices.
    viewport()->setMouseTracking(true);
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins({0, 0, 0, 0});
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // As a child item of the chart it moves and is deleted with it, and its positions are in the
    // chart's coordinates.
    m_tip = new Tip(chart);
    m_tip->hide();
}

ArpChartView::~ArpChartView() = default;

void ArpChartView::showTip(const QPointF& anchor, const QString& text) {
    m_tip->set(text, anchor, m_tipLook, chart()->rect());
}

void ArpChartView::hideTip() { m_tip->hide(); }

bool ArpChartView::isTipShown() const { return m_tip->isVisible(); }

// The tip keeps its last text while hidden, so visibility is checked first and a hidden tip reads
// as empty.
QString ArpChartView::tipText() const { return m_tip->isVisible() ? m_tip->text() : QString(); }

// The points are data values, not pixels, and are mapped through the axes of the given series at
// each mouse move. That series must stay in the chart as long as the tips do; clearChart() drops
// both.
void ArpChartView::setPointTips(QList<QPointF> points, QAbstractSeries* onAxesOf, double radius,
                                std::function<QString(const QPointF&)> text) {
    m_tipPoints = std::move(points);
    m_pointSeries = onAxesOf;
    m_pointRadius = radius;
    m_pointText = std::move(text);
}

// The series pointer and its points go first, because removing the series deletes them and a mouse
// move must not find a stale one.
void ArpChartView::clearChart() {
    hideTip();
    m_pointSeries = nullptr;
    m_tipPoints.clear();
    chart()->removeAllSeries();
    // Removing an axis hands it back to the caller, so it has to be deleted here.
    for (QAbstractAxis* axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
}

// Keeps the full list so that labels dropped at a narrow width can return at a wider one.
// `besideAxis` is the part of the view's width that the axis does not get. The room for a label is
// measured once, as resizing does not change it.
void ArpChartView::setBottomTicks(QCategoryAxis* axis, QList<ArpChartKit::Tick> ticks, double besideAxis) {
    m_bottomAxis = axis;
    m_bottomTicks = std::move(ticks);
    m_besideBottomAxis = besideAxis;
    m_bottomLabelRoom = ArpChartKit::labelRoom(m_bottomTicks, axis->labelsFont());
    // A stride is at least 1, so 0 matches none and the new ticks are sure to be put on the axis.
    m_bottomStride = 0;
    spaceBottomTicks(width());
}

void ArpChartView::spaceBottomTicks(int width) {
    if (!m_bottomAxis) return;
    const qsizetype stride =
        ArpChartKit::tickStride(m_bottomTicks.size(), width - m_besideBottomAxis, m_bottomLabelRoom);
    // Relabelling makes the chart lay itself out again, so a resize that keeps the same stride
    // leaves the axis alone.
    if (stride == m_bottomStride) return;
    m_bottomStride = stride;
    if (stride == 1) {
        ArpChartKit::setTicks(m_bottomAxis, m_bottomTicks);
        return;
    }
    QList<ArpChartKit::Tick> kept;
    kept.reserve(m_bottomTicks.size() / stride + 1);
    // A label stands centred on its tick, and the last day's tick is at the
    // chart's edge: one within half a stride of it would be cut off there.
    const qsizetype last = m_bottomTicks.size() - 1 - stride / 2;
    // With 31 ticks and a stride of 3, `last` is 29: ticks 0, 3 and so on to 27 are kept, while
    // 30, at the edge, is dropped. The first tick is kept at any stride.
    for (qsizetype i = 0; i <= last; i += stride) kept.append(m_bottomTicks[i]);
    ArpChartKit::setTicks(m_bottomAxis, kept);
}

void ArpChartView::resizeEvent(QResizeEvent* event) {
    // Before the chart is laid out at the new width, so that it is laid out
    // once, with the labels it will keep.
    spaceBottomTicks(event->size().width());
    QChartView::resizeEvent(event);
}

void ArpChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    // The mouse position goes from view to scene to chart, the coordinates that the tip and
    // mapToPosition() use.
    const QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    emit pointerMoved(at);
    // Without point tips the shown tip is left untouched, so code listening to pointerMoved can
    // run its own.
    if (!m_pointSeries || !m_pointText) return;
    // Starting from the radius rules out points farther away than that. Of two at the same
    // distance the later one wins.
    double best = m_pointRadius;
    int nearest = -1;
    const QList<QPointF>& points = m_tipPoints;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF p = chart()->mapToPosition(points[i], m_pointSeries);
        const double distance = QLineF(p, at).length();
        if (distance <= best) {
            best = distance;
            nearest = i;
        }
    }
    if (nearest < 0) {
        hideTip();
        return;
    }
    // The tip is tied to the point, not the pointer, so it holds still while the mouse moves
    // around one point.
    showTip(chart()->mapToPosition(points[nearest], m_pointSeries), m_pointText(points[nearest]));
}

void ArpChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    hideTip();
    emit pointerLeft();
}

// --- ArpShareBar ---

ArpShareBar::ArpShareBar(double share, QColor fill, QWidget* parent) : ArpShareBar(share, fill, fill, parent) {}

// The share is held to 0 to 1 here, so the painting can use it as it is: 1.3 fills the bar and no
// more.
ArpShareBar::ArpShareBar(double share, QColor leading, QColor trailing, QWidget* parent)
    : QWidget(parent), m_share(std::clamp(share, 0.0, 1.0)), m_leading(leading), m_trailing(trailing) {
    setFixedHeight(8);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ArpShareBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = rect();
    painter.setBrush(QColor(ArpChartKit::kLightGrey));
    painter.drawRoundedRect(track, 4, 4);
    if (m_share <= 0) return;
    const double width = track.width() * m_share;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The fill grows from the reading start: a share of 0.25 on a 200 pixel track covers 0 to 50
    // left to right, and 150 to 200 right to left.
    const QRectF fill(rtl ? track.right() - width : track.left(), track.top(), width, track.height());
    // Turned round together with the fill, so the leading colour stays at the reading start.
    QLinearGradient gradient(rtl ? fill.topRight() : fill.topLeft(), rtl ? fill.topLeft() : fill.topRight());
    gradient.setColorAt(0, m_leading);
    gradient.setColorAt(1, m_trailing);
    painter.setBrush(gradient);
    painter.drawRoundedRect(fill, 4, 4);
}

// --- ArpRankBadge ---

ArpRankBadge::ArpRankBadge(int rank, QWidget* parent) : QLabel(QString::number(rank), parent), m_podium(rank <= 3) {
    setFixedSize(28, 28);
    setAlignment(Qt::AlignCenter);
    setFont(KitText::font(13, QFont::Bold));
}

// Draws the tile and the number itself in place of the label's own painting, so both colours
// follow the rank: 1 to 3 are white on green, later ones dark on light grey.
void ArpRankBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(m_podium ? ArpChartKit::kDarkGreen : ArpChartKit::kLightGrey));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    painter.setPen(QColor(m_podium ? QColor(Palette::kWhite) : QColor(ArpChartKit::kDarkGrey)));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

// --- ArpElidedLabel ---

ArpElidedLabel::ArpElidedLabel(const QString& text, const QFont& font, QRgb colour, QWidget* parent)
    : QWidget(parent), m_text(text), m_colour(colour) {
    setFont(font);
    // Ignoring the hint lets a layout squeeze the label narrower than its text, which is then cut
    // with an ellipsis instead of widening the card.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

// Worked out from the current width at each call, so it follows a resize with nothing stored.
QString ArpElidedLabel::shownText() const { return fontMetrics().elidedText(m_text, Qt::ElideRight, width()); }

QSize ArpElidedLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(m_text), fontMetrics().height()}; }

QSize ArpElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ArpElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(m_colour));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    painter.drawText(rect(), int(Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft)),
                     shownText());
}

QLabel* alignToReadingStart(QLabel* label) {
    // Asks the application rather than the label, which may not have a parent to take a direction
    // from yet.
    const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    return label;
}

// Returns a layout with no parent; its widgets get theirs when it is added to a widget's layout.
// The name takes the spare width and is cut when short of it, so the revenue stays whole.
QHBoxLayout* arpProductHeadline(const QString& name, double revenue, int nameSize) {
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* shownName = new ArpElidedLabel(name, KitText::font(nameSize, QFont::Bold), Palette::kText);
    shownName->setObjectName(QStringLiteral("productName"));
    line->addWidget(shownName, 1);
    auto* shownRevenue = KitText::label(ArpChartRules::riyal(ArpChartRules::noDecimals(revenue)), 14, QFont::Bold,
                                        ArpChartKit::kDarkGreen);
    shownRevenue->setObjectName(QStringLiteral("productRevenue"));
    line->addWidget(shownRevenue);
    return line;
}

// --- Legend line ---

namespace {

class LegendDot final : public QWidget {
public:
    LegendDot(QRgb colour, int size, QWidget* parent = nullptr) : QWidget(parent), m_colour(colour) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(m_colour));
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QRgb m_colour;
};

}  // namespace

// The label takes the spare width and pushes the value to the far end, where it repeats the dot's
// colour. An empty value adds no label at all.
QWidget* arpLegendLine(QRgb colour, const QString& label, const QString& value, int dotSize, int labelSize,
                       int labelWeight, QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("legendLine"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new LegendDot(colour, dotSize));
    auto* text = alignToReadingStart(KitText::label(label, labelSize, labelWeight, Palette::kSlateGrey));
    text->setObjectName(QStringLiteral("legendLabel"));
    row->addWidget(text, 1);
    if (!value.isEmpty()) {
        auto* shown = KitText::label(value, labelSize, QFont::Bold, colour);
        shown->setObjectName(QStringLiteral("legendValue"));
        row->addWidget(shown);
    }
    return line;
}
