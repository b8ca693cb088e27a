#include "features/activation/ui/splash_widgets.h"

#include "core/theme/palette.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/kit_painting.h"
#include "core/utils/app_paths.h"
#include "features/activation/ui/splash_painters.h"
#include "features/activation/ui/splash_pictures.h"
#include "features/activation/ui/splash_texts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr QRgb kEmerald = Palette::kGreen;
constexpr QRgb kDeepGreen = Palette::kBrand;
using Palette::kSoftGrey;

// Lays down the widget's first frame composed ahead, asked for once; false
// when there is none for its size, moment and language. It was composed at
// one pixel per point: at another ratio the widget draws itself.
bool layDownFirstFrame(QPainter& p, const QWidget& widget, bool& asked,
                       QImage (*composed)(const QSize&, double t, bool isArabic), double t, bool isArabic) {
    if (asked) return false;
    asked = true;
    const QImage frame = composed(widget.size(), t, isArabic);
    if (frame.isNull() || widget.devicePixelRatioF() != 1) return false;
    p.drawImage(0, 0, frame);
    // The picture is a kept file's mapping, and letting it go unmaps it: that
    // waits for the next turn, when the frame is already on the screen.
    QTimer::singleShot(0, QCoreApplication::instance(), [kept = frame] {});
    return true;
}

}  // namespace

// --- SplashLabel

// The colour is the label's palette alone: no rule of the application's style
// sheet names a plain label, and a sheet of its own would have the label
// styled rule by rule before the splash's first frame.
SplashLabel::SplashLabel(double px, int weight, double spacing, const QColor& color, QWidget* parent) : QLabel(parent) {
    setFont(KitPainting::manropeFont(px, weight, spacing));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

// --- SplashBackground

SplashBackground::SplashBackground(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void SplashBackground::setInputs(double t, bool isArabic) {
    const bool repaint = SplashBackgroundPainter(t, isArabic).shouldRepaint(SplashBackgroundPainter(m_t, m_isArabic)) ||
                         isArabic != m_isArabic;
    m_t = t;
    m_isArabic = isArabic;
    if (repaint) update();
}

void SplashBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    SplashBackgroundPainter(m_t, m_isArabic).paint(p, size());
}

// --- BottomWaves

BottomWaves::BottomWaves(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void BottomWaves::setInputs(double t, bool isArabic) {
    const BottomWavePainter next(t, isArabic);
    const bool repaint = next.shouldRepaint(BottomWavePainter(m_t, m_isArabic));
    m_t = t;
    m_isArabic = isArabic;
    if (repaint) update();
}

void BottomWaves::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (layDownFirstFrame(p, *this, m_firstFrameAsked, &SplashPictures::wavesFirstFrame, m_t, m_isArabic)) return;
    BottomWavePainter(m_t, m_isArabic).paint(p, size());
}

// --- LoadingLine

LoadingLine::LoadingLine(QWidget* parent) : QWidget(parent) {
    setFixedHeight(30);  // the 6 px box with room for its glow
    setMinimumWidth(static_cast<int>(kTrackWidth) + 16);
    m_fill = new AnimatedValue(0, 260, QEasingCurve::InOutSine, this);
    connect(m_fill, &AnimatedValue::changed, this, qOverload<>(&QWidget::update));
}

void LoadingLine::setProgress(double progress) {
    m_progress = progress;
    m_fill->animateTo(targetFillWidth());
}

void LoadingLine::setComplete(bool complete) {
    if (m_complete == complete) return;
    m_complete = complete;
    update();
}

double LoadingLine::targetFillWidth() const { return qBound(0.0, m_progress, 1.0) * kTrackWidth; }
double LoadingLine::fillWidth() const { return m_fill->value(); }

QRectF LoadingLine::trackRect() const {
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double x = rtl ? width() - kTrackWidth : 0;
    return QRectF(x, height() / 2.0 - 1, kTrackWidth, 2);
}

void LoadingLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF track = trackRect();
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(Palette::kWhite, 0.08));
    p.drawRoundedRect(track, 1, 1);

    const double w = fillWidth();
    if (w <= 0) return;
    const QRectF fill(rtl ? track.right() - w : track.left(), track.top(), w, track.height());
    // The glow brightens once loading completes.
    if (m_complete) KitPainting::paintBoxShadow(p, fill, 1, withOpacity(kEmerald, 0.65), 12, 1.2);
    else KitPainting::paintBoxShadow(p, fill, 1, withOpacity(kEmerald, 0.4), 8, 0.3);
    QLinearGradient gradient(fill.topLeft(), fill.topRight());
    gradient.setColorAt(0, QColor::fromRgba(rtl ? kEmerald : kDeepGreen));
    gradient.setColorAt(1, QColor::fromRgba(rtl ? kDeepGreen : kEmerald));
    p.setBrush(gradient);
    p.drawRoundedRect(fill, 1, 1);
}

// --- LogoAnimation

LogoAnimation::LogoAnimation(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void LogoAnimation::setLogo(const QPixmap& logo) {
    m_logo = logo;
    updateGeometry();
    update();
}

void LogoAnimation::setAnimationValue(double value) {
    m_value = value;
    update();
}

double LogoAnimation::currentScale() const { return 1 + 0.015 * (std::sin(2 * M_PI * m_value) + 1) / 2; }

int LogoAnimation::heightForWidth(int width) const {
    if (m_logo.isNull() || m_logo.width() == 0) return 0;
    return static_cast<int>(std::lround(width * static_cast<double>(m_logo.height()) / m_logo.width()));
}

void LogoAnimation::paintEvent(QPaintEvent*) {
    if (m_logo.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize fitted = m_logo.size().scaled(size(), Qt::KeepAspectRatio);
    const QRectF box(QPointF((width() - fitted.width()) / 2.0, (height() - fitted.height()) / 2.0), fitted);
    const double s = currentScale();
    p.translate(box.center());
    p.scale(s, s);
    p.translate(-box.center());
    p.drawPixmap(box, m_logo, QRectF(m_logo.rect()));
}

// --- CrossFadeText

CrossFadeText::CrossFadeText(QWidget* parent) : QWidget(parent) {
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(400);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_t = v.toDouble();
        update();
    });
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CrossFadeText::setText(const QString& text) {
    if (text == m_text) return;
    m_previous = m_text;
    m_text = text;
    if (m_previous.isEmpty()) {
        m_t = 1;
        update();
        return;
    }
    m_fade->stop();
    m_t = 0;
    m_fade->start();
}

void CrossFadeText::setTextColor(const QColor& color) {
    m_color = color;
    update();
}

void CrossFadeText::setTextFont(const QFont& font) {
    setFont(font);
    updateGeometry();
}

QSize CrossFadeText::sizeHint() const { return {200, QFontMetrics(font()).height() + 4}; }

void CrossFadeText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeading;
    QColor c = m_color;
    if (m_t < 1 && !m_previous.isEmpty()) {
        c.setAlphaF(static_cast<float>(m_color.alphaF() * (1 - m_t)));
        p.setPen(c);
        p.drawText(rect(), align, m_previous);
    }
    c.setAlphaF(static_cast<float>(m_color.alphaF() * m_t));
    p.setPen(c);
    p.drawText(rect(), align, m_text);
}

// --- BrandPanel

BrandPanel::BrandPanel(bool isArabic, QWidget* parent) : QWidget(parent), m_isArabic(isArabic) {
    // The column's gradient covers every pixel of it, so nothing beneath is
    // drawn for it: the window's painted ground under the column cost the
    // first frame and every frame of the animation without being seen.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_waves = new BottomWaves(this);

    m_content = new QWidget(this);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(44, 36, 44, 36);
    column->setSpacing(0);
    column->addStretch(3);

    m_logo = new LogoAnimation(m_content);
    column->addWidget(m_logo, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    auto* tagline = new SplashLabel(13.5, 500, 0.2, QColor(Palette::kBorder), m_content);
    tagline->setAlignment(Qt::AlignCenter);
    tagline->setWordWrap(true);
    m_tagline = tagline;
    column->addWidget(tagline);
    column->addStretch(4);

    m_line = new LoadingLine(m_content);
    column->addWidget(m_line);
    // The line's box keeps 14 px below its track: the gap to the status line.
    m_status = new CrossFadeText(m_content);
    m_status->setTextFont(KitPainting::manropeFont(12.5, 400, 0.2));
    m_status->setTextColor(QColor::fromRgba(kSoftGrey));
    column->addWidget(m_status);
    column->addSpacing(36);

    auto* rule = new QWidget(m_content);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, withOpacity(Palette::kWhite, 19 / 255.0));  // 7.8 % white, 19 of 255
    rule->setPalette(rulePalette);
    column->addWidget(rule);
    column->addSpacing(16);

    auto* notice = new SplashLabel(11, 400, 0, QColor::fromRgba(kSoftGrey), m_content);
    notice->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    m_notice = notice;
    column->addWidget(notice);
    column->addSpacing(4);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(0, 0, 0, 0);
    auto* credit = new SplashLabel(10.5, 500, 0, withOpacity(kSoftGrey, 0.8), m_content);
    auto* version = new SplashLabel(10.5, 500, 0, withOpacity(kSoftGrey, 0.8), m_content);
    m_credit = credit;
    m_version = version;
    footer->addWidget(credit);
    footer->addStretch(1);
    footer->addWidget(version);
    column->addLayout(footer);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(kStatusIntervalMs);
    connect(m_statusTimer, &QTimer::timeout, this, [this] {
        m_statusIndex = (m_statusIndex + 1) % 4;
        m_status->setText(statusText());
    });
    m_statusTimer->start();

    setLayoutDirection(isArabic ? Qt::RightToLeft : Qt::LeftToRight);
    applyTexts();
    loadLogo();
}

QString BrandPanel::statusMessage(int index, bool isArabic) {
    static const char* const english[] = {"Loading configuration...", "Connecting services...",
                                          "Initializing workspace...", "Preparing restaurant environment..."};
    static const char* const arabic[] = {"جاري تحميل التكوين...", "جاري الاتصال بالخدمات...",
                                         "جاري تهيئة مساحة العمل...", "جاري إعداد بيئة المطعم..."};
    const int i = ((index % 4) + 4) % 4;
    return QString::fromUtf8(isArabic ? arabic[i] : english[i]);
}

QString BrandPanel::statusText() const {
    return m_heldStatus ? m_heldStatus(m_isArabic) : statusMessage(m_statusIndex, m_isArabic);
}

void BrandPanel::holdStatus(QString (*text)(bool isArabic)) {
    m_heldStatus = text;
    m_statusTimer->stop();
    m_status->setText(statusText());
}
QString BrandPanel::taglineText() const { return static_cast<QLabel*>(m_tagline)->text(); }
QString BrandPanel::versionText() const { return static_cast<QLabel*>(m_version)->text(); }

void BrandPanel::applyTexts() {
    static_cast<QLabel*>(m_tagline)->setText(SplashTexts::tagline(m_isArabic));
    static_cast<QLabel*>(m_notice)->setText(SplashTexts::notice(m_isArabic));
    static_cast<QLabel*>(m_credit)->setText(SplashTexts::credit(m_isArabic));
    static_cast<QLabel*>(m_version)->setText(SplashTexts::version(m_isArabic));
    m_status->setText(statusText());
}

void BrandPanel::loadLogo() {
    const QString wanted = m_isArabic ? SplashPictures::arabicLogoPath() : SplashPictures::englishLogoPath();
    QImage logo = SplashPictures::logo(wanted);
    m_logoPath = wanted;
    if (logo.isNull()) {
        m_logoPath = AppPaths::assetPath(QStringLiteral("images/logo-white-dark-bg.png"));
        logo = SplashPictures::logo(m_logoPath);
    }
    m_logo->setLogo(QPixmap::fromImage(std::move(logo)));
    fitLogo();
}

void BrandPanel::setArabic(bool isArabic) {
    if (isArabic == m_isArabic) return;
    m_isArabic = isArabic;
    setLayoutDirection(isArabic ? Qt::RightToLeft : Qt::LeftToRight);
    m_waves->setInputs(0, isArabic);
    applyTexts();
    loadLogo();
}

void BrandPanel::setAmbient(double value) {
    m_waves->setInputs(value, m_isArabic);
    m_logo->setAnimationValue(value);
}

void BrandPanel::setProgress(double progress, bool isComplete) {
    m_line->setProgress(progress);
    m_line->setComplete(isComplete);
}

// 72 % of the width the centred block has.
void BrandPanel::fitLogo() {
    const int available = qMax(0, width() - 88);
    const int w = static_cast<int>(available * 0.72);
    m_logo->setFixedSize(w, m_logo->heightForWidth(w));
}

void BrandPanel::resizeEvent(QResizeEvent*) {
    m_content->setGeometry(rect());
    m_waves->setGeometry(0, height() - SplashPictures::kWavesHeight, width(), SplashPictures::kWavesHeight);
    m_waves->lower();
    fitLogo();
}

// The gradient runs from top to bottom, so every row of the column is one
// colour. Those colours are worked out once per height, by the same gradient
// fill one pixel wide, and each frame tiles that column across the dirty part
// in one fill: opaque, its pixels land as they are, the same pixels as the
// gradient fill at a fraction of its cost, in the first frame and in every
// frame of the animation.
void BrandPanel::paintEvent(QPaintEvent* event) {
    if (m_groundRows.height() != height()) m_groundRows = SplashPictures::groundRows(height());
    QPainter p(this);
    p.fillRect(event->rect() & rect(), QBrush(m_groundRows));
}

// --- ArtworkPanel

ArtworkPanel::ArtworkPanel(bool isArabic, QWidget* parent) : QWidget(parent), m_isArabic(isArabic) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool ArtworkPanel::hasPicture() const { return SplashPictures::artworkReadable(); }

void ArtworkPanel::setInputs(double t, bool isArabic) {
    if (t == m_t && isArabic == m_isArabic) return;
    m_t = t;
    m_isArabic = isArabic;
    update();
}

double ArtworkPanel::pictureShift() const { return SplashPictures::pictureShift(m_t, m_isArabic); }

// The picture is drawn once per panel size (cover, enlarged by 2 %) and reused for every frame.
const QImage& ArtworkPanel::pictureFor(const QSize& size) {
    if (m_cacheSize == size) return m_cache;
    m_cacheSize = size;
    m_cache = SplashPictures::artwork(size);
    return m_cache;
}

void ArtworkPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& picture = pictureFor(size());
    if (layDownFirstFrame(p, *this, m_firstFrameAsked, &SplashPictures::firstFrame, m_t, m_isArabic)) return;
    SplashPictures::paintArtworkPanel(p, size(), picture, pictureShift(), m_isArabic);
}
