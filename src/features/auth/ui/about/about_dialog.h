#pragma once

#include "features/auth/ui/login_kit.h"

class StarRatingWidget;

// The product's identity, version and web link, and the rating stars.
class AboutDialog final : public GlassDialog {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 520;
    static constexpr int kMaxHeight = 720;

    AboutDialog(QWidget* context, bool isAr);

    // Shows it over the window of `context`; it deletes itself when closed.
    static AboutDialog* showFor(QWidget* context, bool isAr);

    QString titleText() const;
    QString subtitleText() const;
    QString descriptionText() const;
    // label -> value of the plain rows, in order.
    QList<QPair<QString, QString>> rows() const;
    QWidget* websiteLink() const { return m_website; }
    StarRatingWidget* rating() const { return m_rating; }
    GhostButton* closeButton() const { return m_close; }
    QString footerText() const;

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_description;
    QList<QPair<QLabel*, QLabel*>> m_rows;
    QWidget* m_website;
    StarRatingWidget* m_rating;
    QLabel* m_footer;
    GhostButton* m_close;
};
