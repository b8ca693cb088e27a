#include "features/dashboard/ui/custom_sidebar.h"

#include "core/locale/bilingual.h"
#include "core/state/background_reload.h"
#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/functions/logout_flow.h"
#include "core/utils/app_paths.h"
#include "features/auth/state/user_cubit.h"
#include "features/dashboard/state/stock_alerts_hub.h"
#include "core/ui/components/kit_icon.h"

#include <QCoreApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <array>
#include <utility>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr QRgb kGround = Palette::kBrand;
constexpr QRgb kSelected = Palette::kGreen;
using Palette::kRed;
constexpr int kSideMargin = 12;
constexpr int kRowPadding = 14;
constexpr int kIconSize = 22;

using Bilingual::pick;

QColor white(double opacity) {
    QColor c(Palette::kWhite);
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

// The ease-in-out curve of the width animation (cubic 0.42, 0, 0.58, 1).
const QEasingCurve& easeInOut() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

// A rectangle laid out from the reading start, mirrored for right-to-left.
QRectF fromStart(const QWidget* w, double x, double y, double width, double height) {
    if (w->layoutDirection() == Qt::RightToLeft) return {w->width() - x - width, y, width, height};
    return {x, y, width, height};
}

Qt::Alignment startAlign(const QWidget* w) {
    return Qt::AlignAbsolute | (w->layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

// An icon painted mirrored when the view reads right-to-left.
void paintDirectional(QPainter& p, const KitIcon& icon, const QRectF& rect, const QColor& color, bool mirrored) {
    if (!mirrored) {
        icon.paint(p, rect, color);
        return;
    }
    p.save();
    p.translate(rect.center());
    p.scale(-1, 1);
    p.translate(-rect.center());
    icon.paint(p, rect, color);
    p.restore();
}

void paintAvatar(QPainter& p, const QRectF& rect, const QPixmap& photo) {
    QPainterPath circle;
    circle.addEllipse(rect);
    if (!photo.isNull()) {
        p.save();
        p.setClipPath(circle);
        const QPixmap scaled = photo.scaled(rect.size().toSize() * p.device()->devicePixelRatioF(),
                                            Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QRectF source(QPointF(0, 0), scaled.size());
        const QSizeF target = rect.size() * p.device()->devicePixelRatioF();
        source = QRectF((scaled.width() - target.width()) / 2, (scaled.height() - target.height()) / 2, target.width(),
                        target.height());
        // A band at a time (see paintInBands): the circle's clip is kept and
        // only narrowed by each band.
        KitPainting::paintInBands(p, rect, [&] { p.drawPixmap(rect, scaled, source); });
        p.restore();
        return;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.15));
    KitPainting::paintInBands(p, rect, [&] { p.drawPath(circle); });
    const double inset = rect.width() * 0.22;
    KitIcon::person().paint(p, rect.adjusted(inset, inset, -inset, -inset), QColor(Palette::kWhite));
}

// A tile of the bar that lights up under the pointer and acts on a click.
class SidebarTile : public QWidget {
public:
    SidebarTile(CustomSidebar* bar, int height, const QString& objectName, QWidget* parent)
        : QWidget(parent), m_bar(bar) {
        setFixedHeight(height);
        setCursor(Qt::PointingHandCursor);
        setObjectName(objectName);
    }

protected:
    virtual void activate() = 0;

    void enterEvent(QEnterEvent*) override {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        m_hovered = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) activate();
    }

    CustomSidebar* m_bar;
    bool m_hovered = false;
};

// The white chevron that collapses or expands the bar.
class CollapseButton final : public SidebarTile {
public:
    CollapseButton(CustomSidebar* bar, QWidget* parent)
        : SidebarTile(bar, 36, QStringLiteral("collapseButton"), parent) {}

protected:
    void activate() override { m_bar->toggleCollapse(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double side = 30;
        const double x = m_bar->showsLabels() ? width() - kSideMargin - side : (width() - side) / 2;
        const QRectF box = fromStart(this, x, (height() - side) / 2, side, side);
        if (m_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(white(0.10));
            p.drawRoundedRect(box, 8, 8);
        }
        const KitIcon icon = m_bar->isCollapsed() ? KitIcon::chevronEnd() : KitIcon::chevronStart();
        paintDirectional(p, icon, box.adjusted(5, 5, -5, -5), QColor(Palette::kWhite),
                         layoutDirection() == Qt::RightToLeft);
    }
};

// The red logout tile at the foot of the bar.
class LogoutTile final : public SidebarTile {
public:
    LogoutTile(CustomSidebar* bar, QWidget* parent) : SidebarTile(bar, 52, QStringLiteral("logoutTile"), parent) {}

protected:
    void activate() override { m_bar->logout(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF tile = QRectF(rect()).adjusted(kSideMargin, 4, -kSideMargin, -4);
        if (m_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(white(0.06));
            KitPainting::paintInBands(p, tile, [&] { p.drawRoundedRect(tile, 12, 12); });
        }
        const QColor red = QColor::fromRgba(kRed);
        const bool labels = m_bar->showsLabels();
        const double iconX = labels ? kSideMargin + kRowPadding : (width() - kIconSize) / 2.0;
        paintDirectional(p, KitIcon::logout(),
                         fromStart(this, iconX, (height() - kIconSize) / 2.0, kIconSize, kIconSize), red,
                         layoutDirection() == Qt::RightToLeft);
        if (!labels) return;
        p.setFont(KitPainting::themeFont(15, 600));
        p.setPen(red);
        const double textX = iconX + kIconSize + 14;
        p.drawText(fromStart(this, textX, 0, width() - textX - kSideMargin - kRowPadding, height()),
                   startAlign(this) | Qt::AlignVCenter, pick("تسجيل الخروج", "Logout"));
    }
};

// Draws the first of `parts` into a scratch image and the rest on later
// turns, then lets `bar` go.
void drawPartsAhead(QWidget* bar, const std::shared_ptr<QList<QPointer<QWidget>>>& parts) {
    if (parts->isEmpty()) {
        bar->deleteLater();
        return;
    }
    if (QWidget* part = parts->takeFirst()) {
        part->resize(static_cast<int>(CustomSidebar::kExpandedWidth), std::max(part->minimumHeight(), 1));
        QImage image(part->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        part->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    runOnLaterTurn(bar, [bar, parts] { drawPartsAhead(bar, parts); });
}

}  // namespace

// ---------------------------------------------------------------- header

namespace {
// How often the bar drawn ahead looks whether the logo's read has ended.
constexpr int kLogoPollMs = 50;

// The logo decoded on a worker while the login screen waits for a password.
std::optional<QFuture<QImage>>& logoReadAhead() {
    static std::optional<QFuture<QImage>> read;
    return read;
}
}  // namespace

_SidebarHeader::_SidebarHeader(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    // Every login builds a new bar (and the drawer a second one): the logo is
    // decoded once and shared, not read and inflated from its file each time.
    const QString path = logoAssetPath();
    if (!QPixmapCache::find(path, &m_logo)) {
        std::optional<QFuture<QImage>>& ahead = logoReadAhead();
        // A read still running is not waited for: the file is read here as before.
        if (ahead && ahead->isFinished()) m_logo = QPixmap::fromImage(ahead->takeResult());
        else m_logo = QPixmap(path);
        ahead.reset();
        if (!m_logo.isNull()) QPixmapCache::insert(path, m_logo);
    }
}

void _SidebarHeader::readLogoAhead() {
    const QString path = logoAssetPath();
    QPixmap cached;
    if (logoReadAhead() || QPixmapCache::find(path, &cached)) return;
    auto hold = std::make_shared<BackgroundWork::Hold>();
    logoReadAhead() = QtConcurrent::run(&readPool(), [path, hold] {
        QImage logo(path);
        // In the pixmap's own format, so that the pixmap made of it on the UI thread is a plain copy.
        if (!logo.isNull() && logo.hasAlphaChannel()) logo.convertTo(QImage::Format_ARGB32_Premultiplied);
        return logo;
    });
}

QString _SidebarHeader::logoAssetPath() { return AppPaths::assetPath(QStringLiteral("images/Logo-dark.png")); }

void _SidebarHeader::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    update();
}

void _SidebarHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_logo.isNull()) {
        const double maxHeight = std::min<double>(m_compact ? 44 : 104, height() - 8);
        QSizeF size = QSizeF(m_logo.size()).scaled(QSizeF(width() - 16, maxHeight), Qt::KeepAspectRatio);
        const QRectF logo(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        // Scaled smoothly over a hundred rows, the logo was handed to Qt's
        // shared thread pool and waited for (see paintInBands).
        KitPainting::paintInBands(p, logo, [&] { p.drawPixmap(logo, m_logo, QRectF(m_logo.rect())); });
        return;
    }
    if (m_compact) {
        KitIcon emblem = KitIcon::emblem();
        emblem.paint(p, QRectF((width() - 32) / 2.0, (height() - 32) / 2.0, 32, 32), QColor(Palette::kWhite));
        return;
    }
    const QFont font = KitPainting::manropeFont(18, 800);
    const QFontMetricsF fm(font);
    const double total = 34 + 6 + fm.height();
    const double top = (height() - total) / 2;
    KitIcon::emblem().paint(p, QRectF((width() - 34) / 2.0, top, 34, 34), QColor(Palette::kWhite));
    p.setFont(font);
    p.setPen(QColor(Palette::kWhite));
    p.drawText(QRectF(0, top + 40, width(), fm.height()), Qt::AlignCenter, QStringLiteral("Tallora POS"));
}

// ---------------------------------------------------------------- row

SidebarRow::SidebarRow(CustomSidebar* bar, int index, QWidget* parent) : Pressable(parent), m_bar(bar), m_index(index) {
    setFixedHeight(kHeight);
    // Tab reaches the entries, and Up and Down walk them (the bar's filter).
    setActionFocus(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] { m_bar->select(m_index); });
    setMouseTracking(true);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_background = v.value<QColor>();
        update();
    });
    // Only the row with the badge draws the alert count.
    if (StockAlertsHub* alerts = m_bar->alerts())
        connect(alerts, &StockAlertsHub::alertsChanged, this, [this] {
            if (showsBadge()) update();
        });
    m_background = targetBackground();
}

void SidebarRow::setItem(const SidebarItem& item) {
    // A tap rebuilds the bar with the entries it already shows: only the
    // rows the choice left or reached look different, and the others are
    // not drawn again.
    const bool sameLook = m_item.id == item.id && m_item.title == item.title && m_lookSelected == isSelected();
    m_item = item;
    setObjectName(QStringLiteral("sidebarRow_") + item.id);
    if (!sameLook) refreshLook();
}

bool SidebarRow::isSelected() const { return m_bar->selectedIndex() == m_index; }
bool SidebarRow::isHovered() const { return m_bar->hoveredIndex() == m_index; }
bool SidebarRow::showsBadge() const { return m_item.id == SidebarPage::notifications && m_bar->showsLabels(); }

QColor SidebarRow::targetBackground() const {
    if (isSelected()) return QColor::fromRgba(kSelected);
    if (isHovered()) return white(0.08);
    return Palette::withAlpha(Palette::kWhite, 0);
}

void SidebarRow::refreshLook() {
    m_lookSelected = isSelected();
    const QColor target = targetBackground();
    if (target != m_background &&
        (m_fade->state() != QAbstractAnimation::Running || m_fade->endValue().value<QColor>() != target)) {
        m_fade->stop();
        m_fade->setStartValue(m_background);
        m_fade->setEndValue(target);
        m_fade->start();
    }
    update();
}

void SidebarRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(rect()).adjusted(kSideMargin, 2, -kSideMargin, -2);
    if (m_background.alpha() > 0 || hasFocusRing()) {
        p.setPen(hasFocusRing() ? QPen(white(0.7), 1.5) : Qt::NoPen);
        p.setBrush(m_background);
        // A band at a time, so the highlight's fill is not handed to Qt's
        // shared thread pool and waited for; the band's area takes in the
        // focus ring's outer half.
        KitPainting::paintInBands(p, tile.adjusted(-1, -1, 1, 1), [&] { p.drawRoundedRect(tile, 12, 12); });
    }
    const bool selected = isSelected();
    const QColor ink = selected ? QColor(Palette::kWhite) : white(0.7);
    const bool labels = m_bar->showsLabels();
    const double iconX = labels ? kSideMargin + kRowPadding : (width() - kIconSize) / 2.0;
    m_item.icon.paint(p, fromStart(this, iconX, (height() - kIconSize) / 2.0, kIconSize, kIconSize), ink);
    if (!labels) return;

    // The title, shrunk to fit beside the badge when it is too long.
    const double textX = iconX + kIconSize + 14;
    const double end = width() - kSideMargin - kRowPadding;
    QString badgeText;
    QFont badgeFont = KitPainting::manropeFont(11, 700);
    double badgeWidth = 0;
    if (showsBadge()) {
        badgeText = QString::number(m_bar->alerts() ? m_bar->alerts()->alertCount() : 0);
        badgeWidth = std::max(20.0, QFontMetricsF(badgeFont).horizontalAdvance(badgeText) + 10);
    }
    const double room = std::max(0.0, end - textX - (badgeWidth > 0 ? badgeWidth + 8 : 0));
    QFont font = KitPainting::themeFont(15, selected ? 700 : 500);
    double textWidth = QFontMetricsF(font).horizontalAdvance(m_item.title);
    if (textWidth > room && textWidth > 0) {
        font.setPixelSize(std::max(8, static_cast<int>(std::floor(15 * room / textWidth))));
        textWidth = std::min(room, QFontMetricsF(font).horizontalAdvance(m_item.title));
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(fromStart(this, textX, 0, room, height()), startAlign(this) | Qt::AlignVCenter, m_item.title);

    if (badgeWidth > 0) {
        const QRectF badge = fromStart(this, textX + textWidth + 8, (height() - 20) / 2.0, badgeWidth, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(kRed));
        p.drawRoundedRect(badge, 10, 10);
        p.setFont(badgeFont);
        p.setPen(QColor(Palette::kWhite));
        p.drawText(badge, Qt::AlignCenter, badgeText);
    }
}

void SidebarRow::enterEvent(QEnterEvent* event) {
    m_bar->setHovered(m_index);
    Pressable::enterEvent(event);
}

void SidebarRow::leaveEvent(QEvent* event) {
    if (m_bar->hoveredIndex() == m_index) m_bar->setHovered(-1);
    Pressable::leaveEvent(event);
}

// ---------------------------------------------------------------- user panel

SidebarUserPanel::SidebarUserPanel(CustomSidebar* bar, UserCubit* users, QWidget* parent)
    : QWidget(parent), m_bar(bar), m_users(users) {
    setFixedHeight(76);
    setObjectName(QStringLiteral("sidebarUserPanel"));
    if (m_users) connect(m_users, &UserCubit::stateChanged, this, &SidebarUserPanel::reload);
    connect(&Localization::instance(), &Localization::languageChanged, this, qOverload<>(&QWidget::update));
    reload();
}

void SidebarUserPanel::reload() {
    // Every state of the users' holder comes here (a list read, the close of
    // a day): the panel is drawn again only when what it shows changed.
    Shown shown;
    if (m_users) {
        const User& user = m_users->user();
        shown.name = user.name;
        shown.manager = user.isManager();
        if (user.photoPath && !user.photoPath->isEmpty()) {
            const QFileInfo photo(*user.photoPath);
            if (photo.exists()) {
                shown.photo = photo.filePath();
                shown.photoChanged = photo.lastModified();
            }
        }
    }
    if (m_shown && *m_shown == shown) return;
    m_photo = shown.photo.isEmpty() ? QPixmap() : QPixmap(shown.photo);
    m_shown = std::move(shown);
    update();
}

QString SidebarUserPanel::nameText() const { return m_users ? m_users->user().name : QString(); }

QString SidebarUserPanel::roleText() const {
    const bool manager = m_users && m_users->user().isManager();
    return manager ? pick("مدير", "Manager") : pick("كاشير", "Cashier");
}

void SidebarUserPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_bar->isCompact()) {
        paintAvatar(p, QRectF((width() - 36) / 2.0, (height() - 36) / 2.0, 36, 36), m_photo);
        return;
    }
    const QRectF panel = QRectF(rect()).adjusted(kSideMargin, 6, -kSideMargin, -6);
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.06));
    KitPainting::paintInBands(p, panel, [&] { p.drawRoundedRect(panel, 14, 14); });
    const double avatar = 44;
    const double avatarX = kSideMargin + 10;
    paintAvatar(p, fromStart(this, avatarX, (height() - avatar) / 2.0, avatar, avatar), m_photo);
    if (!m_bar->showsLabels()) return;

    const double textX = avatarX + avatar + 12;
    const double room = std::max(0.0, width() - textX - kSideMargin - 10);
    const QFont nameFont = KitPainting::themeFont(15, 700);
    const QFont roleFont = KitPainting::themeFont(12, 500);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF roleMetrics(roleFont);
    const double top = (height() - nameMetrics.height() - 2 - roleMetrics.height()) / 2;
    p.setFont(nameFont);
    p.setPen(QColor(Palette::kWhite));
    p.drawText(fromStart(this, textX, top, room, nameMetrics.height()), startAlign(this) | Qt::AlignVCenter,
               nameMetrics.elidedText(nameText(), Qt::ElideRight, room));
    p.setFont(roleFont);
    p.setPen(white(0.7));
    p.drawText(fromStart(this, textX, top + nameMetrics.height() + 2, room, roleMetrics.height()),
               startAlign(this) | Qt::AlignVCenter, roleText());
}

// ---------------------------------------------------------------- more cue

SidebarMoreCue::SidebarMoreCue(QScrollArea* scroll, bool below, QWidget* parent)
    : QWidget(parent), m_scroll(scroll), m_below(below) {
    setObjectName(below ? QStringLiteral("sidebarMoreBelow") : QStringLiteral("sidebarMoreAbove"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(below ? pick("المزيد بالأسفل", "More below") : pick("المزيد بالأعلى", "More above"));
    setFixedHeight(kHeight);
    hide();
}

void SidebarMoreCue::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor solid = QColor::fromRgba(kGround);
    QColor clear = solid;
    clear.setAlpha(0);
    QLinearGradient fade(0, m_below ? 0 : height(), 0, m_below ? height() : 0);
    fade.setColorAt(0, clear);
    fade.setColorAt(1, solid);
    p.fillRect(rect(), fade);
    const QRectF chevron((width() - 16) / 2.0, m_below ? height() - 16 : 0, 16, 16);
    p.save();
    if (!m_below) {
        // The same chevron turned to point up.
        p.translate(chevron.center());
        p.rotate(180);
        p.translate(-chevron.center());
    }
    KitIcon::chevronDown().paint(p, chevron, white(0.85));
    p.restore();
}

void SidebarMoreCue::mousePressEvent(QMouseEvent* event) {
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int step = std::max(SidebarRow::kHeight, m_scroll->viewport()->height() - SidebarRow::kHeight);
    bar->setValue(bar->value() + (m_below ? step : -step));
    event->accept();
}

void SidebarMoreCue::wheelEvent(QWheelEvent* event) {
    // The cue lies over the list: the wheel scrolls the list under it.
    QCoreApplication::sendEvent(m_scroll->viewport(), event);
}

// ---------------------------------------------------------------- bar

CustomSidebar::CustomSidebar(QList<SidebarItem> items, int selectedIndex, std::function<void(int)> onItemSelected,
                             bool isCollapsed, std::function<void()> onToggleCollapse, UserCubit* users,
                             StockAlertsHub* alerts, QWidget* parent)
    : QWidget(parent),
      m_items(std::move(items)),
      m_selectedIndex(selectedIndex),
      m_onItemSelected(std::move(onItemSelected)),
      m_isCollapsed(isCollapsed),
      m_onToggleCollapse(std::move(onToggleCollapse)),
      m_alerts(alerts) {
    setObjectName(QStringLiteral("customSidebar"));
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);

    m_header = new _SidebarHeader(this);
    column->addWidget(m_header);

    if (m_onToggleCollapse) {
        m_collapseButton = new CollapseButton(this, this);
        column->addWidget(m_collapseButton);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_rowsHost = new QWidget(m_scroll);
    m_rowsHost->setObjectName(QStringLiteral("sidebarRows"));
    // The rows stand on the bar's own green, not on the scroll area's ground.
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea, QWidget#qt_scrollarea_viewport, QWidget#sidebarRows { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 0.25); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 8, 0, 8);
    m_rowsLayout->setSpacing(4);
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(m_rowsHost);
    column->addWidget(m_scroll, 1);
    // On a short screen the last entries lie below the list's visible part:
    // the cues say so, and the wheel, the keys and a tap on a cue reach them.
    m_moreBelow = new SidebarMoreCue(m_scroll, true, this);
    m_moreAbove = new SidebarMoreCue(m_scroll, false, this);
    m_scroll->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &CustomSidebar::placeCues);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, &CustomSidebar::placeCues);

    m_userPanel = new SidebarUserPanel(this, users, this);
    column->addWidget(m_userPanel);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 0.12);"));
    auto* dividerRow = new QHBoxLayout();
    dividerRow->setContentsMargins(kSideMargin + 4, 6, kSideMargin + 4, 2);
    dividerRow->addWidget(divider);
    column->addLayout(dividerRow);

    m_logout = new LogoutTile(this, this);
    column->addWidget(m_logout);

    m_animation = new QVariantAnimation(this);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_controller = v.toDouble();
        applyWidth();
    });
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        for (QWidget* w : findChildren<QWidget*>()) w->update();
    });

    rebuildRows();
    applyWidth();
    // A bar made collapsed starts its way toward 70 px at once.
    if (m_isCollapsed) runAnimation();
}

void CustomSidebar::rebuild(QList<SidebarItem> items, int selectedIndex, bool isCollapsed) {
    m_items = std::move(items);
    m_selectedIndex = selectedIndex;
    m_isCollapsed = isCollapsed;
    rebuildRows();
    runAnimation();
    if (m_collapseButton) {
        m_collapseButton->setToolTip(collapseTooltip());
        m_collapseButton->update();
    }
}

void CustomSidebar::rebuildRows() {
    while (m_rows.size() > m_items.size()) delete m_rows.takeLast();
    while (m_rows.size() < m_items.size()) {
        auto* row = new SidebarRow(this, static_cast<int>(m_rows.size()), m_rowsHost);
        row->installEventFilter(this);
        m_rowsLayout->insertWidget(static_cast<int>(m_rows.size()), row);
        m_rows << row;
    }
    for (qsizetype i = 0; i < m_items.size(); ++i) m_rows[i]->setItem(m_items[i]);
    if (m_collapseButton) m_collapseButton->setToolTip(collapseTooltip());
}

void CustomSidebar::runAnimation() {
    const double target = m_isCollapsed ? 1.0 : 0.0;
    if (m_animation->state() == QAbstractAnimation::Running && m_animation->endValue().toDouble() == target) return;
    m_animation->stop();
    if (m_controller == target) return;
    m_animation->setStartValue(m_controller);
    m_animation->setEndValue(target);
    m_animation->setDuration(std::max(1, static_cast<int>(std::lround(std::abs(target - m_controller) * kDurationMs))));
    m_animation->start();
}

double CustomSidebar::drawnWidth() const {
    const double width =
        kExpandedWidth + (kCollapsedWidth - kExpandedWidth) * easeInOut().valueForProgress(m_controller);
    return std::clamp(width, 56.0, 320.0);
}

bool CustomSidebar::isAnimating() const { return m_animation->state() == QAbstractAnimation::Running; }

void CustomSidebar::applyWidth() {
    setFixedWidth(static_cast<int>(std::lround(drawnWidth())));
    m_header->setCompact(isCompact());
    for (QWidget* w : findChildren<QWidget*>()) w->update();
}

QString CustomSidebar::collapseTooltip() const {
    return m_isCollapsed ? pick("توسيع القائمة", "Expand menu") : pick("تصغير القائمة", "Collapse menu");
}

SidebarRow* CustomSidebar::row(const QString& id) const {
    for (SidebarRow* r : m_rows)
        if (r->item().id == id) return r;
    return nullptr;
}

void CustomSidebar::setHovered(int index) {
    if (m_hovered == index) return;
    // Only the row the pointer left and the one it reached change.
    const int left = std::exchange(m_hovered, index);
    for (SidebarRow* r : m_rows)
        if (r->index() == left || r->index() == index) r->refreshLook();
}

void CustomSidebar::select(int index) {
    if (!m_onItemSelected || index < 0 || index >= m_items.size()) return;
    // The tap's own turn only draws the press (with whatever the old page
    // still had to draw): the page it chooses is made on a turn of its own
    // after it, not on top of that paint. The entry goes by id: the list
    // may be rebuilt meanwhile (a language change).
    runOnLaterTurn(this, [this, id = m_items.at(index).id] {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (m_items.at(i).id != id) continue;
            if (m_onItemSelected) m_onItemSelected(static_cast<int>(i));
            return;
        }
    });
}

void CustomSidebar::drawAhead(QList<SidebarItem> items) {
    static bool started = false;
    if (started || items.isEmpty()) return;
    started = true;
    drawAheadOnceTheLogoIsRead(std::move(items));
}

void CustomSidebar::drawAheadOnceTheLogoIsRead(QList<SidebarItem> items) {
    // The bar's header would read the logo itself, on this thread, while the
    // worker still decodes it.
    if (const std::optional<QFuture<QImage>>& logo = logoReadAhead(); logo && !logo->isFinished()) {
        QTimer::singleShot(kLogoPollMs, qApp,
                           [items = std::move(items)]() mutable { drawAheadOnceTheLogoIsRead(std::move(items)); });
        return;
    }
    // Never shown: its parts are drawn into an image, each on a turn of its
    // own, so that none of them holds the login screen for long. The first
    // entry is the selected one, as in a new main window.
    auto* bar = new CustomSidebar(std::move(items), 0, {}, false, [] {});
    auto parts = std::make_shared<QList<QPointer<QWidget>>>();
    *parts << bar->m_header << bar->m_collapseButton;
    for (SidebarRow* row : std::as_const(bar->m_rows)) *parts << row;
    *parts << bar->m_logout;
    runOnLaterTurn(bar, [bar, parts] { drawPartsAhead(bar, parts); });
}

void CustomSidebar::toggleCollapse() {
    if (m_onToggleCollapse) m_onToggleCollapse();
}

void CustomSidebar::logout() { handleLogout(this, m_navigateToLogin); }

void CustomSidebar::placeCues() {
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    const QRect area = m_scroll->geometry();
    m_moreBelow->setGeometry(area.left(), area.bottom() + 1 - SidebarMoreCue::kHeight, area.width(),
                             SidebarMoreCue::kHeight);
    m_moreAbove->setGeometry(area.left(), area.top(), area.width(), SidebarMoreCue::kHeight);
    m_moreBelow->setVisible(bar->value() < bar->maximum());
    m_moreAbove->setVisible(bar->value() > bar->minimum());
    m_moreBelow->raise();
    m_moreAbove->raise();
}

bool CustomSidebar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroll && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeCues();
    } else if (auto* row = qobject_cast<SidebarRow*>(watched)) {
        if (event->type() == QEvent::FocusIn) {
            m_scroll->ensureWidgetVisible(row, 0, SidebarMoreCue::kHeight);
        } else if (event->type() == QEvent::KeyPress) {
            // Up and Down walk the entries, the list scrolling with them.
            const int key = static_cast<QKeyEvent*>(event)->key();
            const int step = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
            const int next = row->index() + step;
            if (step != 0 && next >= 0 && next < m_rows.size()) {
                m_rows[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

constexpr int kEdgeShades = 3;

// The faint shadow along the edge that meets the page, line by line from the edge.
QColor edgeShade(int line) { return Palette::withAlpha(Palette::kBlack, 18 - line * 6); }

// The edge's shade lines as they come out blended over the ground in images
// of `format`: filled translucent, each line of the bar's height was blended
// span by span on the raster engine's worker threads while the window's
// thread waited for them; filled with the blended colour they are a plain fill.
const std::array<QColor, kEdgeShades>& edgeShadesOverGround(QImage::Format format) {
    static QHash<int, std::array<QColor, kEdgeShades>> byFormat;
    auto found = byFormat.constFind(format);
    if (found != byFormat.cend()) return *found;
    std::array<QColor, kEdgeShades> shades;
    for (int line = 0; line < kEdgeShades; ++line) {
        QImage pixel(1, 1, format);
        pixel.fill(QColor::fromRgba(kGround));
        QPainter p(&pixel);
        p.fillRect(QRect(0, 0, 1, 1), edgeShade(line));
        p.end();
        shades[line] = pixel.pixelColor(0, 0);
    }
    return *byFormat.insert(format, shades);
}

}  // namespace

void CustomSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(kGround));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The blended colours stand for the lines only where they land on the
    // plain ground in an image; anywhere else they are blended as drawn.
    QPaintDevice* target = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const bool blendedAhead = target && target->devType() == QInternal::Image && p.opacity() == 1.0 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver;
    const std::array<QColor, kEdgeShades>* ahead =
        blendedAhead ? &edgeShadesOverGround(static_cast<QImage*>(target)->format()) : nullptr;
    for (int line = 0; line < kEdgeShades; ++line) {
        const int x = rtl ? line : width() - 1 - line;
        p.fillRect(QRect(x, 0, 1, height()), ahead ? (*ahead)[line] : edgeShade(line));
    }
}
