/*
 * Edits the store's details as a map of strings and hands back a new map on save. The constructor
 * copies the choices that have no text field into members, then builds two tabs; dropdowns, the
 * switch and the image picker keep those members current, while the text fields are read at save
 * time. Printer lookups run on a worker pool and report back to the dialog, where
 * refreshPrinterArea() shows the outcome. ask() opens the dialog without blocking and passes the
 * result to a callback. The switch and the round logo are small painted widgets used by the tabs.
 */
#include "features/settings/ui/store/edit_store_info_dialog.h"

#include "core/state/worker_pools.h"
#include "core/theme/palette.h"
#include "core/theme/ui/style_role.h"
#include "core/logging/file_logger.h"
#include "core/services/printing/printing_service.h"
#include "core/ui/components/app_logo.h"
#include "core/ui/components/kit_painting.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "shared/store/store_info.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cmath>
#include <exception>

using namespace SettingsUi;

namespace {

// The keys of the edit map. The same constants serve for reading the incoming map and for writing
// the result, so a key cannot differ between the two.
const QString kName = QStringLiteral("name");
const QString kPhone = QStringLiteral("phone");
const QString kEmail = QStringLiteral("email");
const QString kVat = QStringLiteral("vat");
const QString kVatRate = QStringLiteral("vatRate");
const QString kAddress = QStringLiteral("address");
const QString kLogoPath = QStringLiteral("logoPath");
const QString kInvoiceLanguage = QStringLiteral("invoiceLanguage");
const QString kAutoPrint = QStringLiteral("autoPrintReceipt");
const QString kAutoLock = QStringLiteral("autoLockMinutes");
const QString kCashierPrinter = QStringLiteral("cashierPrinterName");
const QString kKitchenPrinter = QStringLiteral("kitchenPrinterName");

const QColor kFieldBorder = QColor::fromRgb(Palette::kLightGrey);

// Each choice reads the same in both languages, Arabic and English together.
struct AutoLockChoice {
    // Zero stands for no automatic lock. The number is the item's data in the dropdown and is what
    // gets saved; the two texts are for display only.
    int minutes;
    const char* arabic;
    const char* english;
};
const AutoLockChoice kAutoLockChoices[] = {
    {0, "معطّل", "Disabled"},    {3, "3 دقائق", "3 min"},    {5, "5 دقائق", "5 min"},
    {10, "10 دقائق", "10 min"}, {15, "15 دقائق", "15 min"},
};

// "<Arabic> / <English>", each half isolated so that the numbers stay with
// their own words in either page direction.
QString autoLockLabel(const AutoLockChoice& choice) {
    // U+2067 opens a right-to-left isolate and U+2066 a left-to-right one; U+2069 closes the one
    // last opened. Each opening mark needs its closing mark, or the text after it would be drawn
    // into the isolate.
    return QStringLiteral("\u2067") + QString::fromUtf8(choice.arabic) + QStringLiteral("\u2069 / \u2066") +
           QString::fromUtf8(choice.english) + QStringLiteral("\u2069");
}

struct LanguageChoice {
    // The value that goes into the map and is looked up again when the dialog opens. The texts can
    // be reworded freely, but a changed value would no longer match settings that hold the old
    // one.
    const char* value;
    const char* arabic;
    const char* english;
};
const LanguageChoice kLanguageChoices[] = {
    {"follow", "تتبع لغة التطبيق", "Follow app language"},
    {"ar", "عربي فقط", "Arabic only"},
    {"en", "إنجليزي فقط", "English only"},
    {"both", "ثنائي (عربي + إنجليزي)", "Bilingual (Arabic + English)"},
};

// Wraps a finished tab page so that it scrolls when the dialog is too low for it. The scroll area
// takes ownership of the page, and the tab widget in turn takes the scroll area. The page should
// have its layout before it is passed in, as both tab builders ensure.
QScrollArea* scrolling(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    StyleRole::clearPage(content);
    scroll->setWidget(content);
    return scroll;
}

}  // namespace

// ---------------------------------------------------------------- ToggleSwitch

ToggleSwitch::ToggleSwitch(QWidget* parent) : Pressable(parent) {
    setFixedSize(sizeHint());
    setCheckable(true);
    setActionFocus(Qt::StrongFocus);
    setEnterKeys(EnterKeys::none);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    // The outline appears only with the keyboard focus. The track is inset by 1 on each side,
    // which leaves room for the 1.5-pixel pen.
    p.setPen(hasFocus() ? QPen(kGreen, 1.5) : Qt::NoPen);
    p.setBrush(isChecked() ? kDarkGreen : QColor(Palette::kTicketRule));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob keeps a gap of 3 to the track above and below: a track 20 high gets a knob of 14.
    const double d = track.height() - 6;
    // The knob sits at the reading end when the switch is on.
    const bool atRight = isChecked() != (layoutDirection() == Qt::RightToLeft);
    // Switched on, the knob is at the right in a left-to-right page (true != false) and at the
    // left in a right-to-left page (true != true). Switched off, both are reversed. The gap of 3
    // at the side matches the one above and below.
    const double x = atRight ? track.right() - 3 - d : track.left() + 3;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(Palette::kWhite));
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
}

// ---------------------------------------------------------------- LogoCircle

LogoCircle::LogoCircle(int side, QWidget* parent) : QWidget(parent), m_side(side) {
    setFixedSize(side, side);
    auto* badge = new QPushButton(this);
    badge->setObjectName(QStringLiteral("logoBadge"));
    badge->setFixedSize(30, 30);
    badge->setIcon(KitIcon::camera().toIcon(QColor(Palette::kWhite), 16));
    badge->setIconSize(QSize(16, 16));
    badge->setCursor(Qt::PointingHandCursor);
    connect(badge, &QPushButton::clicked, this, &LogoCircle::badgeTapped);
    m_badge = badge;
    // An empty path selects the built-in logo, so the circle has a picture before the owner sets
    // one.
    setPath(QString());
}

// Tries the given file first and falls back to the built-in logo when the path is empty or the
// file cannot be read as an image. m_showsFile records which of the two was loaded, because
// paintEvent() scales them differently.
void LogoCircle::setPath(const QString& path) {
    m_showsFile = false;
    m_pixmap = QPixmap();
    if (!path.isEmpty() && m_pixmap.load(path)) m_showsFile = true;
    if (!m_showsFile) m_pixmap.load(AppLogo::builtInLogoPath());
    update();
}

// Keeps the badge in the lower corner at the reading end. With a side of 88 and a badge of 30 it
// sits at (58, 58) in a left-to-right page and at (0, 58) in a right-to-left one.
void LogoCircle::resizeEvent(QResizeEvent*) {
    const int x = layoutDirection() == Qt::RightToLeft ? 0 : width() - m_badge->width();
    m_badge->move(x, height() - m_badge->height());
}

void LogoCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Inset by 1 because the outline is 2 wide and half of it lies outside the circle.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.fillPath(clip, QColor(Palette::kWhite));
    if (!m_pixmap.isNull()) {
        p.save();
        p.setClipPath(clip);
        // A file fills the circle; the built-in logo is shown whole.
        const QSize target = m_showsFile
                                 ? m_pixmap.size().scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding)
                                 : m_pixmap.size().scaled((circle.size() * 0.8).toSize(), Qt::KeepAspectRatio);
        // Centres the picture, so that whatever is too large is cut evenly. With a side of 88 the
        // circle is 86 wide: a photo of 200 x 100 is scaled to 172 x 86, and the clip takes 43 off
        // the left and the right.
        const QRectF box(circle.center().x() - target.width() / 2.0, circle.center().y() - target.height() / 2.0,
                         target.width(), target.height());
        p.drawPixmap(box, m_pixmap, QRectF(m_pixmap.rect()));
        p.restore();
    }
    // Drawn after restore() has dropped the clip, which would otherwise cut away the outer half of
    // the line, and after the picture, which would cover the inner half.
    p.setPen(QPen(kFieldBorder, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
}

// ---------------------------------------------------------------- EditStoreInfoDialog

const QStringList& EditStoreInfoDialog::resultKeys() {
    static const QStringList keys{kName,     kPhone,           kEmail,     kVat,      kVatRate,        kAddress,
                                  kLogoPath, kInvoiceLanguage, kAutoPrint, kAutoLock, kCashierPrinter, kKitchenPrinter};
    return keys;
}

// Turns the stored fraction into the percentage shown in the field: "0.15" gives "15" and "0.075"
// gives "7.50". An empty or unreadable rate, or one that is infinite or not a number, shows the
// default rate instead.
QString EditStoreInfoDialog::vatPercentText(const QString& storedRate) {
    bool ok = false;
    double rate = storedRate.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(rate)) rate = StoreInfo::kDefaultVatRate;
    const double percent = rate * 100;
    // 0.15 × 100 is 15.000000000000002 in binary: a whole percentage is
    // recognised with a tolerance far below the two decimals shown.
    if (std::abs(percent - std::round(percent)) < 1e-9)
        return QString::number(static_cast<qint64>(std::llround(percent)));
    return QString::number(percent, 'f', 2);
}

// The way back from the field to the stored fraction: "7.5" becomes 0.075. The result is held
// between 0 and 1, so 150 is saved as a rate of 1. An empty field or other text that is not a
// number counts as 15 percent.
QString EditStoreInfoDialog::vatRateFromPercent(const QString& fieldText) {
    bool ok = false;
    double percent = fieldText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(percent)) percent = 15;
    return storeInfoRateText(std::clamp(percent / 100, 0.0, 1.0));
}

EditStoreInfoDialog::EditStoreInfoDialog(const StoreEditMap& map, QWidget* parent) : QDialog(parent), m_map(map) {
    setObjectName(QStringLiteral("editStoreInfoDialog"));
    prepareDialog(this);
    // The maximum equals the starting size, so the dialog can be made smaller but not larger.
    setMaximumSize(640, 680);
    resize(640, 680);

    // These members have to be filled before the tabs are built, because the tab builders read
    // them to set up the logo, the dropdowns and the switch.
    m_logoPath = map.value(kLogoPath);
    m_invoiceLanguage = map.value(kInvoiceLanguage);
    if (m_invoiceLanguage.isEmpty()) m_invoiceLanguage = QStringLiteral("follow");
    // Only the exact text "1" turns the switch on; a missing key or any other value means off.
    m_autoPrintReceipt = map.value(kAutoPrint) == QLatin1String("1");
    bool ok = false;
    m_autoLockMinutes = map.value(kAutoLock).trimmed().toInt(&ok);
    // A missing or unreadable number becomes 0, the choice for a disabled lock.
    if (!ok) m_autoLockMinutes = 0;
    m_cashierPrinter = map.value(kCashierPrinter);
    m_kitchenPrinter = map.value(kKitchenPrinter);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, 20);
    root->setSpacing(14);

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* icon = new IconView(KitIcon::store(), 22, kDarkGreen, this);
    icon->setTile(42, faded(kDarkGreen, 0.10), 12);
    header->addWidget(icon);
    header->addWidget(label(pick("تعديل معلومات المتجر", "Edit Store Info"), 20, 700, kText, this), 1);
    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("dialogClose"));
    m_closeButton->setIcon(KitIcon::close().toIcon(kGrey, 20));
    m_closeButton->setFixedSize(36, 36);
    m_closeButton->setToolTip(pick("إغلاق", "Close"));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(m_closeButton);
    root->addLayout(header);

    // Tabs.
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->setObjectName(QStringLiteral("storeInfoTabs"));
    m_tabs->addTab(scrolling(buildStoreTab()), KitIcon::store().toIcon(kDarkGreen, 18),
                   pick("معلومات المتجر", "Store Info"));
    m_tabs->addTab(scrolling(buildOperationsTab()), KitIcon::printer().toIcon(kDarkGreen, 18),
                   pick("الطباعة والتشغيل", "Print && Operations"));  // "&&": a plain ampersand, not a shortcut
    root->addWidget(m_tabs, 1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = outlinedButton(pick("إلغاء", "Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_save = filledButton(pick("حفظ التعديلات", "Save Changes"), kDarkGreen, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 1);
    root->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &EditStoreInfoDialog::submit);

    // Comes last because it refreshes the printer area at once and so needs the widgets of the
    // operations tab.
    loadPrinters();
}

// Opens the dialog over the parent's window and returns without waiting. `done` runs once when the
// dialog finishes, whether by saving or by cancelling. The dialog deletes itself on closing, so
// the returned pointer must not be kept beyond that.
EditStoreInfoDialog* EditStoreInfoDialog::ask(QWidget* parent, const StoreEditMap& map,
                                              std::function<void(std::optional<StoreEditMap>)> done) {
    auto* dialog = new EditStoreInfoDialog(map, parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int) {
        if (done) done(dialog->result());
    });
    dialog->open();
    return dialog;
}

QWidget* EditStoreInfoDialog::logoBadge() const { return m_logo->badge(); }

// Makes a captioned line edit and hands the edit back through `target`, so the caller can read it
// later or add input rules. The caption doubles as the placeholder. The returned box has no parent
// yet; adding it to a layout gives it one.
QWidget* EditStoreInfoDialog::field(QLineEdit** target, const QString& value, const QString& labelText,
                                    const KitIcon& icon) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(label(labelText, 12, 600, QColor(Palette::kTicketGrey), box));
    auto* edit = new QLineEdit(value, box);
    edit->addAction(icon.toIcon(kGrey, 18), QLineEdit::LeadingPosition);
    edit->setObjectName(QStringLiteral("settingsFormField"));
    edit->setPlaceholderText(labelText);
    layout->addWidget(edit);
    *target = edit;
    return box;
}

// Puts two boxes side by side at equal width and becomes the parent of both.
QWidget* EditStoreInfoDialog::row(QWidget* first, QWidget* second) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(first, 1);
    layout->addWidget(second, 1);
    return box;
}

QWidget* EditStoreInfoDialog::buildStoreTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 18, 4, 8);
    layout->setSpacing(14);

    m_logo = new LogoCircle(88, page);
    m_logo->setPath(m_logoPath);
    connect(m_logo, &LogoCircle::badgeTapped, this, &EditStoreInfoDialog::pickImage);
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);

    layout->addWidget(row(
        field(&m_name, m_map.value(kName), pick("اسم المتجر", "Store Name") + QStringLiteral(" *"), KitIcon::store()),
        field(&m_phone, m_map.value(kPhone), pick("رقم الهاتف", "Phone Number"), KitIcon::phone())));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    layout->addWidget(
        row(field(&m_email, m_map.value(kEmail), pick("البريد الإلكتروني", "Email Address"), KitIcon::email()),
            field(&m_vat, m_map.value(kVat), pick("الرقم الضريبي", "VAT Number"), KitIcon::receipt())));
    // An input method hint only suggests a fitting on-screen keyboard; it does not check what is
    // typed.
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addWidget(row(field(&m_vatRate, vatPercentText(m_map.value(kVatRate)),
                                pick("نسبة ضريبة القيمة المضافة (%)", "VAT Rate (%)"), KitIcon::percent()),
                          field(&m_address, m_map.value(kAddress), pick("العنوان", "Address"), KitIcon::location())));
    // Only digits and the full stop get into the rate.
    m_vatRate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_vatRate));
    m_vatRate->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_language = new ChoiceBox(page);
    m_language->setObjectName(QStringLiteral("printLanguage"));
    for (const auto& choice : kLanguageChoices)
        m_language->addItem(isAr() ? QString::fromUtf8(choice.arabic) : QString::fromUtf8(choice.english),
                            QString::fromLatin1(choice.value));
    // Runs after the items are added, since it searches them by their data. A value that matches
    // none of them gives -1, which leaves the box without a selection, while m_invoiceLanguage
    // keeps the value and saves it unchanged.
    m_language->setCurrentIndex(m_language->findData(m_invoiceLanguage));
    // activated is sent only when the user picks an entry, not by setCurrentIndex(), so filling
    // the box never changes the kept value.
    connect(m_language, &QComboBox::activated, this,
            [this](int index) { m_invoiceLanguage = m_language->itemData(index).toString(); });
    layout->addWidget(dropdownTile(m_language, KitIcon::printer(), pick("لغة الطباعة", "Print Language")));
    layout->addStretch(1);
    return page;
}

QWidget* EditStoreInfoDialog::sectionHeader(const KitIcon& icon, const QString& caption) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new IconView(icon, 20, kDarkGreen, box));
    layout->addWidget(label(caption, 15, 700, kText, box), 1);
    return box;
}

// Puts an icon and a caption above an existing dropdown. The dropdown moves into the tile whatever
// its parent was before, so the tile owns it from here on.
QWidget* EditStoreInfoDialog::dropdownTile(QComboBox* box, const KitIcon& icon, const QString& labelText) {
    auto* tile = new QWidget;
    auto* layout = new QVBoxLayout(tile);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* caption = new QHBoxLayout;
    caption->setSpacing(6);
    caption->addWidget(new IconView(icon, 16, kGrey, tile));
    caption->addWidget(label(labelText, 12, 600, QColor(Palette::kTicketGrey), tile), 1);
    layout->addLayout(caption);
    box->setParent(tile);
    layout->addWidget(box);
    return tile;
}

QWidget* EditStoreInfoDialog::buildOperationsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 14, 4, 8);
    layout->setSpacing(12);

    layout->addWidget(sectionHeader(KitIcon::printer(), pick("إعدادات الطباعة", "Print Settings")));
    layout->addWidget(buildAutoPrintTile(page));

    layout->addWidget(sectionHeader(KitIcon::lock(), pick("مهلة القفل التلقائي", "Auto-Lock Timeout")));
    layout->addWidget(buildAutoLockTile(page));

    layout->addWidget(sectionHeader(KitIcon::printer(), pick("اختيار الطابعات", "Printer Selection")));
    buildPrinterSection(page, layout);
    layout->addStretch(1);
    // Leaves one of the three printer views visible from the start. The first lookup begins only
    // at the end of the constructor, after both tabs exist.
    refreshPrinterArea();
    return page;
}

QWidget* EditStoreInfoDialog::buildAutoPrintTile(QWidget* page) {
    auto* toggle = new QWidget(page);
    toggle->setObjectName(QStringLiteral("autoPrintTile"));
    auto* toggleLayout = new QHBoxLayout(toggle);
    toggleLayout->setContentsMargins(14, 12, 14, 12);
    auto* toggleTexts = new QVBoxLayout;
    toggleTexts->setSpacing(3);
    toggleTexts->addWidget(label(pick("طباعة الإيصال تلقائياً", "Auto-Print Receipt"), 14, 700, kText, toggle));
    auto* line = label(pick("عند التفعيل، يُطبع الإيصال فور إتمام البيع دون حاجة لتأكيد",
                            "When enabled, the receipt prints automatically after checkout with no confirmation step"),
                       12, 400, kGrey, toggle);
    line->setWordWrap(true);
    toggleTexts->addWidget(line);
    toggleLayout->addLayout(toggleTexts, 1);
    m_autoPrint = new ToggleSwitch(toggle);
    m_autoPrint->setObjectName(QStringLiteral("autoPrintSwitch"));
    // Set before the connection below, so that showing the stored value does not run the handler.
    m_autoPrint->setChecked(m_autoPrintReceipt);
    connect(m_autoPrint, &ToggleSwitch::toggled, this, [this](bool on) { m_autoPrintReceipt = on; });
    toggleLayout->addWidget(m_autoPrint);
    return toggle;
}

QWidget* EditStoreInfoDialog::buildAutoLockTile(QWidget* page) {
    m_autoLock = new ChoiceBox(page);
    m_autoLock->setObjectName(QStringLiteral("autoLock"));
    // The minutes are stored as the item's data, so the lookup by m_autoLockMinutes compares
    // numbers and does not depend on the label.
    for (const auto& choice : kAutoLockChoices) m_autoLock->addItem(autoLockLabel(choice), choice.minutes);
    // A stored value outside the choices shows none and is kept until a pick.
    m_autoLock->setCurrentIndex(m_autoLock->findData(m_autoLockMinutes));
    connect(m_autoLock, &QComboBox::activated, this,
            [this](int index) { m_autoLockMinutes = m_autoLock->itemData(index).toInt(); });
    return dropdownTile(m_autoLock, KitIcon::lock(), pick("مهلة القفل التلقائي", "Auto-Lock Timeout"));
}

// The loading row, the no-printers card and the two dropdowns share one spot;
// refreshPrinterArea() shows the one that fits the last lookup.
void EditStoreInfoDialog::buildPrinterSection(QWidget* page, QVBoxLayout* layout) {
    m_loadingRow = new QWidget(page);
    m_loadingRow->setObjectName(QStringLiteral("printersLoading"));
    auto* loadingLayout = new QHBoxLayout(m_loadingRow);
    loadingLayout->setContentsMargins(4, 6, 4, 6);
    auto* spinner = new IconView(KitIcon::refresh(), 16, kGreen, m_loadingRow);
    loadingLayout->addWidget(spinner);
    loadingLayout->addWidget(label(pick("جاري تحميل الطابعات...", "Loading printers..."), 13, 500, kGrey, m_loadingRow),
                             1);
    layout->addWidget(m_loadingRow);

    m_noPrinters = new QWidget(page);
    m_noPrinters->setObjectName(QStringLiteral("noPrintersCard"));
    auto* amberLayout = new QHBoxLayout(m_noPrinters);
    amberLayout->setContentsMargins(14, 12, 14, 12);
    amberLayout->setSpacing(10);
    amberLayout->addWidget(new IconView(KitIcon::warning(), 20, kAmber, m_noPrinters));
    auto* amberText =
        label(pick("لم يتم العثور على طابعات. تحقق من اتصال الطابعة.", "No printers found. Check printer connection."),
              13, 500, QColor(Palette::kAmberBrown), m_noPrinters);
    amberText->setWordWrap(true);
    amberLayout->addWidget(amberText, 1);
    layout->addWidget(m_noPrinters);

    m_dropdowns = new QWidget(page);
    auto* dropLayout = new QVBoxLayout(m_dropdowns);
    dropLayout->setContentsMargins(0, 0, 0, 0);
    dropLayout->setSpacing(12);
    // Made without a parent, because dropdownTile() gives it one a few lines below. The entries
    // come later, from fillPrinterDropdown().
    m_cashierBox = new ChoiceBox;
    m_cashierBox->setObjectName(QStringLiteral("cashierPrinter"));
    connect(m_cashierBox, &QComboBox::activated, this,
            [this](int index) { m_cashierPrinter = m_cashierBox->itemData(index).toString(); });
    m_kitchenBox = new ChoiceBox;
    m_kitchenBox->setObjectName(QStringLiteral("kitchenPrinter"));
    connect(m_kitchenBox, &QComboBox::activated, this,
            [this](int index) { m_kitchenPrinter = m_kitchenBox->itemData(index).toString(); });
    dropLayout->addWidget(dropdownTile(m_cashierBox, KitIcon::printer(), pick("طابعة الكاشير", "Cashier Printer")));
    dropLayout->addWidget(dropdownTile(m_kitchenBox, KitIcon::printer(), pick("طابعة المطبخ", "Kitchen Printer")));
    layout->addWidget(m_dropdowns);

    m_refresh = textButton(pick("تحديث قائمة الطابعات", "Refresh Printer List"), kDarkGreen, page);
    m_refresh->setObjectName(QStringLiteral("refreshPrinters"));
    m_refresh->setIcon(KitIcon::refresh().toIcon(kDarkGreen, 18));
    // The button can be pressed while a lookup is still running; loadPrinters() is written to
    // allow several at once.
    connect(m_refresh, &QPushButton::clicked, this, &EditStoreInfoDialog::loadPrinters);
    layout->addWidget(m_refresh, 0, Qt::AlignLeading);
}

// Rebuilds the entries from m_printers, with the printer's name as both text and data. `allowNone`
// puts an entry with an empty name first, which is how the kitchen printer is turned off.
void EditStoreInfoDialog::fillPrinterDropdown(QComboBox* box, const QString& current, bool allowNone) {
    box->clear();
    if (allowNone) box->addItem(pick("لا طابعة (معطّل)", "None (disabled)"), QString());
    for (const auto& printer : m_printers)
        box->addItem(KitIcon::printer().toIcon(kGrey, 16), printer.name, printer.name);
    // What is shown only: the kept name stays until the user picks an entry.
    int shown = -1;
    // With printers A and B and the "none" entry, a kept "B" is found at index 2. An empty name is
    // not searched for and falls to index 0, which is the "none" entry where there is one. Only an
    // empty box ends with -1.
    for (int i = 0; i < box->count(); ++i)
        if (!current.isEmpty() && box->itemData(i).toString() == current) shown = i;
    if (shown < 0) shown = box->count() > 0 ? 0 : -1;
    box->setCurrentIndex(shown);
}

// The three conditions exclude each other, so exactly one of the loading row, the notice and the
// dropdowns is visible. The dropdowns are refilled from the kept names each time a finished lookup
// has found printers.
void EditStoreInfoDialog::refreshPrinterArea() {
    const bool loading = isLoadingPrinters();
    m_loadingRow->setVisible(loading);
    m_noPrinters->setVisible(!loading && m_printers.isEmpty());
    m_dropdowns->setVisible(!loading && !m_printers.isEmpty());
    if (!loading && !m_printers.isEmpty()) {
        fillPrinterDropdown(m_cashierBox, m_cashierPrinter, false);
        fillPrinterDropdown(m_kitchenBox, m_kitchenPrinter, true);
    }
}

// Starts a printer lookup on the read pool, so that a slow print system does not freeze the
// dialog. Each call gets its own watcher and number, and calls may overlap. printersLoaded() is
// sent after each lookup, also when it failed or its list was dropped.
void EditStoreInfoDialog::loadPrinters() {
    ++m_pendingLoads;
    // Keeps this lookup's own number in the handler. If a second lookup starts before the first
    // ends, m_loadGeneration is 2, and the first, still holding 1, no longer matches and leaves
    // m_printers alone.
    const int generation = ++m_loadGeneration;
    refreshPrinterArea();
    std::shared_ptr<PrintService> service = PrintingService::printService();
    auto* watcher = new QFutureWatcher<QList<PrinterInfo>>(this);
    // Connected before setFuture(), so that a lookup that ends very quickly is not missed. The
    // dialog is the receiver and the watcher's parent, so once the dialog is gone the handler no
    // longer runs.
    connect(watcher, &QFutureWatcher<QList<PrinterInfo>>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // Counted down for outdated lookups as well, otherwise the count would never get back to
        // zero.
        --m_pendingLoads;
        // A slower, older load never replaces the list of a newer one.
        if (generation == m_loadGeneration) m_printers = watcher->result();
        refreshPrinterArea();
        emit printersLoaded();
    });
    // The task holds its own share of the service and does not touch the dialog, so it can finish
    // after the dialog has been closed.
    watcher->setFuture(QtConcurrent::run(&readPool(), [service]() -> QList<PrinterInfo> {
        if (!service) return {};
        const Result<QList<PrinterInfo>> printers = attempt([&] { return service->listPrinters(); });
        if (printers) return *printers;
        // A failed lookup is logged and then gives an empty list, so the user sees the same notice
        // as when there are no printers.
        FileLogger::warning(QStringLiteral("Could not list the printers"), QStringLiteral("EditStoreInfoDialog"),
                            printers.error().message);
        return {};
    }));
}

void EditStoreInfoDialog::pickImage() {
    // The dialog may be destroyed while the user is still choosing a file. The pointer then turns
    // null, and no member may be used after the picker returns.
    QPointer<EditStoreInfoDialog> self(this);
    const ImageFilePicker::Picked path = ImageFilePicker::pickPhoto(this);
    if (!path) {
        FileLogger::error(QStringLiteral("Failed to pick the store logo"), path.error().message,
                          QStringLiteral("EditStoreInfoDialog"));
        if (self) motionSnackBarError(this, pick("حدث خطأ أثناء اختيار الصورة", "Error occurred while picking image"));
        return;
    }
    // The outer result tells whether the picker worked, the inner value whether a file was chosen.
    // A cancelled choice leaves the present logo as it is.
    if (!self || !*path || (*path)->isEmpty()) return;
    m_logoPath = **path;
    m_logo->setPath(m_logoPath);
}

// Starts from an empty map and not from m_map, so the result holds the known keys and nothing else
// the caller passed in. Typed texts lose the spaces around them, while the logo path and the
// printer names are passed on exactly as kept.
StoreEditMap EditStoreInfoDialog::editMap() const {
    StoreEditMap map;
    map.insert(kName, m_name->text().trimmed());
    map.insert(kPhone, m_phone->text().trimmed());
    map.insert(kEmail, m_email->text().trimmed());
    map.insert(kVat, m_vat->text().trimmed());
    map.insert(kVatRate, vatRateFromPercent(m_vatRate->text()));
    map.insert(kAddress, m_address->text().trimmed());
    map.insert(kLogoPath, m_logoPath);
    map.insert(kInvoiceLanguage, m_invoiceLanguage);
    // Written in the form the constructor reads back, where "1" means on.
    map.insert(kAutoPrint, m_autoPrintReceipt ? QStringLiteral("1") : QStringLiteral("0"));
    map.insert(kAutoLock, QString::number(m_autoLockMinutes));
    map.insert(kCashierPrinter, m_cashierPrinter);
    map.insert(kKitchenPrinter, m_kitchenPrinter);
    return map;
}

void EditStoreInfoDialog::submit() {
    if (m_name->text().trimmed().isEmpty()) {
        // The name field is on the first tab, so that tab is brought forward in case the user
        // pressed save on the other one.
        m_tabs->setCurrentIndex(0);
        motionSnackBarError(this, pick("اسم المتجر مطلوب", "Store name is required"));
        return;
    }
    // Set before accept(), which sends finished and thereby runs the callback given to ask(). A
    // cancelled dialog never gets here.
    m_result = editMap();
    accept();
}

void EditStoreInfoDialog::paintEvent(QPaintEvent*) { paintPanel(this, 20); }
