/*
 * Builds the scrolling row of category chips and paints each chip. Names and picture paths come in
 * through setCategories, which replaces the chips when either has changed. A click goes from the
 * chip's tapped signal to the callback set on the bar; the bar does not move the highlight itself
 * but waits for its owner to call setSelected. Labels are worked out whenever they are measured or
 * drawn, so a language change needs only a new measurement and a repaint.
 */
#include "features/sales/ui/sales_category_bar.h"

#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/slim_scroll_bar.h"
#include "features/sales/domain/product_browsing.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

using namespace SalesUi;

namespace {

// The picture of a category without its own image.
KitIcon categoryIcon(ProductBrowsing::CategoryIcon kind) {
    using K = ProductBrowsing::CategoryIcon;
    // General leaves the switch and shares the food icon with a value outside the enum. With no
    // default case, compilers that check switches can point out a newly added kind.
    switch (kind) {
        case K::All:
            return KitIcon::grid();
        case K::Starter:
            return KitIcon::starter();
        case K::Salad:
            return KitIcon::salad();
        case K::Main:
            return KitIcon::dineIn();
        case K::Grill:
            return KitIcon::grill();
        case K::Drink:
            return KitIcon::drink();
        case K::Dessert:
            return KitIcon::dessert();
        case K::General:
            break;
    }
    return KitIcon::food();
}
constexpr int kChipHeight = 40;
constexpr int kPicture = 18;

// Gives a null pixmap for an empty path, a path that is no file, or a file that cannot be decoded;
// the chip then paints its category icon instead.
QPixmap roundedImage(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a photo taken sideways comes out upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    // Drawn at twice the shown size, 36 pixels for 18, and marked with a device pixel ratio of 2
    // at the end, so it stays sharp on dense displays.
    const int px = kPicture * 2;
    // Expanding makes the shorter side 36, and the copy below cuts out the middle: a 200 × 100
    // picture becomes 72 × 36 and loses 18 pixels on the left and on the right.
    const QImage cover = image.scaled(px, px, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap out(px, px);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(0, 0, px, px, 8, 8);
    p.setClipPath(clip);
    p.drawImage(0, 0, cover.copy((cover.width() - px) / 2, (cover.height() - px) / 2, px, px));
    // Painting ends before the ratio is set, so the coordinates above are raw pixels.
    p.end();
    out.setDevicePixelRatio(2);
    return out;
}
}  // namespace

SalesCategoryChip::SalesCategoryChip(const QString& name, const QString& imagePath, QWidget* parent)
    : Pressable(parent), m_name(name), m_selection(new AnimatedValue(0, 150, QEasingCurve::OutCubic, this)) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit tapped(m_name); });
    // The chip for all products keeps its icon even when a picture path is passed in.
    if (name != ProductBrowsing::kAll) m_image = roundedImage(imagePath);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(kChipHeight);
    // A chip never shrinks below its label: when the chips outgrow the bar,
    // the bar scrolls instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Repaints on each step of the animation; without this the colours would not follow it.
    connect(m_selection, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

// Only the shown text is translated. m_name stays the key that taps report and that selection
// compares.
QString SalesCategoryChip::labelText() const {
    const QString text = m_name == ProductBrowsing::kAll ? pick(QStringLiteral("الكل"), QStringLiteral("All")) : m_name;
    return ProductBrowsing::formatCategoryLabel(text);
}

// m_selected changes at once while m_selection runs to 0 or 1, so the colours blend over 150 ms
// but the label's weight switches on the next paint.
void SalesCategoryChip::setSelected(bool selected, bool animate) {
    m_selected = selected;
    if (animate) m_selection->animateTo(selected ? 1 : 0);
    else m_selection->jumpTo(selected ? 1 : 0);
    update();
}

QSize SalesCategoryChip::sizeHint() const {
    // Measured at weight 700 although an unselected chip draws at 500, so selecting a chip does
    // not change its width or push its neighbours.
    const QFontMetrics fm(SalesUi::font(13, 700));
    // A label of 60 px gives 60 + 18 + 8 + 32 = 118. In paintEvent the text then gets 66 px in
    // either direction, so the whole label fits.
    return {fm.horizontalAdvance(labelText()) + kPicture + 8 + 32, kChipHeight};
}

void SalesCategoryChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_selection->value();
    // The inset keeps the outline inside the widget and leaves a pill 36 high, whose radius of 18
    // makes the ends half circles.
    const QRectF r = QRectF(rect()).adjusted(1, 2, -1, -2);
    QPainterPath pill;
    pill.addRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor brand = QColor::fromRgba(kBrand);
    // At t = 0 a colour is the unselected one, at t = 1 the selected one; fill, border and ink all
    // use the same t and so change together.
    const auto mix = [t](const QColor& a, const QColor& b) {
        return QColor::fromRgbF(lerp(a.redF(), b.redF(), t), lerp(a.greenF(), b.greenF(), t),
                                lerp(a.blueF(), b.blueF(), t));
    };
    p.fillPath(pill, mix(QColor(Palette::kWhite), brand));
    p.setPen(QPen(mix(QColor::fromRgba(kBorder), brand), 1));
    p.drawPath(pill);

    const QColor ink = mix(QColor(Palette::kSlateGrey), QColor(Palette::kWhite));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int pad = 14;
    const QRect picture(rtl ? width() - pad - kPicture : pad, (height() - kPicture) / 2, kPicture, kPicture);
    if (!m_image.isNull()) p.drawPixmap(picture, m_image);
    else categoryIcon(ProductBrowsing::categoryIcon(m_name)).paint(p, picture, ink);
    p.setPen(ink);
    p.setFont(SalesUi::font(13, m_selected ? 700 : 500));
    const QRect text = rtl ? QRect(pad, 0, picture.left() - 6 - pad, height())
                           : QRect(picture.right() + 7, 0, width() - picture.right() - 7 - pad, height());
    // The label keeps its own direction ("Main Me..." stays in that order on
    // a right-to-left page) while it stands at the chip's start.
    QTextOption option(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(labelText().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(QRectF(text), labelText(), option);
}

SalesCategoryBar::SalesCategoryBar(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setFocusPolicy(Qt::NoFocus);
    // 52 in all: the chips take 40 and the row's margins 4, which leaves 8 over.
    setFixedHeight(kChipHeight + 12);
    SlimScrollBar::applyHorizontal(this);
    m_strip = new QWidget(this);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 2, 0, 2);
    m_row->setSpacing(8);
    // The trailing stretch takes up spare width and keeps the chips together at the start. It must
    // stay the last item, because setCategories inserts in front of it.
    m_row->addStretch(1);
    setWidget(m_strip);
    viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);
}

void SalesCategoryBar::setCategories(const QStringList& names, const QMap<QString, std::optional<QString>>& images) {
    QMap<QString, QString> paths;
    // A category without an entry and one whose entry holds no picture both end up with an empty
    // path.
    for (const QString& name : names) paths.insert(name, images.value(name).value_or(QString()));
    // Names, their order and the paths are compared. Leaving early keeps the present chips and any
    // animation they are running.
    if (names == m_names && paths == m_imagePaths) return;
    m_names = names;
    m_imagePaths = paths;
    // Deferred, so that a chip still delivering its own click is not destroyed in the middle of
    // it.
    for (SalesCategoryChip* chip : m_chips) chip->deleteLater();
    m_chips.clear();
    for (const QString& name : names) {
        auto* chip = new SalesCategoryChip(name, paths.value(name), m_strip);
        // The remembered selection is put back without animation, so a rebuilt bar does not flash.
        chip->setSelected(name == m_selected, false);
        connect(chip, &SalesCategoryChip::tapped, this, [this](const QString& n) {
            if (m_onTap) m_onTap(n);
        });
        // The last index belongs to the stretch: with two chips in the row the count is 3, and the
        // new chip goes in at 2.
        m_row->insertWidget(m_row->count() - 1, chip);
        m_chips.append(chip);
    }
}

// The name is kept even if no chip bears it yet, so a later setCategories can apply it. Chips
// already in the right state are left alone; moving from one category to another animates just
// those two.
void SalesCategoryBar::setSelected(const QString& name) {
    m_selected = name;
    for (SalesCategoryChip* chip : m_chips)
        if (chip->isSelected() != (chip->name() == name)) chip->setSelected(chip->name() == name);
}

void SalesCategoryBar::retranslate() {
    for (SalesCategoryChip* chip : m_chips) {
        // The size hint depends on the translated label, so the layout has to ask for it again; a
        // repaint alone would keep the old width.
        chip->updateGeometry();
        chip->update();
    }
}

// Null when no chip has that name.
SalesCategoryChip* SalesCategoryBar::chip(const QString& name) const {
    for (SalesCategoryChip* c : m_chips)
        if (c->name() == name) return c;
    return nullptr;
}
