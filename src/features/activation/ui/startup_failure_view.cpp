/*
 * Lays a failure's wording out as child labels in one centred column and leaves it to the owner to
 * act on the close request. The constructor does nearly all the work: languageBlock makes a title
 * and an explanation per language, then come a caption and a path label per place, and last the
 * button. The text getters read back from those same labels, so they return what is on show.
 * Resizing only recomputes the margins around the column.
 */
#include "features/activation/ui/startup_failure_view.h"

#include "core/data/persistence/store_open_failure.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"
#include "features/activation/ui/splash_widgets.h"

#include <QDir>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kColumnWidth = 860;

// One language's title and explanation, in that language's direction.
std::pair<QLabel*, QLabel*> languageBlock(const StoreOpenFailure& failure, bool arabic, QWidget* parent,
                                          QVBoxLayout* layout) {
    // Set on both labels below, so each block keeps its own reading direction whatever the
    // application's is.
    const Qt::LayoutDirection direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    auto* title = new SplashLabel(24, 700, 0, QColor(Palette::kWhite), parent);
    title->setObjectName(arabic ? QStringLiteral("failureTitleAr") : QStringLiteral("failureTitleEn"));
    auto* text = new SplashLabel(16, 400, 0, QColor(Palette::kBorder), parent);
    text->setObjectName(arabic ? QStringLiteral("failureTextAr") : QStringLiteral("failureTextEn"));
    for (QLabel* label : {title, text}) {
        label->setLayoutDirection(direction);
        // AlignLeading follows the label's direction: the right edge for Arabic, the left for
        // English.
        label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        label->setWordWrap(true);
        // Left to itself QLabel guesses the format, and wording that looks like markup would be
        // rendered as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    title->setText(failure.title(arabic));
    text->setText(failure.text(arabic));
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(text);
    // Title first: the callers unpack the pair with std::tie in this order.
    return {title, text};
}

}  // namespace

StartupFailureView::StartupFailureView(const StoreOpenFailure& failure, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startupFailure"));
    // Promises Qt that paintEvent covers every pixel, so the fill there must keep spanning the
    // whole rect.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 40, 48, 40);
    auto* column = new QWidget(this);
    // Equal stretches above and below keep the column centred vertically; resizeEvent does the
    // same horizontally.
    outer->addStretch(1);
    outer->addWidget(column);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no automatic spacing, every gap is an explicit addSpacing, so a new row has to bring
    // its own.
    layout->setSpacing(0);
    auto* icon = new IconView(KitIcon::shieldOff(), 56, QColor::fromRgba(Palette::kAmber), column);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(24);

    std::tie(m_arabicTitle, m_arabicText) = languageBlock(failure, true, column, layout);
    layout->addSpacing(20);
    auto* rule = new QFrame(column);
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    layout->addWidget(rule);
    layout->addSpacing(20);
    std::tie(m_englishTitle, m_englishText) = languageBlock(failure, false, column, layout);

    // The places the texts speak of, left to right whatever the language.
    for (const StoreOpenFailure::Place& place : failure.places()) {
        layout->addSpacing(16);
        auto* caption = new SplashLabel(12, 600, 0.3, QColor::fromRgba(Palette::kSoftGrey), column);
        caption->setText(place.captionEn + QStringLiteral("  ·  ") + place.captionAr);
        caption->setAlignment(Qt::AlignCenter);
        layout->addWidget(caption);
        layout->addSpacing(4);
        auto* path = new SplashLabel(14, 600, 0, QColor::fromRgba(Palette::kGreen), column);
        path->setObjectName(QStringLiteral("failurePath"));
        // A path reads left to right even when the surrounding interface is mirrored.
        path->setLayoutDirection(Qt::LeftToRight);
        path->setAlignment(Qt::AlignCenter);
        path->setWordWrap(true);
        path->setTextFormat(Qt::PlainText);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // On Windows this turns slashes into backslashes, so pathTexts() returns this form and not
        // the raw place.path.
        path->setText(QDir::toNativeSeparators(place.path));
        layout->addWidget(path);
        // Appended in the order of failure.places(), which pathTexts() keeps; the labels
        // themselves belong to the column.
        m_paths << path;
    }

    layout->addSpacing(28);
    m_close = SettingsUi::filledButton(QStringLiteral("إغلاق  ·  Close"), QColor::fromRgba(Palette::kBrand), column);
    m_close->setObjectName(QStringLiteral("failureClose"));
    m_close->setMinimumSize(220, 48);
    // As the default button it answers Enter as well as Space once it has the focus, which
    // StartupScreen::showFailure gives it.
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &StartupFailureView::closeRequested);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
}

QString StartupFailureView::arabicText() const {
    return m_arabicTitle->text() + QLatin1Char('\n') + m_arabicText->text();
}

QString StartupFailureView::englishText() const {
    return m_englishTitle->text() + QLatin1Char('\n') + m_englishText->text();
}

QStringList StartupFailureView::pathTexts() const {
    QStringList paths;
    for (const QLabel* path : m_paths) paths << path->text();
    return paths;
}

// Replaces the constructor's side margins at each resize. A width of 1200 gives (1200 - 860) / 2 =
// 170 a side and a column of 860; a width of 900 would give 20, so the minimum of 48 applies and
// the column shrinks to 804.
void StartupFailureView::resizeEvent(QResizeEvent* event) {
    // Centred by its margins rather than by an alignment, so the column keeps
    // the layout's width and its wrapped lines get the height they need.
    const int side = std::max(48, (width() - kColumnWidth) / 2);
    layout()->setContentsMargins(side, 40, side, 40);
    QWidget::resizeEvent(event);
}

void StartupFailureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Palette::kNightGround));
}
