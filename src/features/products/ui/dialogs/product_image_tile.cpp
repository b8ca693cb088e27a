/*
 * Paints a square button that invites a picture or shows one, and reports clicks as signals
 * without changing its own picture. The picture changes only through setPath(), which reloads it,
 * shows or hides the remove button and repaints. Whether m_picture is null is the one state that
 * decides between the two looks.
 */
#include "features/products/ui/dialogs/product_image_tile.h"

#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"

#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

using namespace SettingsUi;

namespace {
constexpr int kRemoveSide = 26;
const QColor kTint = QColor::fromRgb(Palette::kGreen);
}  // namespace

ProductImageTile::ProductImageTile(int side, QWidget* parent)
    : Pressable(parent), m_hint(pick("إضافة صورة", "Add Image")) {
    setObjectName(QStringLiteral("imageTile"));
    setFixedSize(side, side);
    setActionFocus(Qt::StrongFocus);
    // A click asks for a pick even while a picture is shown. The remove button is a child that
    // takes its own clicks, so pressing it does not also ask for a pick.
    connect(this, &QAbstractButton::clicked, this, &ProductImageTile::pickRequested);
    setAccessibleName(m_hint);

    m_remove = new QPushButton(this);
    m_remove->setObjectName(QStringLiteral("removeImage"));
    m_remove->setFixedSize(kRemoveSide, kRemoveSide);
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setIcon(KitIcon::close().toIcon(QColor(Palette::kWhite), 14));
    m_remove->setIconSize(QSize(14, 14));
    m_remove->setToolTip(pick("إزالة الصورة", "Remove image"));
    connect(m_remove, &QPushButton::clicked, this, &ProductImageTile::removeRequested);
    m_remove->hide();
    placeRemoveButton();
}

void ProductImageTile::setPath(const std::optional<QString>& path) {
    // Emptied first, so a missing path or file leaves the invitation instead of the previous
    // picture.
    m_picture = QPixmap();
    if (path && !path->isEmpty() && QFileInfo(*path).isFile()) m_picture.load(*path);
    m_remove->setVisible(showsPicture());
    update();
}

void ProductImageTile::placeRemoveButton() {
    // At the top corner on the reading-end side, overlapping the tile a little.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // No layout manages this button. In a tile 120 px wide it sits at x 90 (120 - 26 - 4), or at 4
    // in a right-to-left layout.
    m_remove->move(rtl ? 4 : width() - kRemoveSide - 4, 4);
}

void ProductImageTile::resizeEvent(QResizeEvent* event) {
    Pressable::resizeEvent(event);
    placeRemoveButton();
}

void ProductImageTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) placeRemoveButton();
    Pressable::changeEvent(event);
}

void ProductImageTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = 16;
    QPainterPath clip;
    clip.addRoundedRect(tile, radius, radius);

    if (showsPicture()) {
        p.save();
        p.setClipPath(clip);
        // Scales until the tile is covered and lets the clip cut the rest: in a 100 px tile the
        // area is 98 x 98, so a 200 x 100 picture becomes 196 x 98 and loses 49 px on each side.
        const QSizeF target = QSizeF(m_picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
        p.drawPixmap(QRectF(tile.center().x() - target.width() / 2, tile.center().y() - target.height() / 2,
                            target.width(), target.height()),
                     m_picture, QRectF(m_picture.rect()));
        // Drops the clip before the outline is drawn, as it would cut off the outer half of the
        // line.
        p.restore();
        p.setPen(QPen(kBorder, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(clip);
        return;
    }

    p.fillPath(clip, faded(kTint, isHovered() || hasFocus() ? 0.12 : 0.06));
    QPen dashed(faded(kTint, isHovered() || hasFocus() ? 0.9 : 0.55), 1.5, Qt::DashLine);
    // Dash lengths count in pen widths: at 1.5 px this gives 6 px dashes with 4.5 px gaps.
    dashed.setDashPattern({4, 3});
    p.setPen(dashed);
    p.drawPath(clip);

    // The icon grows with the tile up to 36 px, a limit reached at a width of 112.5.
    const double iconSide = qMin(36.0, tile.width() * 0.32);
    const QFont hintFont = SettingsUi::font(tile.width() >= 110 ? 13 : 12, 600);
    const double textHeight = QFontMetricsF(hintFont).height();
    // Icon, 6 px gap and one line of text are centred together as one block.
    const double top = tile.center().y() - (iconSide + 6 + textHeight) / 2;
    KitIcon::addPhoto().paint(p, QRectF(tile.center().x() - iconSide / 2, top, iconSide, iconSide),
                              QColor(Palette::kFormGreen));
    p.setFont(hintFont);
    p.setPen(QColor(Palette::kFormGreen));
    p.drawText(QRectF(tile.left() + 4, top + iconSide + 6, tile.width() - 8, textHeight), Qt::AlignCenter, m_hint);
}
