/*
 * Shows category names as a row of pill-shaped chips that scrolls sideways. A chip turns mouse
 * input into tap, double-tap and long-press signals, and the strip forwards these to the callbacks
 * in m_actions. A tap changes no selection by itself: the chips follow what setSelected or
 * setCategories is given. The chips are found through the strip's children, so no separate list
 * has to be kept in step.
 */
#include "core/ui/components/category_tabs.h"

#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/slim_scroll_bar.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>

namespace {
constexpr int kChipHeight = 36;
constexpr int kImageSize = 18;

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(
        static_cast<float>(lerp(a.redF(), b.redF(), t)), static_cast<float>(lerp(a.greenF(), b.greenF(), t)),
        static_cast<float>(lerp(a.blueF(), b.blueF(), t)), static_cast<float>(lerp(a.alphaF(), b.alphaF(), t)));
}
}  // namespace

CategoryChip::CategoryChip(const QString& name, bool selected, const QString& imagePath, QWidget* parent)
    : Pressable(parent), m_name(name), m_selected(selected) {
    if (!imagePath.isEmpty() && QFileInfo::exists(imagePath)) {
        QPixmap image(imagePath);
        if (!image.isNull()) {
            // Kept at twice the 18 px slot, so the picture has detail to spare on high-density
            // screens.
            m_image =
                image.scaled(kImageSize * 2, kImageSize * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        }
    }
    // Starts at its end value, so a chip built as selected appears so at once, without a fade.
    m_selection = new AnimatedValue(selected ? 1 : 0, 150, QEasingCurve::OutCubic, this);
    connect(m_selection, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(500);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        // Letting go after a long press still produces a click, and this flag stops that click
        // from also counting as a tap.
        m_longPressFired = true;
        emit longPressed(m_name);
    });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!m_longPressFired) emit tapped(m_name);
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
}

void CategoryChip::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    m_selection->animateTo(selected ? 1 : 0);
    // The check mark's slot comes or goes at once while the colours fade, so the layout needs the
    // new width now.
    updateGeometry();
}

QFont CategoryChip::labelFont() const { return KitPainting::themeFont(14, m_selected ? 700 : 500); }

QSize CategoryChip::sizeHint() const {
    // Measured in the bold weight even when the label is drawn lighter, so the change of weight
    // does not alter the width. A 50 px label without an image takes 16 + 50 + 16 = 82, or 106
    // once selected, when the check mark adds 18 + 6.
    const QFontMetrics fm(KitPainting::themeFont(14, 700));
    const bool lead = showsImage() || m_selected;
    const int width = 16 + (lead ? kImageSize + 6 : 0) + fm.horizontalAdvance(m_name) + 16;
    return {width, kChipHeight};
}

void CategoryChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = m_selection->value();
    // The half-pixel inset puts the 1 px outline on whole pixels and keeps it inside the widget.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = pill.height() / 2;
    p.setPen(QPen(mix(QColor(Palette::kBorder), QColor(Palette::kGreen), s), 1));
    p.setBrush(mix(QColor(Palette::kWhite), QColor(Palette::kChipSelected), s));
    p.drawRoundedRect(pill, radius, radius);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // x is the edge where the next item starts, and it moves inwards. For a chip 106 wide with an
    // 18 px lead it goes from 16 to 40 left to right, or from 90 to 66 right to left. Both leave
    // 50 px for the text.
    double x = rtl ? width() - 16 : 16;
    const auto lead = [&](double w) {
        const QRectF r(rtl ? x - w : x, height() / 2.0 - w / 2, w, w);
        x += rtl ? -(w + 6) : (w + 6);
        return r;
    };
    if (showsImage()) {
        const QRectF r = lead(kImageSize);
        QPainterPath clip;
        clip.addRoundedRect(r, 5, 5);
        // Saving the state confines the rounded clip to the image, as the label drawn afterwards
        // lies outside it.
        p.save();
        p.setClipPath(clip);
        p.drawPixmap(r, m_image, QRectF(m_image.rect()));
        p.restore();
    } else if (m_selected) {
        KitIcon::check().paint(p, lead(kImageSize), QColor(Palette::kBrand));
    }
    p.setFont(labelFont());
    p.setPen(mix(QColor(Palette::kMuted), QColor(Palette::kBrand), s));
    const QRectF text = rtl ? QRectF(16, 0, x - 16, height()) : QRectF(x, 0, width() - x - 16, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignHCenter, m_name);
}

void CategoryChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_longPressFired = false;
        m_longPress->start();
    }
    Pressable::mousePressEvent(event);
}

void CategoryChip::mouseReleaseEvent(QMouseEvent* event) {
    // The timer is stopped before the base class handles the release, so a press shorter than 500
    // ms ends as a plain click.
    if (event->button() == Qt::LeftButton) m_longPress->stop();
    Pressable::mouseReleaseEvent(event);
}

void CategoryChip::mouseDoubleClickEvent(QMouseEvent* event) {
    // QWidget's default passes a double click on to mousePressEvent, which would start the
    // long-press timer again, so the left button's event ends here. The first press and release of
    // the pair have already gone through the normal click path.
    if (event->button() != Qt::LeftButton) return;
    m_longPress->stop();
    emit doubleTapped(m_name);
}

CategoryTabs::CategoryTabs(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_strip = new QWidget(this);
    m_strip->setAutoFillBackground(false);
    m_row = new QHBoxLayout(m_strip);
    // Thin margins: the chips keep their full height above the slim scroll
    // bar when the strip outgrows its width.
    m_row->setContentsMargins(0, 1, 0, 1);
    m_row->setSpacing(8);
    // The trailing stretch keeps the chips packed at the leading side. setCategories inserts them
    // in front of it by index.
    m_row->addStretch(1);
    setWidget(m_strip);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    SlimScrollBar::applyHorizontal(this);
    setCategories({}, {});
}

void CategoryTabs::setCategories(const QStringList& categories, const QString& selected,
                                 const QHash<QString, QString>& categoryImages) {
    // Deleting at once, rather than later, takes the old chips out of both the layout and chips(),
    // so the new ones start at index 0 beside the stretch alone.
    for (CategoryChip* chip : chips()) delete chip;
    m_categories = categories;
    m_selected = selected;
    int index = 0;
    for (const QString& name : categories) {
        auto* chip = new CategoryChip(name, name == selected, categoryImages.value(name), m_strip);
        connect(chip, &CategoryChip::tapped, this, [this](const QString& n) {
            // m_actions is read when the signal arrives, so callbacks replaced later apply to
            // existing chips. An unset one is skipped.
            if (m_actions.onSelected) m_actions.onSelected(n);
        });
        connect(chip, &CategoryChip::doubleTapped, this, [this](const QString& n) {
            if (m_actions.onDoubleTap) m_actions.onDoubleTap(n);
        });
        connect(chip, &CategoryChip::longPressed, this, [this](const QString& n) {
            if (m_actions.onLongPress) m_actions.onLongPress(n);
        });
        m_row->insertWidget(index++, chip);
    }
    const bool empty = categories.isEmpty();
    // An empty list folds the strip to no height and hides it, and the next list that is not empty
    // shows it again.
    setFixedHeight(empty ? 0 : kHeight);
    setVisible(!empty);
    updateGeometry();
}

void CategoryTabs::setSelected(const QString& selected) {
    m_selected = selected;
    // Chips whose state stays the same return early, so only those that change animate. A name
    // that matches no chip leaves them all unselected.
    for (CategoryChip* chip : chips()) chip->setSelected(chip->name() == selected);
}

QList<CategoryChip*> CategoryTabs::chips() const {
    return m_strip->findChildren<CategoryChip*>(QString(), Qt::FindDirectChildrenOnly);
}

CategoryChip* CategoryTabs::chip(const QString& name) const {
    for (CategoryChip* c : chips())
        if (c->name() == name) return c;
    return nullptr;
}

QSize CategoryTabs::sizeHint() const {
    if (m_categories.isEmpty()) return {0, 0};
    return {QScrollArea::sizeHint().width(), kHeight};
}

QSize CategoryTabs::minimumSizeHint() const {
    if (m_categories.isEmpty()) return {0, 0};
    // The zero width lets a parent layout make the strip narrower than its chips, which then
    // scroll.
    return {0, kHeight};
}
