/*
 * Builds a form page from a painted background, a window bar and a scroll area that holds the
 * card. The page has no layout of its own: layoutCard() sets the geometry by hand after a resize,
 * at each step of the padding animation and when the card's content asks for a new layout. m_wide
 * runs between 0 (narrow) and 1 (wide) as the page crosses kWidePaddingFrom, and its ticks blend
 * the card's padding.
 */
#include "core/ui/components/form_kit/premium_form_layout.h"

#include "core/theme/palette.h"
#include "core/locale/locale_cubit.h"
#include "core/locale/localization.h"
#include "core/ui/components/animated_value.h"
#include "core/ui/components/form_kit/premium_background_decoration.h"
#include "core/ui/components/form_kit/premium_window_bar.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/components/slim_scroll_bar.h"

#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// isArabic is the language in use now, not the one wanted. Without a cubit nothing happens.
void toggleFormLanguage(LocaleCubit* cubit, bool isArabic) {
    if (cubit) cubit->setLanguage(isArabic ? QStringLiteral("en") : QStringLiteral("ar"));
}

namespace {
// What scrolls: transparent, with the card's soft shadow painted under it.
class CardHost final : public QWidget {
public:
    explicit CardHost(QWidget* parent) : QWidget(parent) {}
    QWidget* card = nullptr;

protected:
    // The shadow is painted by the host because it falls outside the card, and a widget cannot
    // paint beyond its own edges.
    void paintEvent(QPaintEvent*) override {
        if (!card) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KitPainting::paintBoxShadow(p, QRectF(card->geometry()), 32, Palette::withAlpha(Palette::kBlack, 15), 30, 0,
                                    QPointF(0, 10));
    }
};

// The white card.
class FormCard final : public QWidget {
public:
    explicit FormCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Palette::kWhite));
        p.drawRoundedRect(QRectF(rect()), 32, 32);
    }
};
}  // namespace

PremiumFormLayout::PremiumFormLayout(QWidget* child, QWidget* header, WindowController* window, QWidget* parent)
    : QWidget(parent) {
    m_background = new PremiumBackgroundDecoration(this);
    m_bar = new PremiumWindowBar(Localization::instance().isRightToLeft(), window, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // layoutCard() sizes the host itself, so the scroll area must not.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* host = new CardHost(nullptr);
    m_cardHost = host;
    m_card = new FormCard(m_cardHost);
    host->card = m_card;
    // setWidget() takes ownership of the host and turns its background fill on, so the fill has to
    // be switched off after this call.
    m_scroll->setWidget(m_cardHost);
    // The page's painted background shows through everything around the card.
    m_cardHost->setAutoFillBackground(false);
    SlimScrollBar::applyVertical(m_scroll);
    auto* column = new QVBoxLayout(m_card);
    column->setSpacing(0);
    // Both widgets may be null. Adding them to the layout makes them children of the card, which
    // then owns them.
    if (header) {
        column->addWidget(header);
        column->addSpacing(24);
    }
    if (child) column->addWidget(child);

    m_wide = new AnimatedValue(1, 300, QEasingCurve::OutCubic, this);
    connect(m_wide, &AnimatedValue::changed, this, [this](double w) {
        // Halfway, at w = 0.5, the side padding is 36 and the top and bottom padding 30.
        const auto mix = [w](int narrow, int wide) {
            return static_cast<int>(std::lround(narrow + (wide - narrow) * w));
        };
        m_card->layout()->setContentsMargins(mix(24, 48), mix(24, 36), mix(24, 48), mix(24, 36));
        layoutCard();
    });
    // Matches the start value 1 of m_wide, so the padding is right before the first tick.
    m_card->layout()->setContentsMargins(48, 36, 48, 36);

    connect(&Localization::instance(), &Localization::languageChanged, this, &PremiumFormLayout::followLanguage);
    followLanguage();
    // The card grows and shrinks with its content (an error line appearing, for one).
    m_card->installEventFilter(this);
}

// The host has no layout that would resize the card, so its layout requests are answered here. The
// event still goes on to the card.
bool PremiumFormLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_card && event->type() == QEvent::LayoutRequest) layoutCard();
    return QWidget::eventFilter(watched, event);
}

QMargins PremiumFormLayout::cardPaddingFor(int cardAreaWidth) {
    if (cardAreaWidth >= kWidePaddingFrom) return {48, 36, 48, 36};
    return {24, 24, 24, 24};
}

// Gives the padding at the end of the animation, even while the margins are still moving.
QMargins PremiumFormLayout::targetCardPadding() const { return cardPaddingFor(width()); }

void PremiumFormLayout::followLanguage() {
    const bool rtl = Localization::instance().isRightToLeft();
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    m_bar->setArabic(rtl);
}

// Centred with 24 px left and right and 12 px above and below kept free; a
// narrower window narrows the card instead of scaling it, and a lower one
// scrolls it rather than cutting it off.
void PremiumFormLayout::layoutCard() {
    const QRect area(0, m_bar->height(), width(), height() - m_bar->height());
    m_scroll->setGeometry(area);
    // A layout whose height does not depend on its width reports no height for a width; the size
    // hint is used then.
    const auto cardHeightFor = [this](int cardWidth) {
        const int forWidth = m_card->layout()->heightForWidth(cardWidth);
        return forWidth > 0 ? forWidth : m_card->sizeHint().height();
    };
    int viewWidth = area.width();
    // A 700 px page gets the full 560, a 600 px page 552, and one under 48 px gets 0 rather than a
    // negative width.
    int cardWidth = qMax(0, qMin(kCardWidth, viewWidth - 48));
    int cardHeight = cardHeightFor(cardWidth);
    if (cardHeight + 24 > area.height()) {
        // The scroll bar takes its width from the view.
        viewWidth = qMax(0, viewWidth - m_scroll->verticalScrollBar()->sizeHint().width());
        cardWidth = qMax(0, qMin(kCardWidth, viewWidth - 48));
        // Measured again because a narrower card can wrap its text and grow taller.
        cardHeight = cardHeightFor(cardWidth);
    }
    // The host is never lower than the view, so a short card is centred in it. With a taller card
    // the extra 24 px become 12 above and 12 below.
    const int hostHeight = qMax(area.height(), cardHeight + 24);
    m_cardHost->resize(viewWidth, hostHeight);
    m_card->setGeometry((viewWidth - cardWidth) / 2, (hostHeight - cardHeight) / 2, cardWidth, cardHeight);
    // The shadow belongs to the host and must be redrawn when the card moves, even if the host
    // keeps its size.
    m_cardHost->update();
}

void PremiumFormLayout::resizeEvent(QResizeEvent*) {
    m_background->setGeometry(rect());
    m_background->lower();
    // Must come before layoutCard(), which starts the card area at the bar's height.
    m_bar->setGeometry(0, 0, width(), 48);
    m_wide->animateTo(width() >= kWidePaddingFrom ? 1 : 0);
    layoutCard();
}
