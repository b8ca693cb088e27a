/*
 * Shows the store's details in a card and lets an admin change them. The card draws from the
 * settings cubit: each state signal goes through onState, which picks the details to show, and
 * rebuild, which replaces the card's whole content with a spinner, an empty note or the logo and
 * rows. Edits run the other way: the edit dialog and the logo picker each hand a full text map to
 * updateStoreInfo, and the new values appear only when the cubit's next state arrives. The rows
 * view and the logo tile place their own children by hand instead of using layouts.
 */
#include "features/settings/ui/store/store_info_card.h"

#include "core/theme/palette.h"
#include "core/logging/file_logger.h"
#include "core/ui/components/app_logo.h"
#include "core/ui/components/section_card.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "shared/store/settings_cubit.h"
#include "core/platform/ui/image_file_picker.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/settings_ui.h"
#include "features/settings/ui/store/edit_store_info_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

using namespace SettingsUi;

// ---------------------------------------------------------------- StoreInfoRow

StoreInfoRow::StoreInfoRow(const KitIcon& icon, const QString& labelText, const QString& value, QWidget* parent)
    : QWidget(parent), m_label(labelText), m_value(value) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new IconView(icon, 16, QColor(Palette::kSoftGrey), this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(label(labelText, 11, 400, kGrey, this));
    auto* valueLabel = elidedLabel(value, 14, 500, kText, this);
    // An empty setting keeps its line, so the rows stay the same height.
    valueLabel->setMinimumHeight(valueLabel->fontMetrics().height());
    texts->addWidget(valueLabel);
    layout->addLayout(texts, 1);
}

// ---------------------------------------------------------------- StoreInfoRowsView

StoreInfoRowsView::StoreInfoRowsView(QWidget* parent) : QWidget(parent) {
    // The parent layout asks for heightForWidth only when the size policy carries this flag;
    // without it the view would not get the height that its column count needs.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Takes ownership of the row but neither places nor shows it. Geometry is set in resizeEvent, and
// the row becomes visible along with its parent, so add rows before the view is laid out and
// shown.
void StoreInfoRowsView::addRow(StoreInfoRow* row) {
    row->setParent(this);
    m_rows.append(row);
    updateGeometry();
}

// The tallest row sets the height for all of them, which keeps both columns aligned; it is 0 when
// there are no rows.
int StoreInfoRowsView::rowHeight() const {
    int h = 0;
    for (const auto* row : m_rows) h = qMax(h, row->sizeHint().height());
    return h;
}

int StoreInfoRowsView::heightForWidth(int width) const {
    const int n = static_cast<int>(m_rows.size());
    if (n == 0) return 0;
    if (width > kTwoColumnsAbove) {
        // Rounds up so that an odd last row gets a line of its own: 5 or 6 rows make 3 lines. With
        // rows 36 high that gives 3 * 36 + 2 * 12 = 132. The 12 here must match the line gap in
        // resizeEvent.
        const int lines = (n + 1) / 2;
        return lines * rowHeight() + (lines - 1) * 12;
    }
    return n * (rowHeight() + 12);
}

QSize StoreInfoRowsView::sizeHint() const { return QSize(400, heightForWidth(400)); }
QSize StoreInfoRowsView::minimumSizeHint() const { return QSize(120, 0); }

void StoreInfoRowsView::resizeEvent(QResizeEvent*) {
    const int h = rowHeight();
    const bool two = isTwoColumns();
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int columnWidth = two ? (width() - 16) / 2 : width();
    for (int i = 0; i < m_rows.size(); ++i) {
        const int column = two ? i % 2 : 0;
        const int line = two ? i / 2 : i;
        const int y = two ? line * (h + 12) : line * (h + 12);
        int x = column * (columnWidth + 16);
        // Mirrors the columns by hand, since setGeometry ignores the layout direction. At width
        // 416, column 0 moves to 416 - 0 - 200 = 216 and column 1 to 0.
        if (rtl) x = width() - x - columnWidth;
        m_rows[i]->setGeometry(x, y, columnWidth, h);
    }
}

// ---------------------------------------------------------------- StoreLogoTile

StoreLogoTile::StoreLogoTile(const QString& path, bool withBadge, QWidget* parent) : QWidget(parent) {
    setFixedSize(120, 120);
    // The stored logo counts only if it really decodes; an empty path, a missing file or an
    // unreadable image all fall through to the built-in logo.
    if (!path.isEmpty() && QFileInfo::exists(path) && m_pixmap.load(path)) m_stored = true;
    if (!m_stored) m_pixmap.load(AppLogo::builtInLogoPath());
    if (withBadge) {
        m_badge = new QPushButton(this);
        m_badge->setObjectName(QStringLiteral("storeLogoBadge"));
        m_badge->setFixedSize(32, 32);
        m_badge->setIcon(KitIcon::camera().toIcon(QColor(Palette::kWhite), 16));
        m_badge->setIconSize(QSize(16, 16));
        m_badge->setCursor(Qt::PointingHandCursor);
        m_badge->setToolTip(pick("تغيير الشعار", "Change logo"));
        connect(m_badge, &QPushButton::clicked, this, &StoreLogoTile::badgeTapped);
    }
}

void StoreLogoTile::resizeEvent(QResizeEvent*) {
    // The badge exists only when the tile was built with one.
    if (!m_badge) return;
    const int x = layoutDirection() == Qt::RightToLeft ? 2 : width() - m_badge->width() - 2;
    m_badge->move(x, height() - m_badge->height() - 2);
}

void StoreLogoTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 50, 50);
    // Filled before the pixmap is drawn, so the grey shows through a transparent logo and stands
    // alone when no image could be loaded.
    p.fillPath(clip, QColor(Palette::kMistGrey));
    if (m_pixmap.isNull()) return;
    p.setClipPath(clip);
    // Scales the logo to cover the tile and crops the overflow evenly. A 200 x 100 image becomes
    // 240 x 120, is drawn from x = (120 - 240) / 2 = -60, and the clip path cuts off both sides.
    const QSize target = m_pixmap.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    p.drawPixmap(
        QRectF((width() - target.width()) / 2.0, (height() - target.height()) / 2.0, target.width(), target.height()),
        m_pixmap, QRectF(m_pixmap.rect()));
}

// ---------------------------------------------------------------- StoreInfoCard

QString StoreInfoCard::vatRateText(double rate) {
    // Rounds to a whole percent for display only: 0.15 gives "15%" and 0.125 gives "13%", as
    // llround rounds halves away from zero.
    return QString::number(static_cast<qint64>(std::llround(rate * 100))) + QStringLiteral("%");
}

StoreInfoCard::StoreInfoCard(SettingsCubit& settings, bool compact, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_compact(compact) {
    setObjectName(QStringLiteral("storeInfoCard"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new SectionCard(nullptr, this);
    outer->addWidget(m_card);

    SettingsCubit& cubit = m_settings;
    connect(&cubit, &SettingsCubit::stateChanged, this, &StoreInfoCard::onState);
    // The signal reports only later changes, so the current state is read once here to fill the
    // card at the start.
    const SettingsState& state = cubit.state();
    m_loading = std::holds_alternative<SettingsLoading>(state);
    if (const auto* loaded = std::get_if<StoreInfoLoaded>(&state)) m_shown = loaded->storeInfo;
    else if (!m_loading) m_shown = cubit.storeInfo();
    rebuild();
}

void StoreInfoCard::setCompact(bool compact) {
    if (compact == m_compact) return;
    m_compact = compact;
    // Only the gap depends on the compact flag, so it is resized in place; the next rebuild reads
    // the stored flag.
    if (m_gap) m_gap->setFixedHeight(compact ? 12 : 16);
}

void StoreInfoCard::onState(const SettingsState& state) {
    // Outcomes of a save are announced only while the card is on screen.
    if (isVisible()) {
        if (std::holds_alternative<StoreInfoUpdateSuccess>(state)) {
            motionSnackBarSuccess(this, settingsMsgText(SettingsMsg::storeSaved, isAr()));
        } else if (const auto* failure = std::get_if<StoreInfoUpdateFailure>(&state)) {
            // A failed load raises no snack bar.
            if (failure->message != SettingsMsg::loadFailed)
                motionSnackBarError(this, settingsMsgText(failure->message, isAr()));
        }
    }
    m_loading = std::holds_alternative<SettingsLoading>(state);
    // Details are dropped while loading. After a save outcome, or any other state that carries no
    // details of its own, they are read back from the cubit.
    if (m_loading) m_shown.reset();
    else if (const auto* loaded = std::get_if<StoreInfoLoaded>(&state)) m_shown = loaded->storeInfo;
    else m_shown = m_settings.storeInfo();
    rebuild();
}

void StoreInfoCard::rebuild() {
    if (m_content) m_content->hide();  // the card deletes it when the new content goes in
    // These pointers lead into the old content, which is about to be deleted. Clearing them leaves
    // null for each part that the new content doesn't have.
    m_edit = nullptr;
    m_logo = nullptr;
    m_rows = nullptr;
    m_empty = nullptr;
    m_spinner = nullptr;

    m_content = new QWidget;
    m_layout = new QVBoxLayout(m_content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    const bool admin = m_settings.isAdmin();

    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    heading->addWidget(new IconView(KitIcon::store(), 22, kDarkGreen, m_content));
    heading->addWidget(elidedLabel(pick("معلومات المتجر", "Store Information"), 18, 700, kText, m_content), 1);
    // Editing needs details to start from, so the button is missing while loading or when there
    // are none, even for an admin.
    if (admin && m_shown) {
        m_edit = new QPushButton(m_content);
        m_edit->setObjectName(QStringLiteral("editStoreInfo"));
        m_edit->setIcon(KitIcon::edit().toIcon(kDarkGreen, 20));
        m_edit->setIconSize(QSize(20, 20));
        m_edit->setFixedSize(38, 38);
        m_edit->setToolTip(pick("تعديل معلومات المتجر", "Edit Store Info"));
        m_edit->setCursor(Qt::PointingHandCursor);
        connect(m_edit, &QPushButton::clicked, this, &StoreInfoCard::showEditDialog);
        heading->addWidget(m_edit);
    }
    m_layout->addLayout(heading);
    m_gap = new QWidget(m_content);
    m_gap->setFixedHeight(m_compact ? 12 : 16);
    m_layout->addWidget(m_gap);

    if (m_loading) {
        m_spinner = new SpinnerView(32, kGreen, m_content);
        m_layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    } else if (!m_shown) {
        m_empty = label(pick("لا توجد معلومات متجر", "No store information available"), 14, 500, kGrey, m_content);
        m_empty->setAlignment(Qt::AlignCenter);
        m_layout->addWidget(m_empty);
    } else {
        const StoreInfo& info = *m_shown;
        // Only an admin's tile gets the badge, so for others the connection below has nothing to
        // trigger it.
        m_logo = new StoreLogoTile(info.logoPath.value_or(QString()), admin, m_content);
        connect(m_logo, &StoreLogoTile::badgeTapped, this, &StoreInfoCard::pickImage);
        m_layout->addWidget(m_logo, 0, Qt::AlignHCenter);
        m_layout->addSpacing(12);
        m_rows = new StoreInfoRowsView(m_content);
        m_rows->addRow(new StoreInfoRow(KitIcon::store(), pick("اسم المتجر", "Store Name"), info.name));
        m_rows->addRow(new StoreInfoRow(KitIcon::location(), pick("العنوان", "Address"), info.address));
        m_rows->addRow(new StoreInfoRow(KitIcon::phone(), pick("رقم الهاتف", "Phone Number"), info.phone));
        m_rows->addRow(new StoreInfoRow(KitIcon::email(), pick("البريد الإلكتروني", "Email Address"), info.email));
        m_rows->addRow(new StoreInfoRow(KitIcon::receipt(), pick("الرقم الضريبي", "VAT Number"), info.vat));
        m_rows->addRow(
            new StoreInfoRow(KitIcon::percent(), pick("نسبة الضريبة", "VAT Rate"), vatRateText(info.vatRate)));
        m_layout->addWidget(m_rows);
    }
    m_card->setChild(m_content);
    // A widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    m_content->show();
}

void StoreInfoCard::showEditDialog() {
    if (!m_shown) return;
    QPointer<StoreInfoCard> self(this);
    // The dialog doesn't block, so the card may be gone by the time the callback runs; the guarded
    // pointer covers that. An empty result means it was closed without saving, and nothing is
    // sent.
    EditStoreInfoDialog::ask(this, m_shown->toMap(), [self](std::optional<StoreEditMap> map) {
        if (map && self) self->m_settings.updateStoreInfo(*map);
    });
}

void StoreInfoCard::pickImage() {
    if (!m_shown) return;
    // Keeps the details as they were at the tap, because onState may reset m_shown while the
    // picker is open.
    const StoreInfo shown = *m_shown;
    QPointer<StoreInfoCard> self(this);
    const ImageFilePicker::Picked path = ImageFilePicker::pickPhoto(this);
    // An error is logged even if the card has gone; the message needs a living card.
    if (!path) {
        FileLogger::error(QStringLiteral("Failed to pick the store logo"), path.error().message,
                          QStringLiteral("StoreInfoCard"));
        if (self) motionSnackBarError(this, pick("حدث خطأ أثناء اختيار الصورة", "Error occurred while picking image"));
        return;
    }
    // No choice or an empty path ends quietly. The card is also checked before m_settings is
    // touched, since that member goes with it.
    if (!*path || (*path)->isEmpty() || !self) return;
    // Starts from all the shown details and replaces just the logo path, so the other settings in
    // the map go back unchanged.
    StoreEditMap map = shown.toMap();
    map.insert(QStringLiteral("logoPath"), **path);
    m_settings.updateStoreInfo(map);
}
