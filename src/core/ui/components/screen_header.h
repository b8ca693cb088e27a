#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"
#include "core/theme/palette.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;
class FadeSlideIn;

// What the header's user card shows of the current user; the page feeds it
// from the user state holder whenever that changes.
struct HeaderUser {
    QString displayName;
    QString photoPath;
    bool isManager = false;
};

// The card at the end of a page header: photo, caption, name and role chip.
class CurrentUserCard final : public Pressable {
    Q_OBJECT
public:
    explicit CurrentUserCard(QWidget* parent = nullptr);

    void setUser(const HeaderUser& user);
    const HeaderUser& user() const { return m_user; }
    QString captionText() const;
    QString roleText() const;
    bool showsPhoto() const { return !m_photo.isNull(); }

    QSize sizeHint() const override;

signals:
    // The page opens the account dialog for the current user.
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HeaderUser m_user;
    QPixmap m_photo;
};

// The title bar at the top of the main pages.
class ScreenHeader final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString subtitle;
        KitIcon icon;
        double titleSize = 32;
        std::optional<QColor> titleColor;  // dark grey 0xFF333333 when absent
        QColor accentColor = QColor(Palette::kBrand);
        std::optional<QColor> subtitleColor;  // grey 0xFF777777 when absent
    };

    explicit ScreenHeader(Options options, QWidget* parent = nullptr);

    // The sizes for a window of logical width w.
    static double titleSizeFor(double titleSize, double windowWidth);
    static double subtitleSizeFor(double windowWidth);

    double currentTitleSize() const;
    // The pixel size the title is drawn at after shrinking to fit.
    int drawnTitlePixelSize() const;
    double currentSubtitleSize() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* subtitleLabel() const { return m_subtitle; }
    CurrentUserCard* userCard() const { return m_card; }

    void setCurrentUser(const HeaderUser& user);

signals:
    void currentUserCardTapped();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applySizes();
    void fitTitle();
    void fitSubtitle();

    Options m_options;
    QWidget* m_iconTile;
    QLabel* m_title;
    QLabel* m_subtitle;
    CurrentUserCard* m_card;
    double m_windowWidth = -1;
};
