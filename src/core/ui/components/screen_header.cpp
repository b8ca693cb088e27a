/*
 * Builds a page's title bar: a tinted icon tile, a title above a subtitle, and a clickable user
 * card, all in one body that fades in. Font sizes follow the width of the top-level window, not of
 * the header, so the header filters that window's resize events and applySizes() does its work
 * only when the width has changed. fitTitle() and fitSubtitle() then adapt to the column width the
 * layout grants, and run again on the header's own resizes. The card measures itself in sizeHint()
 * and repeats the same sums in paintEvent(), so the two must change together.
 */
#include "core/ui/components/screen_header.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/ui/components/fade_slide_in.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/kit_text.h"
#include "core/theme/responsive_helper.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVBoxLayout>

#include <cmath>

namespace {

using Bilingual::pick;

// The page icon on a tile tinted with the title colour at 8 %.
class IconTile final : public QWidget {
public:
    IconTile(KitIcon icon, QColor tint, QColor color, QWidget* parent)
        : QWidget(parent), m_icon(std::move(icon)), m_tint(tint), m_color(color) {}
    void setIconSize(double size) {
        m_size = size;
        // Leaves 10 px around the icon on each side, rounded up to whole pixels: an icon of 22.4
        // gives a tile of 43.
        const int side = static_cast<int>(std::ceil(size + 20));
        setFixedSize(side, side);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = m_tint;
        tint.setAlphaF(0.08f);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        // A band at a time, so the tile's fill stays on this thread (see paintInBands).
        KitPainting::paintInBands(p, QRectF(rect()), [&] { p.drawRoundedRect(QRectF(rect()), 14, 14); });
        const QRectF icon((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
        m_icon.paint(p, icon, m_color);
    }

private:
    KitIcon m_icon;
    QColor m_tint;
    QColor m_color;
    double m_size = 22;
};

}  // namespace

CurrentUserCard::CurrentUserCard(QWidget* parent) : Pressable(parent) {
    connect(this, &QAbstractButton::clicked, this, &CurrentUserCard::tapped);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Caption and role are looked up at each call, so a new language needs only a fresh
    // measurement and a repaint.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] {
        updateGeometry();
        update();
    });
}

void CurrentUserCard::setUser(const HeaderUser& user) {
    m_user = user;
    // Dropped first, so that a path that is empty, missing or unreadable falls back to the person
    // icon instead of keeping the previous user's photo.
    m_photo = QPixmap();
    if (!user.photoPath.isEmpty() && QFileInfo::exists(user.photoPath)) m_photo = QPixmap(user.photoPath);
    updateGeometry();
    update();
}

QString CurrentUserCard::captionText() const { return pick("المستخدم الحالي", "Current User"); }

QString CurrentUserCard::roleText() const {
    return m_user.isManager ? pick("مدير النظام", "System Manager") : pick("كاشير", "Cashier");
}

QSize CurrentUserCard::sizeHint() const {
    const QFontMetrics name(KitPainting::themeFont(14, 700));
    const QFontMetrics small(KitPainting::themeFont(11, 500));
    const int text = qMax(name.horizontalAdvance(m_user.displayName), small.horizontalAdvance(captionText()));
    const int chip = small.horizontalAdvance(roleText()) + 20;
    // Margin, photo, gap, text, gap, chip, margin. With a text 100 wide and a role 60 wide the
    // chip is 80, and the card is 12 + 36 + 10 + 100 + 12 + 80 + 12 = 262 wide. paintEvent()
    // relies on the same numbers.
    return {12 + 36 + 10 + text + 12 + chip + 12, 56};
}

void CurrentUserCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor(Palette::kBorder), 1));
    p.setBrush(QColor(Palette::kWhite));
    p.drawRoundedRect(card, 14, 14);

    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Positions are worked out from the left and mirrored here for right-to-left: in a card 262
    // wide the photo at x 12, 36 wide, moves to 262 - 12 - 36 = 214.
    const auto place = [&](double x, double w) { return rtl ? width() - x - w : x; };
    const QRectF photo(place(12, 36), (height() - 36) / 2.0, 36, 36);
    QPainterPath round;
    round.addRoundedRect(photo, 10, 10);
    if (!m_photo.isNull()) {
        p.save();
        p.setClipPath(round);
        // Scaled to cover a 72 px square, twice the drawn size, then cropped around the middle: a
        // 200 x 100 photo becomes 144 x 72 and the crop starts at x 36.
        const QPixmap scaled = m_photo.scaled(72, 72, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawPixmap(photo, scaled, QRectF((scaled.width() - 72) / 2.0, (scaled.height() - 72) / 2.0, 72, 72));
        p.restore();
    } else {
        p.fillPath(round, QColor(Palette::kBrand));
        KitIcon::person().paint(p, photo.adjusted(8, 8, -8, -8), QColor(Palette::kWhite));
    }

    const QFont small = KitPainting::themeFont(11, 500);
    const QFont nameFont = KitPainting::themeFont(14, 700);
    const double textX = 12 + 36 + 10;
    const int textW = qMax(QFontMetrics(nameFont).horizontalAdvance(m_user.displayName),
                           QFontMetrics(small).horizontalAdvance(captionText()));
    // The side is already chosen from the layout direction; AlignAbsolute keeps Qt from swapping
    // it once more.
    const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    p.setFont(small);
    p.setPen(QColor(Palette::kFieldHint));
    p.drawText(QRectF(place(textX, textW), 8, textW, 18), align, captionText());
    p.setFont(nameFont);
    p.setPen(QColor(Palette::kText));
    p.drawText(QRectF(place(textX, textW), 26, textW, 22), align, m_user.displayName);

    const int chipW = QFontMetrics(small).horizontalAdvance(roleText()) + 20;
    const QRectF chip(place(textX + textW + 12, chipW), (height() - 24) / 2.0, chipW, 24);
    const bool manager = m_user.isManager;
    p.setPen(Qt::NoPen);
    p.setBrush(manager ? QColor(Palette::kChipSelected) : QColor(Palette::kSkyTint));
    p.drawRoundedRect(chip, 12, 12);
    p.setFont(small);
    p.setPen(manager ? QColor(Palette::kBrand) : QColor(Palette::kDeepBlue));
    p.drawText(chip, Qt::AlignCenter, roleText());
}

ScreenHeader::ScreenHeader(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options)) {
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    const QColor titleColor = m_options.titleColor.value_or(QColor(Palette::kDarkGrey));
    auto* tile = new IconTile(m_options.icon, titleColor, m_options.accentColor, body);
    m_iconTile = tile;
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // Coloured through the palette: a sheet of their own would be parsed
    // again as soon as the body is handed to its fade.
    const auto colored = [](QLabel* label, QColor color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    };
    m_title = new QLabel(m_options.title, body);
    colored(m_title, titleColor);
    m_title->setWordWrap(false);
    // Ignored lets the layout make the label narrower than its text, so a long title cannot force
    // the window wider; fitTitle() shrinks the font to the width that results.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_subtitle = new QLabel(m_options.subtitle, body);
    colored(m_subtitle, m_options.subtitleColor.value_or(QColor(Palette::kGrey)));
    m_subtitle->setWordWrap(true);
    m_subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);

    m_card = new CurrentUserCard(body);
    connect(m_card, &CurrentUserCard::tapped, this, &ScreenHeader::currentUserCardTapped);
    row->addWidget(m_card, 0, Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fade = new FadeSlideIn(body, 700, QPointF(0, 0.2), QEasingCurve::OutCubic, this);
    // Its labels, tile and card change only through setters and events.
    fade->keepChildDrawn();
    layout->addWidget(fade);
    // Comes last because it needs the tile and both labels. The final window may not be known yet,
    // so event() sizes everything again on a parent change and on show.
    applySizes();
}

// The page's own title size is scaled down in two steps as the window narrows: 32 stays 32, then
// becomes 27.2, then 24.
double ScreenHeader::titleSizeFor(double titleSize, double windowWidth) {
    if (windowWidth >= Breakpoints::kHeaderFullTitle) return titleSize;
    if (windowWidth >= Breakpoints::kMedium) return titleSize * 0.85;
    return titleSize * 0.75;
}

double ScreenHeader::subtitleSizeFor(double windowWidth) { return windowWidth >= Breakpoints::kMedium ? 16 : 14; }

double ScreenHeader::currentTitleSize() const { return titleSizeFor(m_options.titleSize, window()->width()); }
double ScreenHeader::currentSubtitleSize() const { return subtitleSizeFor(window()->width()); }

void ScreenHeader::setCurrentUser(const HeaderUser& user) { m_card->setUser(user); }

void ScreenHeader::applySizes() {
    const double width = window()->width();
    // The same window width gives the same fonts, so nothing is redone. event() sets m_windowWidth
    // to -1 to force a pass, a value no real width can equal.
    if (width == m_windowWidth) return;
    m_windowWidth = width;
    const double titleSize = titleSizeFor(m_options.titleSize, width);
    m_title->setFont(KitPainting::themeFont(titleSize, 700));
    m_subtitle->setFont(KitPainting::themeFont(subtitleSizeFor(width), 500));
    KitText::keepGlyphsWhole(m_subtitle);
    // The member is a plain QWidget pointer because IconTile is local to this file; the
    // constructor stores nothing but an IconTile in it, which makes the cast valid.
    static_cast<IconTile*>(m_iconTile)->setIconSize(titleSize * 0.7);
    fitTitle();
    fitSubtitle();
}

// Two lines at most, each as high as the glyphs it draws: an Arabic line
// reaches further up and down than the Latin font's own line height.
void ScreenHeader::fitSubtitle() {
    const int width = m_subtitle->width() > 0 ? m_subtitle->width() : m_subtitle->sizeHint().width();
    const double height = KitText::wrappedHeight(m_subtitle->font(), m_subtitle->text(), width, 2);
    // At least one font line high, even for an empty subtitle. The label's bottom margin is added
    // because the fixed height covers the whole label, not just its text.
    const int wanted = std::max(QFontMetrics(m_subtitle->font()).height(), static_cast<int>(std::ceil(height))) + 2 +
                       m_subtitle->contentsMargins().bottom();
    // This also runs from resizeEvent(), and a new fixed height sets off another layout pass, so
    // it is set only when it differs.
    if (m_subtitle->height() != wanted || m_subtitle->minimumHeight() != wanted) m_subtitle->setFixedHeight(wanted);
}

// Shrunk to fit its column, never wrapped.
void ScreenHeader::fitTitle() {
    // Starts from the nominal size each time, not from the font in use, so a title shrunk earlier
    // grows back when the column widens.
    const double nominal = titleSizeFor(m_options.titleSize, window()->width());
    QFont font = KitPainting::themeFont(nominal, 700);
    const double needed = QFontMetricsF(font).horizontalAdvance(m_title->text());
    const double available = m_title->width();
    // Shrinks in proportion to the missing width: a nominal 32 that needs 400 px but has 300 is
    // drawn at 24. It stops at 8 px, below which a very long title is cut rather than made
    // smaller.
    if (available > 0 && needed > available) font.setPixelSize(qMax(8, static_cast<int>(nominal * available / needed)));
    m_title->setFont(font);
    KitText::keepGlyphsWhole(m_title);
}

int ScreenHeader::drawnTitlePixelSize() const { return m_title->font().pixelSize(); }

void ScreenHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitTitle();
    fitSubtitle();
}

bool ScreenHeader::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // Either event can mean a different top-level window, so the filter is installed anew.
        // Installing it again on the same window does not double it, as Qt keeps one entry per
        // filter object.
        if (window() != this) window()->installEventFilter(this);
        m_windowWidth = -1;
        applySizes();
    }
    return QWidget::event(event);
}

bool ScreenHeader::eventFilter(QObject* watched, QEvent* event) {
    // A window the header has since left may still carry the filter, hence the check against the
    // present one. The column may not have its new width yet; resizeEvent() fits the texts again
    // when it does.
    if (watched == window() && event->type() == QEvent::Resize) applySizes();
    return QWidget::eventFilter(watched, event);
}
