/*
 * Builds the About dialog as one column inside a glass card: logo, titles, description, label and
 * value rows, rating stars, footer and close button. The constructor creates the parts in the
 * order they appear from top to bottom and keeps pointers to the text labels, so the getters read
 * back what is on screen. Texts are picked for one language at construction, so another language
 * needs a new dialog. The logo and the web link are small local widgets that paint themselves, and
 * the link also handles its own click. Opening through showFor hands the dialog's lifetime to Qt.
 */
#include "features/auth/ui/about/about_dialog.h"

#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "build_settings.h"
#include "core/platform/url_opener.h"
#include "core/utils/app_paths.h"
#include "core/ui/components/kit_icon.h"
#include "features/auth/ui/about/star_rating_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace LoginPalette;

namespace {

using Bilingual::pick;

// The logo on a white disc.
class LogoDisc final : public QWidget {
public:
    // The pixmap is loaded once here, so repaints do not read the file again.
    explicit LogoDisc(QWidget* parent) : QWidget(parent) {
        setFixedSize(92, 92);
        m_logo = QPixmap(AppPaths::assetPath(QStringLiteral("images/logo-light.png")));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setPen(QPen(withOpacity(kGlowGreen, 0.35), 2));
        p.setBrush(QColor(Palette::kWhite));
        // The inset of 2 leaves room for the outline: 92 pixels become a disc of 88, and the pen
        // of width 2 reaches 1 pixel beyond its edge.
        const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.drawEllipse(disc);
        // A logo that could not be loaded leaves a null pixmap; the plain disc then stays, and
        // nothing is scaled from an empty size.
        if (m_logo.isNull()) return;
        const QRectF inner = disc.adjusted(14, 14, -14, -14);
        // The inner square is 88 - 28 = 60 pixels wide. A logo of 200 x 100 is fitted to 60 x 30
        // and then centred, so it is never stretched.
        const QSizeF fitted = QSizeF(m_logo.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height()),
                     m_logo, QRectF(m_logo.rect()));
    }

private:
    QPixmap m_logo;
};

// The web address, underlined, with the external-link icon; a tap opens it.
class WebLink final : public QWidget {
public:
    explicit WebLink(QString address, QWidget* parent) : QWidget(parent), m_address(std::move(address)) {
        setCursor(Qt::PointingHandCursor);
        QFont f = LoginPalette::font(14, 700);
        f.setUnderline(true);
        const QFontMetricsF fm(f);
        // The font must match the one in paintEvent, or the measured width no longer fits the
        // drawn text. Of the 26 extra pixels, 22 are kept for the icon and its gap; the other 4
        // absorb the fraction lost in the cast.
        setFixedSize(static_cast<int>(fm.horizontalAdvance(displayed())) + 26, 26);
        // Screen readers get the full address, including the scheme that displayed() cuts off.
        setAccessibleName(m_address);
    }
    QString displayed() const {
        QString shown = m_address;
        shown.remove(QRegularExpression(QStringLiteral("^https?://")));
        return shown;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = LoginPalette::font(14, 700);
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(QColor::fromRgb(kGlowGreenLight));
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // The icon sits at the end of the line: at the right edge, less 2 pixels, in left-to-right
        // layouts and at x = 0 in right-to-left ones. The text rectangle moves to the opposite
        // side, so the two do not overlap.
        const QRectF icon(rtl ? 0 : width() - 18, (height() - 16) / 2.0, 16, 16);
        const QRectF text(rtl ? 22 : 0, 0, width() - 22, height());
        // The side is already chosen from the layout direction, so AlignAbsolute stops Qt from
        // mirroring left and right a second time.
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, displayed());
        KitIcon::externalLink().paint(p, icon, QColor::fromRgb(kGlowGreenLight));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release must still be inside the widget, so pressing the link and dragging away
        // cancels the click.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
        // Nothing to tell the user when no browser takes it.
        UrlOpener::open(QUrl(m_address));
    }

private:
    QString m_address;
};

// The parent owns the line; the caller still has to add it to a layout.
QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,22); border: none;"));
    return line;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* context, bool isAr)
    : GlassDialog(context, 24, std::nullopt, 240, pick(isAr, "إغلاق", "Close")) {
    setObjectName(QStringLiteral("aboutDialog"));
    setCardMaxSize(kMaxWidth, kMaxHeight);
    QVBoxLayout* col = column();

    col->addWidget(new LogoDisc(content()), 0, Qt::AlignHCenter);
    col->addSpacing(14);
    m_title = makeLoginLabel(QStringLiteral("Tallora POS"), 24, 800, textPrimary(), content());
    col->addWidget(m_title);
    col->addSpacing(4);
    m_subtitle = makeLoginLabel(pick(isAr, "حول", "About"), 14, 700, QColor::fromRgb(kGlowGreenLight), content());
    col->addWidget(m_subtitle);
    col->addSpacing(18);

    m_description = makeLoginLabel(
        pick(isAr,
             "تالورا POS نظام نقاط بيع سحابي ومتكامل مُصمم للمطاعم، المقاهي، محلات التجزئة، والسوبرماركت. يمنحك "
             "تجربة بيع فائقة السرعة مع العمل بدون اتصال بالإنترنت، النسخ الاحتياطي التلقائي للبيانات على السحابة، "
             "الفوترة الإلكترونية المتوافقة مع (ZATCA)، إدارة المخزون والفروع المتعددة، والتحليلات المتقدمة.",
             "Tallora POS is a modern, cloud-based Point of Sale system built for restaurants, cafés, retail stores, "
             "and supermarkets. Designed for enterprise-grade performance with seamless offline operation, automated "
             "data backup to cloud, ZATCA-compliant e-invoicing, inventory & multi-branch management, barcode "
             "printing, and sales analytics."),
        13.5, 400, white(0.7), content(), Qt::AlignLeading | Qt::AlignVCenter);
    // A new style sheet replaces the label's previous one, so the text colour is given again:
    // alpha 178 of 255 is the 0.7 white passed above.
    m_description->setStyleSheet(
        QStringLiteral("QLabel { color: rgba(255,255,255,178); background: rgba(255,255,255,10);"
                       " border: 1px solid rgba(255,255,255,26); border-radius: 14px;"
                       " padding: 14px 16px; }"));
    col->addWidget(m_description);
    col->addSpacing(16);

    // Puts the label at the start and the value at the end of a line, with the stretch between
    // them. A null valueLabel means the row is shown but left out of rows().
    const auto addRow = [&](const QString& label, QWidget* valueWidget, QLabel* valueLabel) {
        auto* row = new QHBoxLayout();
        row->setContentsMargins(4, 6, 4, 6);
        QLabel* l =
            makeLoginLabel(label, 14, 400, textSecondary(), content(), Qt::AlignVCenter | Qt::AlignLeading, false);
        row->addWidget(l);
        row->addStretch(1);
        row->addWidget(valueWidget);
        col->addLayout(row);
        if (valueLabel) m_rows.append(qMakePair(l, valueLabel));
    };
    const auto value = [&](const QString& text) {
        return makeLoginLabel(text, 14, 800, textPrimary(), content(), Qt::AlignVCenter | Qt::AlignTrailing, false);
    };
    // The version and build texts are literals, so they change only when edited here.
    QLabel* version = value(QStringLiteral("1.0.0"));
    addRow(pick(isAr, "الإصدار", "Version"), version, version);
    QLabel* build = value(QStringLiteral("1.0.0+1"));
    addRow(pick(isAr, "رقم البناء", "Build Number"), build, build);
    m_website = new WebLink(QString::fromUtf8(build_settings::kVendorWebsite), content());
    m_website->setObjectName(QStringLiteral("websiteLink"));
    // The link is no QLabel, so null is passed; rows() therefore returns the version and build
    // pairs but not the website.
    addRow(pick(isAr, "الموقع الإلكتروني", "Website"), m_website, nullptr);

    col->addSpacing(12);
    col->addWidget(divider(content()));
    col->addSpacing(16);
    m_rating = new StarRatingWidget(isAr, content());
    col->addWidget(m_rating);
    col->addSpacing(18);
    m_footer = makeLoginLabel(QString::fromUtf8(build_settings::kVendorFooter), 11.5, 400, textMuted(), content());
    col->addWidget(m_footer);
    col->addSpacing(14);
    m_close = new GhostButton(pick(isAr, "إغلاق", "Close"), KitIcon::close(), true, content());
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Ignored makes the layout disregard the button's width hint, so it stretches across the
    // column, while its height stays at the hint.
    m_close->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_close->setOnPressed([this] { done(QDialog::Rejected); });
    col->addWidget(m_close);
}

// The delete attribute is set before the dialog is presented, so every way of closing it is
// covered. Callers must not use the returned pointer after the dialog has closed.
AboutDialog* AboutDialog::showFor(QWidget* context, bool isAr) {
    auto* dialog = new AboutDialog(context, isAr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->present();
    return dialog;
}

QString AboutDialog::titleText() const { return m_title->text(); }
QString AboutDialog::subtitleText() const { return m_subtitle->text(); }
QString AboutDialog::descriptionText() const { return m_description->text(); }
QString AboutDialog::footerText() const { return m_footer->text(); }

// Reads the labels at call time, in the order addRow added them.
QList<QPair<QString, QString>> AboutDialog::rows() const {
    QList<QPair<QString, QString>> out;
    for (const auto& [label, value] : m_rows) out.append(qMakePair(label->text(), value->text()));
    return out;
}
