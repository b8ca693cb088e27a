/*
 * Shows users as pressable cards and arranges them according to how many there are. setUsers()
 * picks a layout from the count, makes the cards and places them; faces() computes the rectangles
 * for both heightForWidth() and place(), so the reported height and the real arrangement agree.
 * Inside a card, hover, focus and press only set targets for animated values, whose changes
 * trigger repaints that read them. A click travels as chosen() from the card to userChosen() of
 * the grid.
 */
#include "features/auth/ui/user_card.h"

#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "features/auth/ui/login_kit.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

using namespace LoginPalette;

// The limits are inclusive: 3 users still get rows, 4 get compact rows and 7 the grid. Zero users
// share the single layout, which the grid also holds before its first setUsers(). Only the grid
// kind uses the column count and cell aspect; its cards have no width of their own, since the
// cells divide the available width.
UserAreaLayout UserAreaLayout::forCount(int users) {
    if (users <= 1) return {Kind::single, {280, 110, 19, 42, 26}, 0, 0, 1, 0};
    if (users <= 3) return {Kind::rows, {230, 92, 17, 34, 20}, 20, 20, 0, 0};
    if (users <= 6) return {Kind::compactRows, {215, 72, 15, 26, 14}, 16, 14, 0, 0};
    return {Kind::grid, {0, 72, 15, 26, 14}, 16, 16, 3, 0.92};
}

QString userInitial(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("?");
    return name.left(1).toUpper();
}

// A missing path, a missing file and a file that cannot be decoded all end in a null pixmap, which
// makes paintUserAvatar() draw the initial instead. The card loads the photo once, in its
// constructor, so a changed file shows only on a new card.
QPixmap loadUserPhoto(const User& user) {
    if (!user.photoPath || user.photoPath->isEmpty() || !QFileInfo::exists(*user.photoPath)) return {};
    return QPixmap(*user.photoPath);
}

void paintUserAvatar(QPainter& painter, const QRectF& circle, const QPixmap& photo, const QString& initial,
                     double initialSize) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(circle);
    if (!photo.isNull()) {
        painter.setClipPath(clip);
        // The photo covers the circle and keeps its proportions: 200 by 100 in a circle of 50
        // becomes 100 by 50, is centred, and loses 25 at each side to the clip.
        const QSizeF filled = QSizeF(photo.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - filled.width() / 2, circle.center().y() - filled.height() / 2,
                            filled.width(), filled.height());
        // A band at a time (see paintInBands), inside the circle's clip.
        KitPainting::paintInBands(painter, circle, [&] { painter.drawPixmap(target, photo, QRectF(photo.rect())); });
    } else {
        // The gradient runs between corners of the bounding square, so the circle itself shows
        // neither end colour in full.
        QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
        gradient.setColorAt(0, QColor(Palette::kUserCardGreen));
        gradient.setColorAt(1, QColor::fromRgb(kGlowGreen));
        KitPainting::paintInBands(painter, circle, [&] { painter.fillPath(clip, gradient); });
        painter.setFont(LoginPalette::font(initialSize, 800));
        painter.setPen(QColor(Palette::kWhite));
        painter.drawText(circle, Qt::AlignCenter, initial);
    }
    painter.restore();
}

namespace {

// Blends each channel, alpha included: t = 0 gives a, t = 1 gives b. Keep t within 0 to 1, as
// fromRgbF() rejects channels out of range.
QColor mixColor(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        static_cast<float>(lerp(a.redF(), b.redF(), t)), static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
        static_cast<float>(lerp(a.blueF(), b.blueF(), t)), static_cast<float>(lerp(a.alphaF(), b.alphaF(), t)));
}

// Text size 11 gives 14.3, rounded up to 15, plus 8 of padding: 23. Measuring and painting both
// use this, so they agree.
int badgeHeight(double textSize) { return static_cast<int>(std::ceil(textSize * 1.3)) + 8; }

}  // namespace

UserCard::UserCard(const User& user, int index, const UserCardMetrics& metrics, QWidget* parent)
    : Pressable(parent), m_user(user), m_index(index), m_metrics(metrics), m_photo(loadUserPhoto(user)) {
    setAttribute(Qt::WA_Hover);
    setAccessibleName(user.name);
    // These four must exist before any paint or interaction change, which use them unchecked. The
    // entry starts at 0, so a card stays invisible until its turn comes; its delay timer is bound
    // to the card and dies with it.
    m_entry = new AnimatedValue(0, kEntryMs, QEasingCurve::OutCubic, this);
    m_hover = new AnimatedValue(0, 200, QEasingCurve::InOutCubic, this);
    m_focus = new AnimatedValue(0, 200, QEasingCurve::InOutCubic, this);
    m_scale = new AnimatedValue(1, 120, QEasingCurve::OutCubic, this);
    for (AnimatedValue* v : {m_entry, m_hover, m_focus, m_scale})
        connect(v, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    setActionFocus(Qt::TabFocus);
    setEnterKeys(EnterKeys::mainOnly);
    setPressScales(1.0, 0.97);
    connect(this, &QAbstractButton::clicked, this, [this] { emit chosen(m_user); });
    // Each card comes in 70 ms after the one before it; the first at once.
    if (m_index == 0) m_entry->animateTo(1);
    else QTimer::singleShot(entryDelayMs(), this, [this] { m_entry->animateTo(1); });
}

double UserCard::entryProgress() const { return m_entry->value(); }

QString UserCard::roleText() const {
    const bool ar = Localization::instance().isAr();
    if (m_user.isManager()) return ar ? QStringLiteral("مدير") : QStringLiteral("MANAGER");
    return ar ? QStringLiteral("كاشير") : QStringLiteral("CASHIER");
}

// Adds up the same pieces as the column in paintEvent(): avatar, gap, name, gap, badge, plus
// padding above and below. Avatars over 80 get gaps of 16 and 10, smaller ones 10 and 6. A change
// to a gap must be made in both places.
int UserCard::naturalFaceHeight() const {
    const bool large = m_metrics.avatar > 80;
    const int nameLine =
        static_cast<int>(std::ceil(QFontMetricsF(LoginPalette::font(m_metrics.nameSize, 700)).height()));
    return 2 * m_metrics.verticalPadding + m_metrics.avatar + (large ? 16 : 10) + nameLine + (large ? 10 : 6) +
           badgeHeight(badgeTextSize());
}

// The widget is larger than its visible face by kRoom on each side, which leaves space for the
// shadow and the hover lift. place() adds the same margin to the geometry.
QRectF UserCard::faceRect() const { return QRectF(rect()).adjusted(kRoom, kRoom, -kRoom, -kRoom); }

// The colour the border settles on once the animations end; focus wins over hover, as it does in
// paintEvent().
QColor UserCard::targetBorderColor() const {
    if (hasFocusRing()) return QColor::fromRgb(kGlowGreen);
    if (isHovered()) return withOpacity(kGlowGreen, 0.4);
    return white(0.08);
}

void UserCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double entry = m_entry->value();
    if (entry <= 0) return;
    p.setOpacity(entry);
    const double hover = m_hover->value();
    const double focus = m_focus->value();
    const double active = std::max(hover, focus);
    // The card rises into place as it fades in: at entry 0.5 it is 9 pixels low, at 1 it is home.
    // Full hover lifts it 3 more.
    p.translate(0, 18 * (1 - entry) - 3 * hover);
    const QRectF face = faceRect();
    const double s = m_scale->value();
    if (!qFuzzyCompare(s, 1.0)) {
        // Moving the origin to the face's centre and back makes the card shrink around its middle
        // instead of its top left corner.
        p.translate(face.center());
        p.scale(s, s);
        p.translate(-face.center());
    }

    if (active > 0)
        KitPainting::paintBoxShadow(p, face, 22, withOpacity(kGlowGreen, 0.18 * active), 14, 0, QPointF(0, 6));
    QPainterPath shape;
    shape.addRoundedRect(face, 22, 22);
    // Hover is mixed first and focus over it, so at full focus the border is the focus colour
    // whatever the hover value.
    const QColor hoverBorder = mixColor(white(0.08), withOpacity(kGlowGreen, 0.4), hover);
    const QColor border = mixColor(hoverBorder, QColor::fromRgb(kGlowGreen), focus);
    const double bw = lerp(1, 2, focus);
    // The face and every shape on it are filled a band at a time, so no fill
    // is handed to Qt's shared thread pool and waited for (see paintInBands).
    KitPainting::paintInBands(p, face, [&] {
        p.fillPath(shape, mixColor(glassFillSoft(), withOpacity(kGlowGreen, 0.09), active));
        p.setPen(QPen(border, bw));
        // Inset by half the pen width, so the border thickens inwards from 1 to 2 and stays within
        // the face.
        p.drawRoundedRect(face.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2), 22, 22);
    });

    // The column: avatar, name, badge, centred in the face.
    const bool large = m_metrics.avatar > 80;
    const QFont nameFont = LoginPalette::font(m_metrics.nameSize, 700);
    const double nameLine = QFontMetricsF(nameFont).height();
    const double badgeH = badgeHeight(badgeTextSize());
    const double column = m_metrics.avatar + (large ? 16 : 10) + nameLine + (large ? 10 : 6) + badgeH;
    // Extra height is shared above and below, but the top gap never falls under the padding: a
    // face of 220 with a column of 180 starts at 20, unless the padding is larger.
    double y = face.top() + std::max<double>(m_metrics.verticalPadding, (face.height() - column) / 2);
    const QRectF avatar(face.center().x() - m_metrics.avatar / 2.0, y, m_metrics.avatar, m_metrics.avatar);
    if (active > 0) {
        // Drawn before the avatar, which hides its middle. For an avatar of 72 the glow reaches 54
        // from the centre and starts fading at 32.4, just inside the avatar's edge at 36, so only
        // the fading ring is seen.
        QRadialGradient glow(avatar.center(), m_metrics.avatar * 0.75);
        glow.setColorAt(0.6, withOpacity(kGlowGreen, 0.35 * active));
        glow.setColorAt(1, withOpacity(kGlowGreen, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        const double reach = m_metrics.avatar * 0.75;
        KitPainting::paintInBands(p, QRectF(avatar.center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)),
                                  [&] { p.drawEllipse(avatar.center(), reach, reach); });
    }
    paintUserAvatar(p, avatar, m_photo, initial(), m_metrics.initialSize);
    y += m_metrics.avatar + (large ? 16 : 10);

    const QRectF nameRect(face.left() + 16, y, face.width() - 32, nameLine);
    p.setFont(nameFont);
    p.setPen(textPrimary());
    // A name too long for the face less 16 on each side ends in an ellipsis; the accessible name
    // keeps it whole.
    p.drawText(nameRect, Qt::AlignCenter,
               QFontMetricsF(nameFont).elidedText(m_user.name, Qt::ElideRight, nameRect.width()));
    y += nameLine + (large ? 10 : 6);

    const QFont badgeFont = LoginPalette::font(badgeTextSize(), 700, 1);
    const QString role = roleText();
    // 11 of padding on each side of the text; a corner radius of half the height then makes the
    // badge a pill.
    const double badgeW = QFontMetricsF(badgeFont).horizontalAdvance(role) + 22;
    const QRectF badge(face.center().x() - badgeW / 2, y, badgeW, badgeH);
    p.setPen(QPen(withOpacity(kGlowGreen, 0.25), 1));
    p.setBrush(withOpacity(kGlowGreen, 0.12));
    KitPainting::paintInBands(p, badge, [&] { p.drawRoundedRect(badge, badgeH / 2, badgeH / 2); });
    p.setFont(badgeFont);
    p.setPen(QColor::fromRgb(kGlowGreenLight));
    p.drawText(badge, Qt::AlignCenter, role);
}

void UserCard::interactionChanged() {
    m_scale->animateTo(targetScale());
    m_hover->animateTo(isHovered() ? 1 : 0);
    m_focus->animateTo(hasFocusRing() ? 1 : 0);
}

void UserCard::changeEvent(QEvent* event) {
    // The role text is looked up at each paint, so a repaint is enough to change its language.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) update();
    Pressable::changeEvent(event);
}

// ---------------------------------------------------------------- grid

UserCardGrid::UserCardGrid(QWidget* parent) : QWidget(parent), m_layout(UserAreaLayout::forCount(0)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Qt layouts ask heightForWidth() only when the size policy says so.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Deletes the old cards and makes new ones, so card pointers taken earlier become invalid and the
// entry animation plays again.
void UserCardGrid::setUsers(const QList<User>& users) {
    qDeleteAll(m_cards);
    m_cards.clear();
    m_layout = UserAreaLayout::forCount(static_cast<int>(users.size()));
    for (int i = 0; i < users.size(); ++i) {
        auto* card = new UserCard(users[i], i, m_layout.metrics, this);
        connect(card, &UserCard::chosen, this, &UserCardGrid::userChosen);
        m_cards.append(card);
        // A child added to a parent already on screen stays hidden until it is shown.
        card->show();
    }
    // Tab order follows the list.
    for (int i = 1; i < m_cards.size(); ++i) setTabOrder(m_cards[i - 1], m_cards[i]);
    // Tells the surrounding layout that the wanted height has changed. place() still runs
    // directly, because no resize event comes if the size stays the same.
    updateGeometry();
    place();
}

void UserCardGrid::setViewportHeight(int height) {
    m_viewportHeight = height;
    place();
}

// Gives the faces from left to right, relative to the area inside the outer margin; place() adds
// the offset and mirrors them. The total height goes out through the pointer, which must not be
// null.
QList<QRect> UserCardGrid::faces(int width, int* height) const {
    QList<QRect> result;
    const int count = static_cast<int>(m_cards.size());
    // Must return early: the row layout reads the first card, and zero rows would give a negative
    // height.
    if (count == 0) {
        *height = 0;
        return result;
    }
    if (m_layout.kind == UserAreaLayout::Kind::grid) {
        const int columns = m_layout.columns;
        const double cellW = std::max(1.0, (width - (columns - 1) * m_layout.cardSpacing) / double(columns));
        const int cellH = static_cast<int>(std::round(cellW / m_layout.cellAspect));
        for (int i = 0; i < count; ++i) {
            const int row = i / columns;
            const int col = i % columns;
            // Both edges are rounded, not the width, so errors do not add up. At width 634 a cell
            // is 200.67 wide: the three start at 0, 217 and 433 with widths 201, 200 and 201, and
            // the last ends exactly at 634.
            const int x = static_cast<int>(std::round(col * (cellW + m_layout.cardSpacing)));
            const int w =
                static_cast<int>(std::round((col + 1) * (cellW + m_layout.cardSpacing) - m_layout.cardSpacing)) - x;
            result.append(QRect(x, row * (cellH + m_layout.rowSpacing), w, cellH));
        }
        const int rows = (count + columns - 1) / columns;
        *height = rows * cellH + (rows - 1) * m_layout.rowSpacing;
        return result;
    }
    // Rows that wrap, each centred.
    const int cardW = m_layout.metrics.cardWidth;
    // The first card can stand for the rest, since they share the same metrics and a long name is
    // cut, not wrapped.
    const int faceH = m_cards.first()->naturalFaceHeight();
    // The added spacing makes up for the last card, which has none after it: three cards of 215
    // with gaps of 16 need 677, and (677 + 16) / 231 is 3. With five users the second row holds
    // two, 446 wide, and starts at 115.
    const int perRow = std::max(1, (width + m_layout.cardSpacing) / (cardW + m_layout.cardSpacing));
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int inRow = std::min(perRow, count - row * perRow);
        const int rowWidth = inRow * cardW + (inRow - 1) * m_layout.cardSpacing;
        const int x = (width - rowWidth) / 2 + (i % perRow) * (cardW + m_layout.cardSpacing);
        result.append(QRect(x, row * (faceH + m_layout.rowSpacing), cardW, faceH));
    }
    *height = rows * faceH + (rows - 1) * m_layout.rowSpacing;
    return result;
}

int UserCardGrid::heightForWidth(int width) const {
    int height = 0;
    faces(width - 2 * UserCard::kRoom, &height);
    return height + 2 * UserCard::kRoom;
}

void UserCardGrid::place() {
    const int inner = width() - 2 * UserCard::kRoom;
    int height = 0;
    const QList<QRect> rects = faces(inner, &height);
    // The block stands in the middle when it fits in the visible height.
    const int free = m_viewportHeight - (height + 2 * UserCard::kRoom);
    // With 600 visible and 400 needed, the block moves down by 100; when it does not fit, it
    // starts at the top and the offset is 0.
    const int top = UserCard::kRoom + std::max(0, free / 2);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < rects.size(); ++i) {
        QRect face = rects[i].translated(UserCard::kRoom, top);
        // Mirrors the face for right-to-left. QRect::right() is the last pixel inside, hence the
        // 1: in a width of 400, a face at 20 that is 100 wide moves to 280.
        if (rtl) face.moveLeft(width() - face.right() - 1);
        m_cards[i]->setGeometry(face.adjusted(-UserCard::kRoom, -UserCard::kRoom, UserCard::kRoom, UserCard::kRoom));
    }
    const int needed = height + 2 * UserCard::kRoom;
    // At least the viewport's height, so there is room to centre in, and more when the cards need
    // scrolling. Placement reads the widget's width but not its height, so a resize caused by this
    // line leads to the same result and settles.
    setMinimumHeight(std::max(needed, m_viewportHeight));
}

void UserCardGrid::resizeEvent(QResizeEvent*) { place(); }

void UserCardGrid::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) place();
    QWidget::changeEvent(event);
}
