#pragma once

#include "core/theme/responsive_helper.h"

#include <QWidget>

class AnimatedValue;
class LocaleCubit;
class PremiumBackgroundDecoration;
class PremiumWindowBar;
class QScrollArea;
class WindowController;

// A whole form page: window bar, painted background and a centred white
// card (560 px wide) holding an optional header and the content. Follows the
// interface language; right-to-left for Arabic. A card taller than the
// window keeps its full height and the card area scrolls, so every field
// and button can still be reached on a small screen.
class PremiumFormLayout final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 560;
    static constexpr int kWidePaddingFrom = Breakpoints::kFormWidePadding;  // card-area width

    PremiumFormLayout(QWidget* child, QWidget* header, WindowController* window, QWidget* parent = nullptr);

    QWidget* card() const { return m_card; }
    PremiumWindowBar* windowBar() const { return m_bar; }
    PremiumBackgroundDecoration* background() const { return m_background; }
    // The padding the card is heading to for a card area of the given width.
    static QMargins cardPaddingFor(int cardAreaWidth);
    QMargins targetCardPadding() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutCard();
    void followLanguage();

    PremiumBackgroundDecoration* m_background;
    PremiumWindowBar* m_bar;
    QScrollArea* m_scroll;
    QWidget* m_cardHost;  // the scrolled content: the card and the room around it
    QWidget* m_card;
    AnimatedValue* m_wide;
};

// The language switch of form headers: Arabic switches to English, anything else to Arabic.
void toggleFormLanguage(LocaleCubit* cubit, bool isArabic);
