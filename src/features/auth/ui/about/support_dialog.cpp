/*
 * Builds the support dialog: an introduction, the head office address, the phone numbers and the
 * e-mail address, each group of details in its own glass box. The constructor calls one helper per
 * section, and each helper appends to the same column, so the order of the calls is the order on
 * screen. The contact details come from the build settings. A copy link or button puts its value
 * on the clipboard and confirms it with a snack bar over the dialog.
 */
#include "features/auth/ui/about/support_dialog.h"

#include "core/locale/bilingual.h"
#include "build_settings.h"
#include "core/platform/clipboard.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/components/kit_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace LoginPalette;

namespace {

using Bilingual::pick;

// An icon on a round badge.
class IconBadge final : public QWidget {
public:
    // The badge is square, so the ellipse drawn in it is a circle.
    IconBadge(KitIcon icon, int size, QWidget* parent) : QWidget(parent), m_icon(std::move(icon)) {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(withOpacity(kGlowGreen, 0.35), 1));
        p.setBrush(withOpacity(kGlowGreen, 0.14));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        // The inset scales with the badge: at 72 pixels it is 20.16 per side, which leaves about
        // 31.7 for the icon; at 28 pixels it leaves about 12.3.
        const double inset = width() * 0.28;
        m_icon.paint(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset), QColor::fromRgb(kGlowGreenLight));
    }

private:
    KitIcon m_icon;
};

// A small glass box for one group of details.
class DetailBox final : public QWidget {
public:
    // The box only paints its background; its size comes from the layout that the caller installs
    // on it.
    explicit DetailBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(white(0.1), 1));
        p.setBrush(white(0.04));
        // The shift of half a pixel centres the 1 pixel outline on a pixel row, which keeps it
        // sharp and inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

// The "Copy" link of a phone row.
class CopyLink final : public QLabel {
public:
    // The link does not know what it copies; the callback does the work and may be empty, which
    // mouseReleaseEvent checks before calling it.
    CopyLink(const QString& text, std::function<void()> onCopy, QWidget* parent)
        : QLabel(text, parent), m_onCopy(std::move(onCopy)) {
        QFont f = LoginPalette::font(13, 700);
        f.setUnderline(true);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
        // The style sheet sets only colours, so the underlined font set above stays in effect.
        setStyleSheet(QStringLiteral("color: rgb(74,222,128); background: transparent;"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release outside the label does not count, so dragging away from the link cancels the
        // copy.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onCopy) m_onCopy();
    }

private:
    std::function<void()> m_onCopy;
};

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: rgba(255,255,255,22); border: none;"));
    return line;
}

// The address setting is one line; its comma-separated parts are shown one per line.
QString addressLines() {
    // The separator is a comma followed by a space: "Street 5, District, City" gives three lines,
    // while "5,7" stays in one piece. Empty parts are dropped, so a doubled separator leaves no
    // blank line.
    QStringList parts =
        QString::fromUtf8(build_settings::kVendorAddress).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // The pin stands only before the first line.
    return QStringLiteral("📍 ") + parts.join(QLatin1Char('\n'));
}

// Detail text starts at the reading edge.
constexpr Qt::Alignment kStart = Qt::AlignVCenter | Qt::AlignLeading;

}  // namespace

SupportDialog::SupportDialog(QWidget* context, bool isAr)
    : GlassDialog(context, 24, std::nullopt, 240, pick(isAr, "إغلاق", "Close")) {
    setObjectName(QStringLiteral("supportDialog"));
    setCardMaxSize(kMaxWidth, kMaxHeight);
    QVBoxLayout* col = column();

    // The helpers also set the members that the getters read: addIntro sets m_title and addOffice
    // sets m_address, so neither call can be dropped without changing those getters.
    addIntro(col, isAr);
    addOffice(col, isAr);
    addPhones(col, isAr);
    addEmail(col, isAr);

    m_close = new GhostButton(pick(isAr, "إغلاق", "Close"), KitIcon::close(), true, content());
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Ignored lets the button fill the column's width whatever its text asks for; Fixed keeps its
    // height at the hint.
    m_close->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_close->setOnPressed([this] { done(QDialog::Rejected); });
    col->addWidget(m_close);
}

// The headset badge, the title and what the team helps with.
void SupportDialog::addIntro(QVBoxLayout* col, bool isAr) {
    col->addWidget(new IconBadge(KitIcon::headset(), 72, content()), 0, Qt::AlignHCenter);
    col->addSpacing(14);
    m_title =
        makeLoginLabel(pick(isAr, "الدعم - تواصل معنا", "Support - Contact Us"), 22, 800, textPrimary(), content());
    col->addWidget(m_title);
    col->addSpacing(8);
    col->addWidget(makeLoginLabel(
        pick(isAr,
             "هل تحتاج إلى المساعدة؟ فريق الدعم لدينا جاهز للإجابة على استفساراتك المتعلقة بالمنتجات والأسعار والدعم "
             "الفني وجميع الخدمات.",
             "Need assistance? Our support team is here to help with products, pricing, technical support, and "
             "general inquiries."),
        13.5, 400, white(0.6), content()));
    col->addSpacing(18);
    col->addWidget(divider(content()));
    col->addSpacing(18);
}

// The head office and its address.
void SupportDialog::addOffice(QVBoxLayout* col, bool isAr) {
    auto* office = new DetailBox(content());
    auto* officeCol = new QVBoxLayout(office);
    officeCol->setContentsMargins(16, 14, 16, 14);
    officeCol->setSpacing(8);
    auto* officeHead = new QHBoxLayout();
    officeHead->setSpacing(8);
    officeHead->addWidget(new IconBadge(KitIcon::locationCompact(), 28, office));
    // The stretch factor of 1 gives the heading all the remaining width, so the badge stays at the
    // reading edge with the heading right beside it.
    officeHead->addWidget(
        makeLoginLabel(pick(isAr, "المكتب الرئيسي", "Head Office"), 14.5, 800, textPrimary(), office, kStart, false),
        1);
    officeCol->addLayout(officeHead);
    // The label's parent is the box, not content(), because it lies in the box's own layout.
    m_address = makeLoginLabel(addressLines(), 13.5, 400, white(0.7), office, kStart);
    officeCol->addWidget(m_address);
    col->addWidget(office);
    col->addSpacing(12);
}

// The customer service phones, each with its copy link.
void SupportDialog::addPhones(QVBoxLayout* col, bool isAr) {
    auto* phones = new DetailBox(content());
    auto* phonesCol = new QVBoxLayout(phones);
    phonesCol->setContentsMargins(16, 14, 16, 10);
    phonesCol->setSpacing(6);
    auto* phonesHead = new QHBoxLayout();
    phonesHead->setSpacing(8);
    phonesHead->addWidget(new IconBadge(KitIcon::phoneCompact(), 28, phones));
    phonesHead->addWidget(makeLoginLabel(pick(isAr, "خدمة العملاء وواتساب", "Customer Service & WhatsApp"), 14.5, 800,
                                         textPrimary(), phones, kStart, false),
                          1);
    phonesCol->addLayout(phonesHead);
    // One row is added per number, in this order, and m_phoneLinks follows the same order.
    for (const char* number :
         {build_settings::kVendorPhone1, build_settings::kVendorPhone2, build_settings::kVendorPhone3}) {
        // The row shows the number between U+2066 and U+2069, the Unicode marks that isolate
        // left-to-right text, so its digit groups are not reordered in an Arabic line. The copy
        // link takes this bare string, so the marks do not reach the clipboard.
        const QString phone = QString::fromUtf8(number);
        auto* row = new QHBoxLayout();
        row->setContentsMargins(0, 4, 0, 4);
        // Phone numbers read left to right in both languages.
        QLabel* shown = makeLoginLabel(QStringLiteral("📞 ") + QChar(0x2066) + phone + QChar(0x2069), 14, 700,
                                       textPrimary(), phones, kStart, false);
        row->addWidget(shown);
        row->addStretch(1);
        // The callback runs long after the loop has ended, so it captures the number by value.
        // Capturing this is fine because the link is a descendant of the dialog and goes away with
        // it.
        auto* link = new CopyLink(
            pick(isAr, "نسخ", "Copy"),
            [this, phone, isAr] {
                Clipboard::setText(phone);
                motionSnackBarSuccess(
                    this, isAr ? QString(QStringLiteral("تم نسخ رقم الهاتف (") + phone + QLatin1Char(')'))
                               : QString(QStringLiteral("Phone number (") + phone + QStringLiteral(") copied")));
            },
            phones);
        row->addWidget(link);
        phonesCol->addLayout(row);
        // Keeps each number together with the link that copies it.
        m_phoneLinks.append({phone, link});
    }
    col->addWidget(phones);
    col->addSpacing(12);
}

// The support e-mail and its copy button.
void SupportDialog::addEmail(QVBoxLayout* col, bool isAr) {
    // This one string is both shown and captured by the copy handler, so the copied address
    // matches the one on screen.
    const QString email = QString::fromUtf8(build_settings::kSupportEmail);
    auto* mail = new DetailBox(content());
    auto* mailRow = new QHBoxLayout(mail);
    mailRow->setContentsMargins(16, 12, 10, 12);
    mailRow->setSpacing(12);
    mailRow->addWidget(new IconBadge(KitIcon::mail(), 40, mail));
    auto* mailText = new QVBoxLayout();
    mailText->setSpacing(2);
    mailText->addWidget(
        makeLoginLabel(pick(isAr, "البريد الإلكتروني", "Email"), 12.5, 400, textSecondary(), mail, kStart, false));
    mailText->addWidget(makeLoginLabel(email, 14.5, 700, textPrimary(), mail, kStart, false));
    // The text column takes the spare width, which pushes the copy button to the far end of the
    // row.
    mailRow->addLayout(mailText, 1);
    auto* copy = new LoginIconButton(KitIcon::copy(), QColor::fromRgb(kGlowGreenLight), 40, mail);
    copy->setObjectName(QStringLiteral("emailCopyButton"));
    copy->setToolTip(QStringLiteral("Copy"));
    // Passing this as the context ends the connection when the dialog is destroyed. The e-mail is
    // captured by value because the local string is gone once this method returns.
    connect(copy, &LoginIconButton::clicked, this, [this, email, isAr] {
        Clipboard::setText(email);
        motionSnackBarSuccess(this, pick(isAr, "تم نسخ البريد الإلكتروني", "Email copied to clipboard"));
    });
    mailRow->addWidget(copy);
    m_emailCopy = copy;
    col->addWidget(mail);
    col->addSpacing(20);
}

// The dialog deletes itself on closing, so the caller must neither delete it nor keep using the
// returned pointer afterwards. A dialog built directly with the constructor does not get this
// attribute here.
SupportDialog* SupportDialog::showFor(QWidget* context, bool isAr) {
    auto* dialog = new SupportDialog(context, isAr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->present();
    return dialog;
}

QString SupportDialog::titleText() const { return m_title->text(); }
// Returns the address as displayed, with the pin and the line breaks from addressLines, not the
// raw setting.
QString SupportDialog::addressText() const { return m_address->text(); }
