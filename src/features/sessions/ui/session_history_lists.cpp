#include "features/sessions/ui/session_history_lists.h"

#include "core/locale/clock_text.h"
#include "core/locale/localization.h"
#include "core/locale/bilingual.h"
#include "core/services/activity_logger.h"
#include "core/state/release_off_thread.h"
#include "core/state/when_finished.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_text.h"
#include "core/ui/components/kit_painting.h"
#include "features/sessions/domain/day_history.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRegion>
#include <QStyle>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor faded(QColor color, double alpha) {
    color.setAlphaF(alpha);
    return color;
}

// Places a box given from the reading start in the mirrored page too.
QRectF onReadingSide(Qt::LayoutDirection direction, const QRectF& outer, const QRectF& box) {
    if (direction == Qt::LeftToRight) return box;
    return QRectF(outer.left() + outer.right() - box.right(), box.top(), box.width(), box.height());
}

// A rounded pill with its text; returns its width.
double paintPill(QPainter& p, const QRectF& box, const QString& text, const QColor& ground, const QColor& ink,
                 const QFont& font) {
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(font);
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, text);
    return box.width();
}

// Alignments given as seen, whatever the painter's direction.
Qt::Alignment readingStart(Qt::LayoutDirection direction) {
    return (direction == Qt::LeftToRight ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute;
}
Qt::Alignment readingEnd(Qt::LayoutDirection direction) {
    return (direction == Qt::LeftToRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

// Dates and clock times read left to right in both languages; in a
// right-to-left paragraph their parts would swap places.
void drawLatin(QPainter& p, const QRectF& box, Qt::Alignment alignment, const QString& text) {
    const Qt::LayoutDirection was = p.layoutDirection();
    p.setLayoutDirection(Qt::LeftToRight);
    p.drawText(box, alignment, text);
    p.setLayoutDirection(was);
}

double textWidth(const QFont& font, const QString& text) { return QFontMetricsF(font).horizontalAdvance(text); }

}  // namespace

QString dayStampText(const QDateTime& at) {
    return ClockText::format(at, QStringLiteral("dd/MM/yyyy hh:mm AP"), LocalizedBuildContext::isAr());
}

QString clockText(const QDateTime& at) {
    return ClockText::format(at, QStringLiteral("hh:mm AP"), LocalizedBuildContext::isAr());
}

// ---------------------------------------------------------------- days

int DayListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_days.size());
}

QVariant DayListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_days.size()) return {};
    const Session& day = m_days.at(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return DayHistory::dayTitle(day, LocalizedBuildContext::isAr());
        case kSelectedness:
            return m_selectedness.value(day.id, 0.0);
        case kDayId:
            return day.id;
        default:
            return {};
    }
}

void DayListModel::setDays(const QList<Session>& days) {
    beginResetModel();
    m_days = days;
    endResetModel();
}

int DayListModel::rowOf(const QString& id) const {
    for (int row = 0; row < m_days.size(); ++row)
        if (m_days.at(row).id == id) return row;
    return -1;
}

void DayListModel::setSelectedness(const QString& id, double value) {
    if (value <= 0) m_selectedness.remove(id);
    else m_selectedness.insert(id, value);
    const int row = rowOf(id);
    if (row >= 0) emit dataChanged(index(row), index(row), {kSelectedness});
}

void DayListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

QSize DayItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kHeight);
}

namespace {

// What a day's card says, worked out once per paint.
struct DayCardTexts {
    QString status;
    QString duration;
    QString title;
    QString by;
    QString opened;
    QString closed;  // empty while the day is open
};

DayCardTexts dayCardTexts(const Session& day, bool arabic) {
    return {
        .status = day.isOpen ? Bilingual::pick(arabic, "نشط", "Active") : Bilingual::pick(arabic, "مغلق", "Closed"),
        .duration = DayHistory::formatDuration(day, arabic),
        .title = DayHistory::dayTitle(day, arabic),
        .by = Bilingual::pick(arabic, "بواسطة: ", "By: ") + (day.userName.isEmpty() ? day.userId : day.userName),
        .opened = dayStampText(day.openTime),
        .closed = day.closeTime ? clockText(*day.closeTime) : QString(),
    };
}

// Everything on the card inside its outline: dot, pills, title, opener and
// time chips. Returns whether it all fell inside the card's inner box.
bool paintDayCardInside(QPainter& p, const QRectF& card, const Session& day, const DayCardTexts& texts, double s,
                        Qt::LayoutDirection dir) {
    const QColor brand = rgb(Palette::kBrand);
    const QRectF inner = card.adjusted(14, 12, -14, -12);
    auto place = [&](double x, double y, double w, double h) {
        return onReadingSide(dir, inner, QRectF(inner.left() + x, inner.top() + y, w, h));
    };
    const Qt::Alignment start = readingStart(dir) | Qt::AlignVCenter;

    // Status dot, pill and duration chip.
    const QColor green = rgb(Palette::kGreen);
    const QColor grey = rgb(Palette::kSoftGrey);
    const QColor statusColor = day.isOpen ? green : grey;
    const QRectF dot = place(0, 7, 9, 9);
    if (day.isOpen) {
        p.setPen(Qt::NoPen);
        p.setBrush(faded(green, 0.25));
        p.drawEllipse(dot.adjusted(-3, -3, 3, 3));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(statusColor);
    p.drawEllipse(dot);
    const QFont pillFont = KitPainting::themeFont(11, 700);
    const double pillWidth = textWidth(pillFont, texts.status) + 18;
    paintPill(p, place(16, 1, pillWidth, 21), texts.status, faded(statusColor, 0.14),
              day.isOpen ? rgb(Palette::kFormGreen) : rgb(Palette::kMuted), pillFont);
    const QFont chipFont = KitPainting::themeFont(11, 600);
    const double chipWidth = textWidth(chipFont, texts.duration) + 18;
    paintPill(p, place(inner.width() - chipWidth, 1, chipWidth, 21), texts.duration, rgb(Palette::kCoolGround),
              rgb(Palette::kSlateGrey), chipFont);

    // Title and opener.
    p.setFont(KitPainting::themeFont(15, 700));
    p.setPen(mix(rgb(Palette::kText), brand, s));
    const QRectF titleBox = place(0, 30, inner.width(), 22);
    p.drawText(titleBox, start, QFontMetricsF(p.font()).elidedText(texts.title, Qt::ElideRight, titleBox.width()));
    p.setFont(KitPainting::themeFont(12, 400));
    p.setPen(rgb(Palette::kMuted));
    const QRectF byBox = place(0, 54, inner.width(), 18);
    p.drawText(byBox, start, QFontMetricsF(p.font()).elidedText(texts.by, Qt::ElideRight, byBox.width()));

    // Time chips: opened, and closed when it was.
    const QFont timeFont = KitPainting::themeFont(11, 500);
    double x = 0;
    auto timeChip = [&](const KitIcon& icon, const QColor& color, const QString& text) {
        const double w = 14 + 4 + textWidth(timeFont, text) + 14;
        const QRectF box = place(x, 80, w, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(faded(color, 0.10));
        p.drawRoundedRect(box, 7, 7);
        const QRectF iconBox = onReadingSide(dir, box, QRectF(box.left() + 6, box.top() + 4, 14, 14));
        icon.paint(p, iconBox, color);
        p.setFont(timeFont);
        p.setPen(rgb(Palette::kSlateGrey));
        drawLatin(p, onReadingSide(dir, box, QRectF(box.left() + 24, box.top(), w - 28, box.height())), start, text);
        x += w + 6;
    };
    timeChip(openTimeIcon(), green, texts.opened);
    if (day.closeTime) {
        const QRectF arrow = place(x, 84, 14, 14);
        p.save();
        if (dir == Qt::RightToLeft) {
            p.translate(arrow.center());
            p.scale(-1, 1);
            p.translate(-arrow.center());
        }
        KitIcon::arrowForward().paint(p, arrow, grey);
        p.restore();
        x += 20;
        timeChip(closeTimeIcon(), rgb(Palette::kAmber), texts.closed);
    }
    return 16 + pillWidth <= inner.width() && chipWidth <= inner.width() && x - 6 <= inner.width();
}

// The card's fill, from white at rest to the selected tint.
QColor cardFill(double s) { return mix(QColor(Palette::kWhite), rgb(Palette::kChipSelected), s); }

bool isWhole(double value) { return std::abs(value - std::round(value)) < 1e-9; }

// What a kept picture of a card is kept under: everything it shows. The
// fonts follow the interface language, the texts the Arabic choice.
QString keptCardKey(const QString& kind, const QRectF& card, const Session& day, const DayCardTexts& texts, bool arabic,
                    Qt::LayoutDirection dir, qreal ratio, bool selected) {
    return kind % Localization::instance().languageCode() % QString::number(int(arabic)) % QLatin1Char('|') %
           QString::number(int(dir)) % QLatin1Char('|') % QString::number(card.width()) % QLatin1Char('x') %
           QString::number(card.height()) % QLatin1Char('@') % QString::number(ratio) % QLatin1Char('|') %
           QString::number(int(day.isOpen)) % QLatin1Char('|') % QString::number(int(selected)) % QLatin1Char('|') %
           texts.status % QLatin1Char('|') % texts.duration % QLatin1Char('|') % texts.title % QLatin1Char('|') %
           texts.by % QLatin1Char('|') % texts.opened % QLatin1Char('|') % texts.closed;
}

// A card's outline and fill, `s` of the way from resting to selected.
void paintCardFace(QPainter& p, const QRectF& card, double s, int corner) {
    const QColor brand = rgb(Palette::kBrand);
    p.setBrush(cardFill(s));
    p.setPen(QPen(mix(rgb(Palette::kBorder), faded(brand, 0.55), s), 1.0 + 0.5 * s));
    p.drawRoundedRect(card, corner, corner);
}

// Whether copied pixels land where drawn ones would: on whole device pixels.
bool landsOnWholePixels(const QPainter& p, const QRectF& card, qreal ratio) {
    const QTransform& placed = p.worldTransform();
    return placed.type() <= QTransform::TxTranslate && isWhole(placed.dx() * ratio) && isWhole(placed.dy() * ratio) &&
           isWhole(ratio) && isWhole(card.left()) && isWhole(card.top()) && card.width() >= 40 && card.height() >= 40;
}

}  // namespace

// The rim around a card its shadow is blended in: inside the card's straight
// edges the opaque fill covers it.
QRegion DayItemDelegate::shadowRim(const QRectF& card) {
    QRegion rim(card.adjusted(-24, -18, 24, 18).toRect());
    rim -= card.adjusted(kCorner, kCorner, -kCorner, -kCorner).toAlignedRect();
    return rim;
}

// How far the chosen card's shadow reaches, its antialiased edge included.
QRect DayItemDelegate::shadowReach(const QRectF& card) {
    return card.translated(kShadowOffset)
        .adjusted(-kShadowBlur / 2, -kShadowBlur / 2, kShadowBlur / 2, kShadowBlur / 2)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

// A card over a plain ground is drawn once at rest and once chosen, ground,
// outline, shadow and all, and copied at every repaint: its outline, fill and
// shadow drawn in place are antialiased fills a card high, which the raster
// engine splits over worker threads and waits for, several times for each
// repaint of the list. Drawn over the very colour it is copied onto, every
// pixel is what drawing it in place gives.
std::optional<DayItemDelegate::Kept> DayItemDelegate::keptCard(QPainter& p, const QRectF& card, const Session& day,
                                                               bool arabic, Qt::LayoutDirection dir, bool chosen,
                                                               bool* drawn) const {
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (!m_ground.isValid() || m_ground.alpha() != 255 || !landsOnWholePixels(p, card, ratio)) return std::nullopt;
    // The outline's antialiased edge reaches a little past the card, the
    // chosen one's shadow further.
    QRect area = card.adjusted(-2, -2, 2, 2).toAlignedRect();
    if (chosen) {
        const QRect reach = shadowReach(card);
        // Near the view's edges the shadow in place is narrowed to fit: drawn so.
        const QPaintDevice* device = p.device();
        if (device && device->devType() == QInternal::Widget) {
            const QRectF room = QRectF(static_cast<const QWidget*>(device)->rect()).adjusted(1, 1, -1, -1);
            if (!room.contains(p.worldTransform().mapRect(QRectF(reach)))) return std::nullopt;
        }
        area |= reach;
    }
    const DayCardTexts texts = dayCardTexts(day, arabic);
    const QString key =
        keptCardKey(QStringLiteral("dayCardWhole:") % QString::number(m_ground.rgba()) % QLatin1Char('|'), card, day,
                    texts, arabic, dir, ratio, chosen);
    if (m_drawnInPlace.contains(key)) return std::nullopt;
    QPixmap kept;
    if (!QPixmapCache::find(key, &kept)) {
        if (drawn) *drawn = true;
        kept = QPixmap(area.size() * ratio);
        kept.setDevicePixelRatio(ratio);
        kept.fill(m_ground);
        QPainter drawing(&kept);
        drawing.setRenderHint(QPainter::Antialiasing);
        drawing.setLayoutDirection(dir);
        drawing.translate(-area.topLeft());
        const double s = chosen ? 1 : 0;
        if (chosen) {
            drawing.save();
            drawing.setClipRegion(shadowRim(card), Qt::IntersectClip);
            KitPainting::paintBoxShadow(drawing, card, kCorner, faded(rgb(Palette::kBrand), kShadowAlpha), kShadowBlur,
                                        0, kShadowOffset);
            drawing.restore();
        }
        paintCardFace(drawing, card, s, kCorner);
        const bool fits = paintDayCardInside(drawing, card, day, texts, s, dir);
        drawing.end();
        if (!fits) {
            m_drawnInPlace.insert(key);
            return std::nullopt;
        }
        QPixmapCache::insert(key, kept);
    }
    return Kept{QPointF(area.topLeft()), kept};
}

namespace {

// Copies `picture` a band of rows at a time. Copied under a clip that is not
// one rectangle, or faded, a picture is blended row by row, and a hundred
// rows or more are handed to Qt's shared thread pool and waited for; a band
// is done at once on this thread, and the pixels are the same.
void layDownInBands(QPainter& p, const QPointF& at, const QPixmap& picture, double opacity) {
    constexpr int kDeviceRows = 48;
    const qreal ratio = picture.devicePixelRatio();
    const qreal was = p.opacity();
    p.setOpacity(was * opacity);
    for (int top = 0; top < picture.height(); top += kDeviceRows) {
        const int rows = std::min(kDeviceRows, picture.height() - top);
        p.drawPixmap(at + QPointF(0, top / ratio), picture, QRectF(0, top, picture.width(), rows));
    }
    p.setOpacity(was);
}

}  // namespace

// Over a known plain ground a card is laid down from its kept pictures at
// every point of its turn: at rest the resting or the chosen one, and on the
// way the chosen one faded in over the resting one, as far as it has turned.
bool DayItemDelegate::paintKeptCard(QPainter& p, const QRectF& card, const Session& day, bool arabic,
                                    Qt::LayoutDirection dir, double s) const {
    std::optional<Kept> resting;
    std::optional<Kept> chosen;
    if (s < 1 && !(resting = keptCard(p, card, day, arabic, dir, false))) return false;
    if (s > 0 && !(chosen = keptCard(p, card, day, arabic, dir, true))) return false;
    if (resting) layDownInBands(p, resting->at, resting->picture, 1);
    if (chosen) layDownInBands(p, chosen->at, chosen->picture, std::min(s, 1.0));
    return true;
}

bool DayItemDelegate::drawAhead(const Session& day, int width, qreal ratio, Qt::LayoutDirection dir,
                                bool chosen) const {
    // The kept picture is all that is wanted: made on a pixel of scratch.
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(ratio);
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(dir);
    const QRectF card = QRectF(QRect(0, 0, width, kHeight)).adjusted(12, 6, -12, -6);
    bool drawn = false;
    (void)keptCard(p, card, day, LocalizedBuildContext::isAr(), dir, chosen, &drawn);
    return drawn;
}

// A resting card's inside is drawn once and copied at every repaint: the
// list repaints whole under anything that moves over the page, and shaping
// a screenful of cards' texts cost most of such a frame. The page is made
// anew at each visit, so the drawings are kept in the pixmap cache for the
// next. Only the part of the card inside its border and clear of its rounded
// corners is copied, over the card's own fill, so every pixel is what
// drawing it in place gives.
bool DayItemDelegate::paintKeptInside(QPainter& p, const QRectF& card, const Session& day, bool arabic,
                                      Qt::LayoutDirection dir, bool selected) const {
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (!landsOnWholePixels(p, card, ratio)) return false;
    const DayCardTexts texts = dayCardTexts(day, arabic);
    const QString key = keptCardKey(QStringLiteral("dayCard:"), card, day, texts, arabic, dir, ratio, selected);
    if (m_drawnInPlace.contains(key)) return false;
    QPixmap kept;
    if (!QPixmapCache::find(key, &kept)) {
        kept = QPixmap((card.size() * ratio).toSize());
        kept.setDevicePixelRatio(ratio);
        kept.fill(cardFill(selected ? 1 : 0));
        QPainter inside(&kept);
        inside.setRenderHint(QPainter::Antialiasing);
        inside.setLayoutDirection(dir);
        inside.translate(-card.topLeft());
        const bool fits = paintDayCardInside(inside, card, day, texts, selected ? 1 : 0, dir);
        inside.end();
        // A card whose texts run past its inner box is drawn in place, as before.
        if (!fits) {
            m_drawnInPlace.insert(key);
            return false;
        }
        QPixmapCache::insert(key, kept);
    }
    const QRect box = card.toRect();
    QRegion clear(box.adjusted(2, kCorner, -2, -kCorner));
    clear += box.adjusted(kCorner, 2, -kCorner, -2);
    p.save();
    p.setClipRegion(clear, Qt::IntersectClip);
    p.drawPixmap(box.topLeft(), kept);
    p.restore();
    return true;
}

// A turning card's shadow, laid down from one picture of it at full
// strength, faded to the turn's point: drawn in place, its blurred layers
// were most of each frame of the turn. The card at rest draws it in place.
bool DayItemDelegate::paintKeptShadow(QPainter& p, const QRectF& card, double s) const {
    const QTransform& placed = p.worldTransform();
    const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (placed.type() > QTransform::TxTranslate || !isWhole(placed.dx() * ratio) || !isWhole(placed.dy() * ratio) ||
        !isWhole(ratio) || !isWhole(card.left()) || !isWhole(card.top()) || !isWhole(card.width()) ||
        !isWhole(card.height()))
        return false;
    // Near the view's edges the shadow in place is narrowed to fit: drawn so.
    const QPaintDevice* device = p.device();
    if (!device || device->devType() != QInternal::Widget) return false;
    const QRectF reach =
        card.translated(kShadowOffset).adjusted(-kShadowBlur / 2, -kShadowBlur / 2, kShadowBlur / 2, kShadowBlur / 2);
    const QRectF room = QRectF(static_cast<const QWidget*>(device)->rect()).adjusted(1, 1, -1, -1);
    if (!room.contains(placed.mapRect(reach))) return false;
    const QRect area = reach.toAlignedRect().adjusted(-1, -1, 1, 1);
    const QString key = QStringLiteral("dayCardShadow:%1x%2@%3").arg(card.width()).arg(card.height()).arg(ratio);
    QPixmap kept;
    if (!QPixmapCache::find(key, &kept)) {
        kept = QPixmap(area.size() * ratio);
        kept.setDevicePixelRatio(ratio);
        kept.fill(Qt::transparent);
        QPainter shadow(&kept);
        shadow.setRenderHint(QPainter::Antialiasing);
        shadow.translate(-area.topLeft());
        KitPainting::paintBoxShadow(shadow, card, kCorner, faded(rgb(Palette::kBrand), kShadowAlpha), kShadowBlur, 0,
                                    kShadowOffset);
        shadow.end();
        QPixmapCache::insert(key, kept);
    }
    p.save();
    p.setOpacity(p.opacity() * s);
    p.drawPixmap(area.topLeft(), kept);
    p.restore();
    return true;
}

void DayItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const DayListModel*>(index.model());
    if (!model) return;
    const Session& day = model->day(index.row());
    const bool arabic = LocalizedBuildContext::isAr();
    const double s = index.data(DayListModel::kSelectedness).toDouble();
    const Qt::LayoutDirection dir = option.direction;
    const QColor brand = rgb(Palette::kBrand);

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(dir);
    const QRectF card = QRectF(option.rect).adjusted(12, 6, -12, -6);
    if (paintKeptCard(p, card, day, arabic, dir, s)) {
        p.restore();
        return;
    }
    if (s > 0) {
        p.save();
        p.setClipRegion(shadowRim(card), Qt::IntersectClip);
        if (s >= 1 || !paintKeptShadow(p, card, s))
            KitPainting::paintBoxShadow(p, card, kCorner, faded(brand, kShadowAlpha * s), kShadowBlur, 0,
                                        kShadowOffset);
        p.restore();
    }
    paintCardFace(p, card, s, kCorner);
    // A card turning selected or back changes at every frame: drawn in place.
    // The selected one at rest is kept too: it stays on screen, drawn again
    // with every other change of the list.
    const bool atRest = s <= 0 || s >= 1;
    if (!atRest || !paintKeptInside(p, card, day, arabic, dir, s >= 1))
        paintDayCardInside(p, card, day, dayCardTexts(day, arabic), s, dir);
    p.restore();
}

// ---------------------------------------------------------------- operation log

KitIcon openTimeIcon() { return KitIcon::clock(); }
KitIcon closeTimeIcon() { return KitIcon::closeDay(); }

LogKindLook LogKindLook::of(ActivityType type) {
    auto look = [](QRgb color, KitIcon icon) { return LogKindLook{QColor::fromRgba(color), std::move(icon)}; };
    switch (type) {
        case ActivityType::sale:
            return look(Palette::kGreen, KitIcon::pointOfSale());
        case ActivityType::refund:
            return look(Palette::kAmber, KitIcon::refund());
        case ActivityType::productAdd:
            return look(Palette::kBrand, KitIcon::addBox());
        case ActivityType::productUpdate:
            return look(Palette::kGreen, KitIcon::edit());
        case ActivityType::productDelete:
            return look(Palette::kRed, KitIcon::trash());
        case ActivityType::productQuantityUpdate:
            return look(Palette::kBrightViolet, KitIcon::product());
        case ActivityType::restock:
            return look(Palette::kIndigo, KitIcon::addBox());
        case ActivityType::expense:
            return look(Palette::kSegmentText, KitIcon::wallet());
        case ActivityType::userAdd:
            return look(Palette::kBlue, KitIcon::personAdd());
        case ActivityType::userUpdate:
            return look(Palette::kBlue, KitIcon::account());
        case ActivityType::userDelete:
            return look(Palette::kRed, KitIcon::removeCircle());
        case ActivityType::login:
            return look(Palette::kBlue, KitIcon::login());
        case ActivityType::logout:
            return look(Palette::kGrey, closeTimeIcon());
        case ActivityType::sessionOpen:
            return look(Palette::kGreen, openTimeIcon());
        case ActivityType::sessionClose:
            return look(Palette::kAmber, closeTimeIcon());
        case ActivityType::settingsChange:
            return look(Palette::kAmber, KitIcon::settingsCompact());
        case ActivityType::backup:
            return look(Palette::kIndigo, KitIcon::backup());
        case ActivityType::invoiceDelete:
            return look(Palette::kRed, KitIcon::trashNarrow());
        case ActivityType::printReport:
            return look(Palette::kGrey, KitIcon::print());
        case ActivityType::other:
            break;
    }
    return look(Palette::kGrey, KitIcon::info());
}

int ActivityLogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant ActivityLogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return m_entries.at(index.row()).description;
    return {};
}

ActivityLogModel::~ActivityLogModel() { releaseOffThread(std::move(m_entries)); }

void ActivityLogModel::setEntries(const QList<ActivityLog>& entries) {
    beginResetModel();
    // A long day's entries are freed on a worker when no one else holds them.
    releaseOffThread(std::exchange(m_entries, entries));
    m_details.assign(static_cast<std::size_t>(entries.size()), std::nullopt);
    endResetModel();
}

QString ActivityLogModel::detailsText(int row) const {
    auto& cached = m_details[static_cast<std::size_t>(row)];
    if (!cached) {
        const ActivityLog& entry = m_entries.at(row);
        cached = entry.details && !entry.details->isEmpty()
                     ? ActivityLogger::formatDetailsArabic(entry.type, entry.details)
                     : QString();
    }
    return *cached;
}

namespace {

constexpr double kRail = 52;  // the icon column
constexpr double kPad = 12;   // inside the card
constexpr double kGap = 10;   // between rows
constexpr double kUserLine = 18;

// `lineHeight` and `widest` are the font's line height and widest glyph.
double wrappedHeight(const QFont& font, double lineHeight, double widest, const QString& text, double width) {
    // Most entries hold one short line: a bound from the widest glyph tells
    // without shaping the text, which a day of thousands of entries would feel.
    if (!text.contains(QLatin1Char('\n')) && text.size() * widest <= width) return lineHeight;
    const double height = KitText::wrappedHeight(font, text, width, 0);
    return std::max(height, lineHeight);
}

}  // namespace

ActivityRowDelegate::Fonts ActivityRowDelegate::Fonts::make(const QString& language, const QStringList& families) {
    Fonts made;
    made.language = language;
    for (const bool dayEvent : {false, true}) {
        const QFont font = AppTheme::makeFont(families, 13, dayEvent ? 700 : 500);
        const QFontMetricsF metrics(font);
        made.description[dayEvent] = font;
        made.descriptionLine[dayEvent] = metrics.height();
        made.descriptionWidest[dayEvent] = metrics.maxWidth();
    }
    made.small = AppTheme::makeFont(families, 11, 400);
    made.smallLine = QFontMetricsF(made.small).height();
    made.timeWidth = textWidth(made.small, QStringLiteral("00:00:00 PM")) + 8;
    return made;
}

const ActivityRowDelegate::Fonts& ActivityRowDelegate::fonts() const {
    const QString& language = Localization::instance().languageCode();
    if (m_fonts.language == language && m_fonts.smallLine > 0) return m_fonts;
    m_fonts = Fonts::make(language, AppTheme::fontFamiliesFor(language));
    return m_fonts;
}

struct ActivityRowDelegate::Layout {
    QRectF card;
    double descriptionWidth = 0;
    double descriptionHeight = 0;
    double detailsHeight = 0;
    double timeWidth = 0;
    double height = 0;
};

namespace {

bool isDayEvent(const ActivityLog& entry) {
    return entry.type == ActivityType::sessionOpen || entry.type == ActivityType::sessionClose;
}

// A log measured at one width serves the paint's asks at the width of the
// list's contents, a few pixels wider, without a measure of its own.
constexpr int kNearWider = 8;

}  // namespace

QThreadPool& ActivityRowDelegate::measurePool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setObjectName(QStringLiteral("log row measures"));
        made->setMaxThreadCount(1);
        // Kept, with the fonts it has shaped with, for the next day chosen.
        made->setExpiryTimeout(-1);
        return made;
    }();
    return *pool;
}

ActivityRowDelegate::Layout ActivityRowDelegate::measure(const Fonts& measured, const ActivityLog& entry,
                                                         const QRect& rect, bool oneLine) {
    const bool dayEvent = isDayEvent(entry);
    Layout layout;
    const double cardWidth = std::max(120.0, rect.width() - kRail - 8);
    layout.timeWidth = measured.timeWidth;
    layout.descriptionWidth = std::max(40.0, cardWidth - 2 * kPad - layout.timeWidth - 8);
    layout.descriptionHeight =
        oneLine ? measured.descriptionLine[dayEvent]
                : wrappedHeight(measured.description[dayEvent], measured.descriptionLine[dayEvent],
                                measured.descriptionWidest[dayEvent], entry.description, layout.descriptionWidth);
    // Details take their two lines whatever their length: working out the
    // text (and its length) waits until the row is painted.
    const bool hasDetails = entry.details && !entry.details->isEmpty();
    layout.detailsHeight = hasDetails ? 2 * measured.smallLine : 0;
    const double cardHeight =
        kPad + layout.descriptionHeight + 6 + kUserLine + (hasDetails ? 6 + layout.detailsHeight : 0) + kPad;
    layout.height = std::ceil(std::max(cardHeight, 44.0) + kGap);
    layout.card = QRectF(rect.left() + kRail, rect.top(), cardWidth, std::max(cardHeight, 44.0));
    return layout;
}

ActivityRowDelegate::Layout ActivityRowDelegate::layoutFor(const QRect& rect, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ActivityLogModel*>(index.model());
    return measure(fonts(), model->entry(index.row()), rect);
}

ActivityRowDelegate::~ActivityRowDelegate() {
    for (const Measuring& running : m_measuring) running.stop->store(true);
}

void ActivityRowDelegate::forgetHeights() const {
    m_heights.clear();
    m_detailLines.clear();
    m_fonts = Fonts();
    ++m_generation;
    for (const Measuring& running : m_measuring) running.stop->store(true);
    m_measuring.clear();
    m_measured.clear();
    m_estimated.clear();
}

bool ActivityRowDelegate::measureApart(const ActivityLogModel& model, int width) const {
    // The list asks some rows' sizes with no width of its own: nothing to
    // lay the log out at.
    if (model.rowCount() < kMeasuredApartFrom || width <= 0) return false;
    auto nearNarrower = [width](int other) { return other < width && width - other <= kNearWider; };
    for (const Measuring& running : m_measuring) {
        if (running.width == width) return true;
        if (nearNarrower(running.width)) return false;
    }
    for (auto measured = m_measured.cbegin(); measured != m_measured.cend(); ++measured)
        if (measured.key() == width || nearNarrower(measured.key())) return false;
    auto* self = const_cast<ActivityRowDelegate*>(this);
    if (m_measuring.size() >= kMeasuresAtOnce) {
        const Measuring oldest = m_measuring.takeFirst();
        oldest.stop->store(true);
        // Its rows given a one-line height are not measured now: the list
        // lays them out again at the width it is at.
        if (m_estimated.remove(oldest.width) && m_model) emit self->sizeHintChanged(m_model->index(kMeasuredFirst));
    }
    auto stop = std::make_shared<std::atomic<bool>>(false);
    m_measuring.append({width, stop});
    m_model = &model;
    const Fonts& shown = fonts();
    QFuture<Measured> heights =
        QtConcurrent::run(&measurePool(), [entries = model.entries(), language = shown.language,
                                           families = AppTheme::fontFamiliesFor(shown.language), width, stop] {
            const Fonts own = Fonts::make(language, families);
            const QRect rect(0, 0, width, 0);
            Measured out;
            out.heights.reserve(static_cast<std::size_t>(entries.size()));
            out.oneLine.reserve(static_cast<std::size_t>(entries.size()));
            for (qsizetype row = 0; row < entries.size(); ++row) {
                if (stop->load(std::memory_order_relaxed)) return Measured();
                const ActivityLog& entry = entries.at(row);
                const Layout layout = measure(own, entry, rect);
                const int height = static_cast<int>(layout.height);
                out.heights.push_back(height);
                out.oneLine.push_back(layout.descriptionHeight <= own.descriptionLine[isDayEvent(entry)]);
                if (out.firstUnderestimated < 0 && row >= kMeasuredFirst &&
                    height != static_cast<int>(measure(own, entry, rect, true).height))
                    out.firstUnderestimated = static_cast<int>(row);
            }
            return out;
        });
    whenFinished(heights, self, [self, generation = m_generation, width](const Measured& out) {
        if (generation == self->m_generation && !out.heights.empty()) self->measured(width, out);
    });
    return true;
}

void ActivityRowDelegate::measured(int width, Measured heights) const {
    const auto running = std::find_if(m_measuring.cbegin(), m_measuring.cend(),
                                      [width](const Measuring& m) { return m.width == width; });
    if (running == m_measuring.cend()) return;
    m_measuring.erase(running);
    // A window dragged wider and narrower asks at many widths: only the
    // latest few are kept.
    if (m_measured.size() >= kMeasuresAtOnce) m_measured.clear();
    const int underestimated = heights.firstUnderestimated;
    m_measured.insert(width, std::move(heights));
    if (m_estimated.remove(width) && underestimated >= 0 && m_model)
        emit const_cast<ActivityRowDelegate*>(this)->sizeHintChanged(m_model->index(underestimated));
}

std::optional<int> ActivityRowDelegate::fromNarrower(int width, std::size_t row) const {
    // A description on one line at a narrower width stays on that line, the
    // row as high, at any wider one.
    for (auto measured = m_measured.cbegin(); measured != m_measured.cend(); ++measured)
        if (measured.key() < width && row < measured->oneLine.size() && measured->oneLine[row])
            return measured->heights[row];
    return std::nullopt;
}

const QStringList& ActivityRowDelegate::detailLines(int row, const QString& details, double width) const {
    const quint64 key = (quint64(row) << 20) | quint64(int(width) & 0xFFFFF);
    if (const auto found = m_detailLines.constFind(key); found != m_detailLines.constEnd()) return *found;
    // Two lines at most; the second ends in an ellipsis when cut. Worked out
    // once per row and width: every scroll step paints the rows again.
    const QFont& font = fonts().small;
    const QFontMetricsF metrics(font);
    QTextLayout text(details, font);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text.setTextOption(textOption);
    text.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        QTextLine line = text.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const QString part = details.mid(line.textStart(), i == 1 ? -1 : line.textLength()).trimmed();
        lines << metrics.elidedText(part, Qt::ElideRight, width);
    }
    text.endLayout();
    return *m_detailLines.insert(key, lines);
}

QSize ActivityRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = option.rect.width();
    const auto row = static_cast<std::size_t>(index.row());
    if (const auto measured = m_measured.constFind(width);
        measured != m_measured.constEnd() && row < measured->heights.size())
        return QSize(width, measured->heights[row]);
    const quint64 key = (quint64(index.row()) << 20) | quint64(width & 0xFFFFF);
    if (const auto found = m_heights.constFind(key); found != m_heights.constEnd()) return QSize(width, *found);
    const auto* model = qobject_cast<const ActivityLogModel*>(index.model());
    if (!model) return {};
    if (const std::optional<int> height = fromNarrower(width, row)) return QSize(width, *height);
    const bool apart = measureApart(*model, width);
    // Wrapping the rows laid out while the worker measures was most of
    // those turns, on a long day all of its rows: they are given a one-line
    // description's height until then, the same for nearly every entry.
    if ((apart && index.row() >= kMeasuredFirst) || (width <= 0 && model->rowCount() >= kMeasuredApartFrom)) {
        if (apart) m_estimated.insert(width);
        return QSize(width, static_cast<int>(measure(fonts(), model->entry(index.row()), option.rect, true).height));
    }
    const int height = static_cast<int>(layoutFor(option.rect, index).height);
    m_heights.insert(key, height);
    return QSize(width, height);
}

void ActivityRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const ActivityLogModel*>(index.model());
    if (!model) return;
    const ActivityLog& entry = model->entry(index.row());
    const LogKindLook look = LogKindLook::of(entry.type);
    const bool dayEvent = entry.type == ActivityType::sessionOpen || entry.type == ActivityType::sessionClose;
    const bool last = index.row() == model->rowCount() - 1;
    const Qt::LayoutDirection dir = option.direction;
    const QRectF row(option.rect);
    const Layout layout = layoutFor(option.rect, index);
    auto side = [&](const QRectF& box) { return onReadingSide(dir, row, box); };
    const Qt::Alignment start = readingStart(dir);
    const Qt::Alignment end = readingEnd(dir);

    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setLayoutDirection(dir);

    // The time line: the kind's tile and the line down to the next entry.
    const QRectF tile = side(QRectF(row.left() + 4, row.top(), 36, 36));
    if (!last) {
        p.setPen(QPen(faded(look.color, 0.35), 2));
        p.drawLine(QPointF(tile.center().x(), tile.bottom() + 2), QPointF(tile.center().x(), row.bottom() + 1));
    }
    QLinearGradient tint(tile.topLeft(), tile.bottomRight());
    tint.setColorAt(0, faded(look.color, 0.20));
    tint.setColorAt(1, faded(look.color, 0.08));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // See-through fills a tile or a card high are handed to Qt's shared
    // thread pool and waited for, one wait each: filled a few rows at a time,
    // they stay on this thread. A white card is opaque and stays anyway.
    KitPainting::paintInBands(p, tile, [&] { p.drawRoundedRect(tile, 10, 10); });
    look.icon.paint(p, tile.adjusted(9, 9, -9, -9), look.color);

    // The card.
    const QRectF card = side(layout.card);
    p.setBrush(dayEvent ? faded(look.color, 0.08) : QColor(Palette::kWhite));
    p.setPen(QPen(dayEvent ? faded(look.color, 0.35) : rgb(Palette::kBorder), 1));
    const QRectF outline = card.adjusted(0.5, 0.5, -0.5, -0.5);
    if (dayEvent) KitPainting::paintInBands(p, card, [&] { p.drawRoundedRect(outline, 12, 12); });
    else p.drawRoundedRect(outline, 12, 12);
    const QRectF inner = card.adjusted(kPad, kPad, -kPad, -kPad);
    auto inCard = [&](double x, double y, double w, double h) {
        return onReadingSide(dir, inner, QRectF(inner.left() + x, inner.top() + y, w, h));
    };

    const Fonts& measured = fonts();
    p.setFont(measured.description[dayEvent]);
    p.setPen(dayEvent ? look.color : rgb(Palette::kText));
    // Wrapped as it was measured: at word boundaries, a word longer than the
    // line alone broken inside.
    QTextOption wrap(start | Qt::AlignTop);
    wrap.setTextDirection(dir);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.drawText(inCard(0, 0, layout.descriptionWidth, layout.descriptionHeight), entry.description, wrap);
    p.setFont(measured.small);
    p.setPen(rgb(Palette::kMuted));
    drawLatin(p, inCard(inner.width() - layout.timeWidth, 0, layout.timeWidth, 18), end | Qt::AlignVCenter,
              QLocale::c().toString(entry.timestamp, QStringLiteral("hh:mm:ss AP")));

    const double userTop = layout.descriptionHeight + 6;
    KitIcon::person().paint(p, inCard(0, userTop + 2, 14, 14), rgb(Palette::kSoftGrey));
    p.setPen(rgb(Palette::kSlateGrey));
    p.drawText(inCard(20, userTop, inner.width() - 20, kUserLine), start | Qt::AlignVCenter, entry.userName);

    const QString details = model->detailsText(index.row());
    if (!details.isEmpty()) {
        const QRectF box = inCard(0, userTop + kUserLine + 6, inner.width(), layout.detailsHeight);
        p.setPen(rgb(Palette::kSoftGrey));
        const double lineHeight = measured.smallLine;
        const QStringList& lines = detailLines(index.row(), details, box.width());
        for (int i = 0; i < lines.size(); ++i)
            p.drawText(QRectF(box.left(), box.top() + i * lineHeight, box.width(), lineHeight),
                       start | Qt::AlignVCenter, lines.at(i));
    }
    p.restore();
}
