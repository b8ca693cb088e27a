#pragma once

#include "features/settings/ui/screen/settings_ui.h"

class QLabel;

// The close-shift card: a tap asks for confirmation and then closes the
// business day through the user state holder.
class CloseDayCard final : public TappableCard {
    Q_OBJECT
public:
    explicit CloseDayCard(bool compact, QWidget* parent = nullptr);

    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    QString titleText() const;
    QString subtitleText() const;
    IconView* chevron() const { return m_chevron; }

    // What a tap does: the confirmation, then the close on "Confirm".
    void askToClose();

private:
    bool m_compact;
    QLabel* m_title;
    QLabel* m_subtitle;
    IconView* m_chevron;
};
