#include "features/dashboard/ui/dashboard_card.h"

#include "core/theme/palette.h"
#include "core/ui/components/kit_painting.h"
#include "features/dashboard/state/dashboard_counters.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

QColor blend(const QColor& from, const QColor& to, double t) {
    auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
                  mix(from.alpha(), to.alpha()));
}

// Lines of the screen a band of the entry's picture covers: well under the
// raster engine's threshold for sharing a fill out.
constexpr int kEntryBandLines = 32;

QFont titleFont() { return KitPainting::themeFont(18, QFont::Bold); }
QFont subtitleFont() { return KitPainting::themeFont(13, QFont::Normal); }
QFont badgeFont() { return KitPainting::themeFont(13, QFont::Bold); }

}  // namespace

DashboardCard::DashboardCard(Options options, DashboardCounters* counters, QWidget* parent)
    : QAbstractButton(parent), m_options(std::move(options)), m_counters(counters) {
    setObjectName(QStringLiteral("dashboardCard_") + m_options.id);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setText(m_options.title);
    setAccessibleName(m_options.title);
    m_hover = new QVariantAnimation(this);
    m_hover->setDuration(kHoverMs);
    m_hover->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_hover, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hoverProgress = v.toDouble();
        update();
    });
    if (counters) {
        // A state holder tells of every change, a reload's start included:
        // the card is drawn again only when its badge would read otherwise.
        connect(counters, &DashboardCounters::changed, this, [this](DashboardCardType type) {
            if (type == m_options.type && (!m_drawnBadge || badgeText() != *m_drawnBadge)) update();
        });
    }
}

void DashboardCard::setTexts(const QString& title, const QString& subtitle) {
    m_options.title = title;
    m_options.subtitle = subtitle;
    setText(title);
    setAccessibleName(title);
    update();
}

std::optional<QString> DashboardCard::badgeText() const {
    if (!m_counters) return std::nullopt;
    return m_counters->text(m_options.type);
}

QColor DashboardCard::borderColor() const {
    return blend(QColor::fromRgba(kRestBorder), withAlpha(m_options.accent, 0.3), m_hoverProgress);
}

void DashboardCard::setEntry(double value) {
    m_entry = value;
    update();
}

void DashboardCard::setHovered(bool hovered) {
    if (hovered == m_hovered) return;
    m_hovered = hovered;
    m_hover->stop();
    m_hover->setStartValue(m_hoverProgress);
    m_hover->setEndValue(hovered ? 1.0 : 0.0);
    m_hover->start();
}

void DashboardCard::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void DashboardCard::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void DashboardCard::mousePressEvent(QMouseEvent* event) {
    // A card that has not entered yet is not there to be pressed.
    if (m_entry <= 0) return;
    QAbstractButton::mousePressEvent(event);
}

void DashboardCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DashboardCard::paintEvent(QPaintEvent*) {
    if (m_entry <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The entry fades in while it grows from the centre (overshooting a little).
    p.setOpacity(std::clamp(m_entry, 0.0, 1.0));
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(m_entry, m_entry);
    p.translate(-centre);
    if (m_entry == 1.0) {
        m_entryPicture.reset();
        paintFace(p);
        return;
    }
    // Text drawn at a new scale loads its glyphs anew, and the entry draws
    // every frame at a new scale: it scales one picture of the card instead.
    drawScaledPicture(p, entryPicture());
}

void DashboardCard::drawScaledPicture(QPainter& p, const QPixmap& picture) {
    // A scaled picture of more than about a hundred lines is split by the
    // raster engine over Qt's shared thread pool, which the window's turn then
    // waits for, a pool the readers' neighbours keep busy. Drawn in bands of
    // fewer lines, clipped in whole pixels so that no line is drawn twice, it
    // stays on this thread. The picture's edge is its clear margin: without
    // antialiasing its quad's edge changes nothing that shows, and a line is
    // one span.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QTransform scaled = p.worldTransform();
    const QRect shown = scaled.mapRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize())).toAlignedRect();
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const int band = std::max(1, int(kEntryBandLines / ratio));
    for (int top = shown.top(); top <= shown.bottom(); top += band) {
        p.resetTransform();
        p.setClipRect(QRect(shown.left(), top, shown.width(), band));
        p.setTransform(scaled);
        p.drawPixmap(QPointF(0, 0), picture);
    }
    p.restore();
}

QList<QFont> DashboardCard::faceFonts() { return {titleFont(), subtitleFont(), badgeFont()}; }

const QPixmap& DashboardCard::entryPicture() {
    const qreal ratio = devicePixelRatioF() * kEntryPictureScale;
    EntryPicture::Look look{size(),          ratio,    badgeText(), m_options.title,   m_options.subtitle,
                            m_hoverProgress, isDown(), hasFocus(),  layoutDirection(), subtitleFont()};
    if (m_entryPicture && m_entryPicture->look == look) return m_entryPicture->pixmap;
    // A new look (the badge's count arriving mid-entry) is drawn over the
    // last picture's pixels when it has the same size: a picture of its own
    // each time was a block fresh from the system, and the faults of first
    // touching its pages cost more than drawing the card.
    QPixmap pixmap;
    if (m_entryPicture && m_entryPicture->look.size == look.size && m_entryPicture->look.ratio == look.ratio)
        pixmap = std::move(m_entryPicture->pixmap);
    else pixmap = QPixmap(size() * ratio);
    m_entryPicture.reset();
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintFace(p);
    p.end();
    m_entryPicture = EntryPicture{std::move(look), std::move(pixmap)};
    return m_entryPicture->pixmap;
}

void DashboardCard::paintFace(QPainter& p) {
    const double radius = 16;
    const QRectF card = QRectF(rect()).adjusted(6, 6 + kLift, -6, -6).translated(0, -lift());
    if (m_hoverProgress > 0)
        KitPainting::paintBoxShadow(p, card, radius, withAlpha(m_options.accent, 0.18 * m_hoverProgress), 16, 0,
                                    {0, 6});
    QPainterPath face;
    face.addRoundedRect(card, radius, radius);
    p.fillPath(face, QColor::fromRgba(Palette::kWhite));
    if (isDown()) p.fillPath(face, withAlpha(m_options.accent, 0.08));
    p.setPen(QPen(borderColor(), hasFocus() ? 2 : 1));
    p.drawPath(face);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = card.adjusted(20, 20, -20, -20);
    // The icon on a tinted square at the start, the badge at the end.
    const double tile = 48;
    const QRectF iconTile(rtl ? inner.right() - tile : inner.left(), inner.top(), tile, tile);
    QPainterPath tilePath;
    tilePath.addRoundedRect(iconTile, 12, 12);
    // A band at a time, so the tile's fill stays on this thread rather than
    // being handed to Qt's shared thread pool and waited for (see paintInBands).
    KitPainting::paintInBands(p, iconTile, [&] { p.fillPath(tilePath, withAlpha(m_options.accent, 0.1)); });
    m_options.icon.paint(p, iconTile.adjusted(12, 12, -12, -12), m_options.accent);

    const std::optional<QString> badge = badgeText();
    m_drawnBadge = badge;
    if (badge) {
        QFont font = badgeFont();
        const QFontMetricsF metrics(font);
        const double w = std::max(28.0, metrics.horizontalAdvance(*badge) + 20);
        const QRectF pill(rtl ? inner.left() : inner.right() - w, inner.top() + 2, w, 26);
        QPainterPath pillPath;
        pillPath.addRoundedRect(pill, 13, 13);
        p.fillPath(pillPath, m_options.accent);
        p.setFont(font);
        p.setPen(QColor(Palette::kWhite));
        p.drawText(pill, Qt::AlignCenter, *badge);
    }

    const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
    double y = iconTile.bottom() + 14;
    const QFont title = titleFont();
    p.setFont(title);
    p.setPen(QColor::fromRgba(Palette::kDarkGrey));
    const double titleHeight = QFontMetricsF(title).height();
    const QRectF titleRect(inner.left(), y, inner.width(), titleHeight);
    p.drawText(titleRect, start | Qt::AlignVCenter,
               QFontMetricsF(title).elidedText(m_options.title, Qt::ElideRight, titleRect.width()));
    y += titleHeight + 4;

    const QFont subFont = subtitleFont();
    p.setFont(subFont);
    p.setPen(QColor::fromRgba(Palette::kGrey));
    const QFontMetricsF sub(subFont);
    for (const QString& shown : subtitleLines(subFont, inner.width())) {
        if (y + sub.height() > inner.bottom() + 4) break;
        p.drawText(QRectF(inner.left(), y, inner.width(), sub.height()), start | Qt::AlignVCenter, shown);
        y += sub.height() + 2;
    }
}

const QStringList& DashboardCard::subtitleLines(const QFont& font, double width) const {
    // Finding the break measures the text once per character it drops: done
    // again at every frame of the entry and every redraw of the badge, it
    // was most of a card's drawing.
    if (m_wrapped && m_wrapped->text == m_options.subtitle && m_wrapped->font == font && m_wrapped->width == width)
        return m_wrapped->lines;
    // At most two lines; the second ends with an ellipsis when the text goes on.
    const QFontMetricsF sub(font);
    QStringList lines;
    QString rest = m_options.subtitle;
    for (int line = 0; line < 2 && !rest.isEmpty(); ++line) {
        QString shown = rest;
        if (sub.horizontalAdvance(rest) > width) {
            if (line == 1) {
                shown = sub.elidedText(rest, Qt::ElideRight, width);
                rest.clear();
            } else {
                int cut = static_cast<int>(rest.size());
                while (cut > 1 && sub.horizontalAdvance(rest.left(cut)) > width) --cut;
                const int space = static_cast<int>(rest.left(cut).lastIndexOf(QLatin1Char(' ')));
                if (space > 0) cut = space;
                shown = rest.left(cut);
                rest = rest.mid(cut).trimmed();
            }
        } else {
            rest.clear();
        }
        lines << shown;
    }
    m_wrapped = Wrapped{m_options.subtitle, font, width, std::move(lines)};
    return m_wrapped->lines;
}
