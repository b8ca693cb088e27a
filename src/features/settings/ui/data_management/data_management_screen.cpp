/*
 * Shows the backups and checkpoints and lets the person create, delete or restore. The screen
 * keeps little beyond the chosen tab: lists and flags are read from the cubit, and a state change,
 * a tab click or a language change makes render() throw the whole view away and build it anew.
 * Clicks on cards come up as signals, pass through a confirmation where data would be lost, and go
 * down to the cubit, whose notices return to showNotice(). The helpers at the top give backup and
 * checkpoint cards the same look.
 */
#include "features/settings/ui/data_management/data_management_screen.h"

#include "core/locale/clock_text.h"
#include "core/theme/palette.h"
#include "core/locale/localization.h"
#include "core/platform/app_process.h"
#include "core/ui/components/empty_state.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "core/utils/clock.h"
#include "features/auth/state/user_msg.h"
#include "features/settings/state/backups_cubit.h"
#include "core/ui/components/prompt.h"
#include "core/ui/components/kit_icon.h"

#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace SettingsUi;

namespace {

// A fixed locale, so that dates keep Latin digits and the same form whatever the system or
// interface language is.
const QLocale kUsEnglish(QLocale::English, QLocale::UnitedStates);
const QColor kPageBackground = QColor::fromRgb(Palette::kCoolGround);

// The page's questions and notices: the accent tints the icon tile, and a
// red accent makes the confirm button red.
ConfirmDialog::Options promptOptions(const QString& title, const QString& message, const KitIcon& icon,
                                     const QColor& accent) {
    ConfirmDialog::Options options;
    options.title = title;
    options.message = message;
    options.icon = icon;
    options.accent = accent;
    // So the delete question gets a red button, while the amber restore question keeps the dark
    // green one.
    options.confirmColor = accent == kRed ? kRed : kDarkGreen;
    return options;
}

// The chip sets no colours of its own. Its object name and WA_StyledBackground let an inherited
// style sheet draw its background.
QWidget* infoChip(const KitIcon& icon, const QString& value, QWidget* parent) {
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("infoChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(chip);
    layout->setContentsMargins(8, 4, 10, 4);
    layout->setSpacing(5);
    layout->addWidget(new IconView(icon, 14, kGrey, chip));
    layout->addWidget(label(value, 12, 500, QColor(Palette::kTicketGrey), chip));
    return chip;
}

// The button's ground is its icon colour at 10 percent, 20 under the pointer. HexArgb carries that
// alpha into the style sheet; without it both states would be the same solid colour and hide the
// icon.
QPushButton* roundAction(const QColor& color, const KitIcon& icon, const QString& tip, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setIcon(icon.toIcon(color, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(40, 40);
    button->setToolTip(tip);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: none; border-radius: 12px; padding: 0; }"
                       "QPushButton:hover { background: %2; }")
            .arg(faded(color, 0.10).name(QColor::HexArgb), faded(color, 0.20).name(QColor::HexArgb)));
    return button;
}

void paintListCard(QWidget* widget, bool highlighted) {
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Moved in by half a pixel because a pen is centred on its path. On a card 300 wide the
    // outline runs from 0.5 to 299.5, so a 1 pixel pen covers exactly the outermost pixels instead
    // of being cut in half at the edge.
    path.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    p.fillPath(path, QColor(Palette::kWhite));
    p.setPen(QPen(highlighted ? faded(kGreen, 0.45) : kBorder, highlighted ? 1.5 : 1));
    p.drawPath(path);
}

QWidget* latestBadge(QWidget* parent) {
    auto* badge = new QLabel(pick("الأحدث", "Latest"), parent);
    badge->setObjectName(QStringLiteral("latestBadge"));
    badge->setFont(SettingsUi::font(11, 700));
    return badge;
}

// The row of a list card: the icon on its tile, then the title (badged on the
// newest entry) over the info chips. The card's actions go at the row's end.
QHBoxLayout* listCardRow(QWidget* card, const KitIcon& icon, const QColor& accent, const QString& title, bool latest,
                         const QList<QPair<KitIcon, QString>>& chips) {
    // Constructing the layout with the card installs it there, so the card must not have a layout
    // yet.
    auto* layout = new QHBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    auto* tile = new IconView(icon, 24, accent, card);
    tile->setTile(48, faded(accent, 0.10), 12);
    layout->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    // The stretch gives the title all the spare width, and it is elided when that is too little;
    // the badge beside it keeps its full size.
    titleRow->addWidget(elidedLabel(title, 15, 700, kText, card), 1);
    if (latest) titleRow->addWidget(latestBadge(card));
    texts->addLayout(titleRow);
    auto* chipRow = new QHBoxLayout;
    chipRow->setSpacing(8);
    for (const auto& [chipIcon, value] : chips) chipRow->addWidget(infoChip(chipIcon, value, card));
    // Takes up the rest of the row so that the chips stay together at its start.
    chipRow->addStretch(1);
    texts->addLayout(chipRow);
    // The texts take the spare width, so that buttons a card adds to the returned layout land at
    // its far end.
    layout->addLayout(texts, 1);
    return layout;
}

}  // namespace

// ---------------------------------------------------------------- DataManagementCard

DataManagementCard::DataManagementCard(bool compact, std::function<QWidget*()> makePage, QWidget* parent)
    : NavigationCard(
          {KitIcon::database(), kDarkGreen, faded(kDarkGreen, 0.10),
           pick("إدارة البيانات والنسخ الاحتياطي", "Data Management & Backup"),
           pick("عرض سجلات النظام، النسخ الاحتياطي، ونقاط الاستعادة", "View system logs, backups, and restore points")},
          compact, parent),
      m_makePage(std::move(makePage)) {
    setObjectName(QStringLiteral("dataManagementCard"));
    connect(this, &TappableCard::tapped, this, &DataManagementCard::open);
}

// The page is made at each tap, not when the card is built, so it starts from fresh data. Without
// a factory a tap does nothing.
void DataManagementCard::open() {
    if (m_makePage) AppNavigator::instance().push(m_makePage());
}

// ---------------------------------------------------------------- BackupCard

BackupCard::BackupCard(const QString& folderPath, int index, QWidget* parent)
    : QWidget(parent), m_path(folderPath), m_latest(index == 0) {
    // Index 0 counts as the newest, which holds only because the cubit's list is ordered newest
    // first.
    setObjectName(QStringLiteral("backupCard"));
    // Read from the file system each time the card is drawn anew.
    const QDateTime modified = QFileInfo(folderPath).lastModified();
    // Kept in the order date, time, size, which the row below reads by position. dirSize() walks
    // the whole folder here, so building a card takes longer the more files its backup holds.
    m_chips = {DataManagementScreen::dateText(modified), DataManagementScreen::timeText(modified),
               DataManagementScreen::sizeText(DataManagementScreen::dirSize(folderPath))};
    auto* layout = listCardRow(
        this, KitIcon::backup(), m_latest ? kDarkGreen : kBlue, QFileInfo(folderPath).fileName(), m_latest,
        {{KitIcon::calendar(), m_chips.at(0)}, {KitIcon::clock(), m_chips.at(1)}, {KitIcon::storage(), m_chips.at(2)}});

    m_restore = roundAction(kDarkGreen, KitIcon::restore(), pick("استعادة", "Restore"), this);
    m_restore->setObjectName(QStringLiteral("restoreBackup"));
    m_delete = roundAction(kRed, KitIcon::trash(), pick("حذف", "Delete"), this);
    m_delete->setObjectName(QStringLiteral("deleteBackup"));
    layout->addWidget(m_restore);
    layout->addWidget(m_delete);
    // The card only passes on the wish with its path. Asking, checking and doing are left to the
    // screen and the cubit.
    connect(m_restore, &QPushButton::clicked, this, [this] { emit restoreRequested(m_path); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(m_path); });
}

// The last part of the path: "/backups/a" gives "a", the same text as the card's title.
QString BackupCard::nameText() const { return QFileInfo(m_path).fileName(); }

void BackupCard::paintEvent(QPaintEvent*) { paintListCard(this, m_latest); }

// ---------------------------------------------------------------- CheckpointCard

CheckpointCard::CheckpointCard(const QMap<QString, QString>& metadata, int index, QWidget* parent)
    : QWidget(parent), m_latest(index == 0) {
    setObjectName(QStringLiteral("checkpointCard"));
    // contains() tests for the key, not for content: a marker with an empty reason keeps the empty
    // title, and only an absent one gets the fallback. The user below works the same way.
    m_title = metadata.contains(QStringLiteral("reason")) ? metadata.value(QStringLiteral("reason"))
                                                          : pick("نقطة حفظ تلقائية", "Auto-checkpoint");
    const QString user =
        metadata.contains(QStringLiteral("user")) ? metadata.value(QStringLiteral("user")) : pick("النظام", "System");
    // The current time stands in when the marker has no timestamp or one that cannot be parsed, so
    // the date and time chips are always filled.
    QDateTime at = QDateTime::currentDateTime();
    if (metadata.contains(QStringLiteral("timestamp"))) {
        const QDateTime parsed = parseIsoTimestamp(metadata.value(QStringLiteral("timestamp")));
        if (parsed.isValid()) at = parsed;
    }
    // Here the order is user, date, time, unlike the backup card's chips.
    m_chips = {user, DataManagementScreen::dateText(at), DataManagementScreen::timeText(at)};

    auto* layout = listCardRow(
        this, KitIcon::history(), m_latest ? kGreen : kBlue, m_title, m_latest,
        {{KitIcon::person(), m_chips.at(0)}, {KitIcon::calendar(), m_chips.at(1)}, {KitIcon::clock(), m_chips.at(2)}});
    m_restore = roundAction(kGreen, KitIcon::restore(), pick("استعادة", "Restore"), this);
    m_restore->setObjectName(QStringLiteral("restoreCheckpoint"));
    layout->addWidget(m_restore);
    connect(m_restore, &QPushButton::clicked, this, &CheckpointCard::restoreRequested);
}

void CheckpointCard::paintEvent(QPaintEvent*) { paintListCard(this, m_latest); }

// ---------------------------------------------------------------- DataManagementScreen

qint64 DataManagementScreen::dirSize(const QString& folderPath) {
    // Adds up the sizes of the files below the folder, at any depth. A path that is missing or is
    // no directory gives 0.
    qint64 total = 0;
    if (!QFileInfo(folderPath).isDir()) return 0;
    // QDirIterator leaves hidden and system files out unless asked, which would make the size too
    // small. Links are not counted and linked directories are not entered, so data outside the
    // folder adds nothing and a link back to a parent cannot cause an endless walk.
    QDirIterator it(folderPath, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink()) continue;
        total += info.size();
    }
    return total;
}

// 5 March 2024 becomes "2024/03/05", in both languages.
QString DataManagementScreen::dateText(const QDateTime& at) {
    return kUsEnglish.toString(at, QStringLiteral("yyyy/MM/dd"));
}

// Unlike the date, the time follows the interface language, so a text made before a language
// change is out of date after it.
QString DataManagementScreen::timeText(const QDateTime& at) {
    return ClockText::format(at, QStringLiteral("hh:mm AP"), LocalizedBuildContext::isAr());
}

// The moment named in the restore question. A missing or invalid time gives an empty string.
QString DataManagementScreen::restorePointText(const std::optional<QDateTime>& at) {
    if (!at || !at->isValid()) return {};
    const bool arabic = LocalizedBuildContext::isAr();
    return ClockText::dayMonthYear(at->date(), arabic) + QLatin1Char(' ') +
           ClockText::format(*at, QStringLiteral("h:mm AP"), arabic);
}

// Counts 1024 * 1024 bytes to the MB and converts to double before dividing, so the fraction
// survives: 1572864 bytes give "1.50 MB". A file of 1 KB shows as "0.00 MB".
QString DataManagementScreen::sizeText(qint64 bytes) {
    return QString::number(static_cast<double>(bytes) / 1024 / 1024, 'f', 2) + QStringLiteral(" MB");
}

DataManagementScreen::DataManagementScreen(BackupsCubit* cubit, QWidget* parent) : QWidget(parent), m_cubit(cubit) {
    // The screen takes over the cubit, which is deleted with it. It is used right away, so it must
    // not be null.
    m_cubit->setParent(this);
    setObjectName(QStringLiteral("dataManagementScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kPageBackground);
    setPalette(palette);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // Texts are picked while the widgets are built, so a new language shows only after a rebuild.
    // The cubit's state does not change with the language, hence the separate connection.
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { render(); });
    connect(m_cubit, &BackupsCubit::stateChanged, this, [this] { render(); });
    connect(m_cubit, &BackupsCubit::notice, this, &DataManagementScreen::showNotice);
    connect(m_cubit, &BackupsCubit::restoreReady, this, &DataManagementScreen::askToRestore);
    connect(m_cubit, &BackupsCubit::actionFinished, this, &DataManagementScreen::actionFinished);
    // Needed before the load: if the lists turn out empty, the state stays equal, the cubit emits
    // nothing, and this is the only drawing the page gets.
    render();
    if (m_cubit->state().available) loadData();
}

bool DataManagementScreen::hasBackupManager() const { return m_cubit->state().available; }
bool DataManagementScreen::isLoading() const { return m_cubit->state().loading; }
// The references point into the cubit's state and their content changes with its next state, so
// copy the list if it must outlast an action.
const QStringList& DataManagementScreen::backups() const { return m_cubit->state().backups; }
const QList<QMap<QString, QString>>& DataManagementScreen::checkpoints() const { return m_cubit->state().checkpoints; }

// Out-of-range values are pulled in: -1 becomes 0 and 5 becomes 1. The index is a member, so the
// chosen tab survives the rebuild of the view.
void DataManagementScreen::setCurrentTab(int index) {
    m_tab = qBound(0, index, 1);
    render();
}

void DataManagementScreen::loadData() { m_cubit->load(); }

void DataManagementScreen::createBackup() { m_cubit->createBackup(); }

void DataManagementScreen::deleteBackup(const QString& folderPath) {
    // The answer comes through a callback, and by then the page may be closed and its cubit gone
    // with it. The guarded pointer turns null in that case and the answer is dropped.
    QPointer<BackupsCubit> cubit(m_cubit);
    askToConfirm(pick("حذف النسخة", "Delete Backup"),
                 pick("هل أنت متأكد من حذف هذه النسخة الاحتياطية؟\n\nلا يمكن التراجع عن هذا الإجراء.",
                      "Are you sure you want to delete this backup?\n\nThis action cannot be undone."),
                 KitIcon::trash(), kRed, [cubit, folderPath](bool confirmed) {
                     if (confirmed && cubit) cubit->deleteBackup(folderPath);
                 });
}

// Only the first half of a restore. The cubit inspects the backup and, if it is usable, emits
// restoreReady, which leads to askToRestore(); a refusal arrives as a notice instead.
void DataManagementScreen::restoreBackup(const QString& folderPath) { m_cubit->checkRestore(folderPath); }

void DataManagementScreen::askToRestore(const QString& folderPath, const std::optional<QDateTime>& modified) {
    const QString when = restorePointText(modified);
    const QString message =
        isAr() ? QStringLiteral("سيؤدي هذا إلى استبدال جميع البيانات الحالية بالنسخة الاحتياطية من ") + when +
                     QStringLiteral(
                         ". سيتم فقدان أي بيانات أُدخلت بعد ذلك نهائيًا. يتم حفظ نسخة احتياطية من البيانات "
                         "الحالية أولًا، وستتم إعادة تشغيل التطبيق.")
               : QStringLiteral("This replaces all current data with the backup from ") + when +
                     QStringLiteral(
                         ". Anything entered after that will be permanently lost. A safety copy of the "
                         "current data is saved first, and the app will restart.");
    // Guards the screen rather than the cubit, because a "no" has to be sent from the screen
    // itself: the cubit never learns of it, so without that signal a listener would wait for the
    // end of the action in vain.
    QPointer<DataManagementScreen> self(this);
    askToConfirm(pick("تأكيد الاستعادة", "Confirm Restore"), message, KitIcon::restore(), kAmber,
                 [self, folderPath](bool confirmed) {
                     if (!self) return;
                     if (confirmed) self->m_cubit->restore(folderPath);
                     else emit self->actionFinished();
                 });
}

// Turns each kind of notice into a message in the current language. There is no default case, so a
// new kind needs a case of its own or it would show nothing.
void DataManagementScreen::showNotice(const BackupsNotice& notice) {
    using Kind = BackupsNotice::Kind;
    const QString restoreError = pick("خطأ أثناء الاستعادة: ", "Error during restore: ");
    switch (notice.kind) {
        case Kind::notAllowed:
            motionSnackBarError(this, userMsgText(UserMsg::notAllowed, isAr()));
            break;
        case Kind::loadFailed:
            motionSnackBarError(this, pick("فشل تحميل البيانات: ", "Data load failed: ") + notice.detail);
            break;
        case Kind::created:
            motionSnackBarSuccess(this, pick("تم إنشاء النسخة الاحتياطية بنجاح", "Backup created successfully"));
            break;
        case Kind::createFailed:
            motionSnackBarError(this, pick("فشل إنشاء النسخة الاحتياطية", "Backup creation failed"));
            break;
        case Kind::deleted:
            motionSnackBarSuccess(this, pick("تم حذف النسخة بنجاح", "Backup deleted successfully"));
            break;
        case Kind::notABackupFolder:
            motionSnackBarError(
                this, pick("فشل الحذف: ", "Deletion failed: ") + pick("ليس مجلد نسخة احتياطية", "not a backup folder"));
            break;
        case Kind::deleteFailed:
            motionSnackBarError(this, pick("فشل الحذف: ", "Deletion failed: ") +
                                          pick("تعذر حذف بعض الملفات", "some files could not be removed"));
            break;
        // Sent by the inspection before the question is asked, with the database still open. The
        // same finding after the confirmation arrives as restoreFailed with a reason.
        case Kind::corrupt:
            motionSnackBarError(this,
                                pick("هذه النسخة الاحتياطية تالفة أو غير قابلة للقراءة، لذلك لم تتم استعادة أي شيء.",
                                     "This backup is corrupt or unreadable, so nothing was restored."));
            break;
        case Kind::newerVersion:
            motionSnackBarError(
                this,
                pick("تم إنشاء هذه النسخة الاحتياطية بإصدار أحدث من التطبيق. حدّث التطبيق قبل استعادتها.",
                     "This backup was created by a newer version of the app. Update the app before restoring it."));
            break;
        case Kind::restoreError:
            motionSnackBarError(this, restoreError + notice.detail);
            break;
        case Kind::restored:
            motionSnackBarSuccess(
                this, pick("تمت الاستعادة بنجاح. جارٍ إعادة التشغيل...", "Restoration successful. Restarting..."));
            break;
        case Kind::storeInUse:
            motionSnackBarError(this, pick("المتجر مفتوح في نافذة أخرى؛ أغلقها ثم أعد الاستعادة.",
                                           "The store is open in another window; close it and restore again."));
            break;
        // A dialog instead of a passing snack bar, as the program ends from its callback and the
        // person must first learn to start it again by hand.
        case Kind::restartFailed:
            // The store was closed for the swap: nothing can go on here.
            Prompt::information(this,
                                promptOptions(pick("أعد تشغيل التطبيق", "Start the application again"),
                                              pick("تمت استعادة النسخة الاحتياطية، لكن تعذّر على التطبيق أن يعيد تشغيل "
                                                   "نفسه. سيُغلق الآن؛ شغّله من جديد للمتابعة.",
                                                   "The backup was restored, but the application could not start "
                                                   "itself again. It will close now; start it again to go on."),
                                              KitIcon::restore(), kAmber),
                                [] { AppProcess::exit(0); });
            break;
        // Joins three parts, for example "Backup restoration failed: the copy could not be
        // written. Your current data was not changed."
        case Kind::restoreFailed: {
            QString reason;
            switch (notice.reason) {
                case BackupsNotice::Reason::corrupt:
                    reason =
                        pick("النسخة الاحتياطية تالفة أو غير قابلة للقراءة", "the backup is corrupt or unreadable");
                    break;
                case BackupsNotice::Reason::newerVersion:
                    reason = pick("النسخة أُنشئت بإصدار أحدث من التطبيق",
                                  "the backup was created by a newer version of the app");
                    break;
                case BackupsNotice::Reason::notWritten:
                    reason = pick("تعذرت كتابة النسخة", "the copy could not be written");
                    break;
            }
            motionSnackBarError(this, pick("فشل استعادة النسخة الاحتياطية", "Backup restoration failed") +
                                          pick(": ", ": ") + reason +
                                          pick(". لم تتغير بياناتك الحالية.", ". Your current data was not changed."));
            break;
        }
    }
}

// Answers the restore button of a checkpoint card with an explanation alone; neither the cubit nor
// the database is touched.
void DataManagementScreen::restoreCheckpoint() {
    Prompt::information(
        this,
        promptOptions(
            pick("استعادة نقطة التحقق غير متاحة", "Checkpoint restore unavailable"),
            pick("نقاط التحقق هي علامات زمنية وليست نسخًا كاملة للبيانات، لذا لا يمكنها استعادة بياناتك. للاستعادة، "
                 "استخدم نسخة احتياطية بدلًا من ذلك.",
                 "Checkpoints are point-in-time markers, not full data snapshots, so they can't restore your data. "
                 "To roll back, restore a Backup instead."),
            KitIcon::info(), kDarkGreen));
}

// The answer comes only through `done`, true for yes. What the callback captures has to bear the
// screen closing in the meantime, so callers capture guarded pointers.
void DataManagementScreen::askToConfirm(const QString& title, const QString& message, const KitIcon& icon,
                                        const QColor& accent, std::function<void(bool)> done) {
    Prompt::question(this, promptOptions(title, message, icon, accent), std::move(done));
}

// Searches the current view, not the whole screen: a replaced view stays a child of the screen
// until its deferred deletion, and its old cards would be found as well.
QList<BackupCard*> DataManagementScreen::backupCards() const {
    return m_view ? m_view->findChildren<BackupCard*>() : QList<BackupCard*>();
}

QList<CheckpointCard*> DataManagementScreen::checkpointCards() const {
    return m_view ? m_view->findChildren<CheckpointCard*>() : QList<CheckpointCard*>();
}

// Rebuilds the page from the cubit's state and m_tab. Nothing in the old view is reused, so
// anything that must last belongs in the screen or the cubit, not in a widget.
void DataManagementScreen::render() {
    if (m_view) {
        // The call often comes from a click on a button inside this very view, so deleting it at
        // once would destroy the sender in the middle of its signal. Hiding it keeps the old and
        // new views from showing together until the event loop deletes it.
        m_view->hide();
        m_view->deleteLater();
    }
    // These point into the old view. m_create stays null unless the backups tab is built, so it
    // must be tested before use.
    m_create = nullptr;
    m_back = nullptr;
    m_tabButtons.clear();
    m_counts.clear();
    // Set on the screen so that the widgets built below inherit it and their rows run right to
    // left in Arabic.
    setLayoutDirection(Localization::instance().layoutDirection());

    // Must be assigned before the build methods run, as the notice and the header take it as their
    // parent.
    m_view = new QWidget(this);
    auto* layout = new QVBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without a backup manager the notice replaces everything, header and tabs included.
    if (!hasBackupManager()) {
        layout->addWidget(buildNotice(), 1);
    } else {
        layout->addWidget(buildHeader());
        auto* body = new QWidget(m_view);
        auto* bodyLayout = new QVBoxLayout(body);
        bodyLayout->setContentsMargins(24, 16, 24, 16);
        bodyLayout->setSpacing(16);
        bodyLayout->addWidget(buildTabBar());
        // Only the tab's content gives way to the spinner. The header and tab bar stay, while the
        // create button and the cards are absent, so no second action can be started from them.
        if (isLoading()) {
            auto* loading = new QWidget(body);
            loading->setObjectName(QStringLiteral("loadingView"));
            auto* loadingLayout = new QVBoxLayout(loading);
            loadingLayout->addStretch(1);
            loadingLayout->addWidget(new SpinnerView(40, kDarkGreen, loading), 0, Qt::AlignHCenter);
            auto* caption = label(pick("جاري التحميل...", "Loading..."), 14, 500, kGrey, loading);
            caption->setAlignment(Qt::AlignCenter);
            loadingLayout->addWidget(caption);
            loadingLayout->addStretch(1);
            bodyLayout->addWidget(loading, 1);
        } else {
            // Only the chosen tab is built. Its page is made without a parent and gets one by
            // being added to the layout.
            bodyLayout->addWidget(m_tab == 0 ? buildBackupsTab() : buildCheckpointsTab(), 1);
        }
        layout->addWidget(body, 1);
    }
    m_root->addWidget(m_view);
    // A child made under a parent that is already visible stays hidden until it is shown.
    m_view->show();
}

QWidget* DataManagementScreen::buildNotice() {
    auto* notice = new QWidget(m_view);
    notice->setObjectName(QStringLiteral("securityDisabledNotice"));
    auto* layout = new QVBoxLayout(notice);
    layout->setSpacing(14);
    layout->addStretch(1);
    layout->addWidget(new IconView(KitIcon::shieldOff(), 80, kAmber, notice), 0, Qt::AlignHCenter);
    auto* title = label(pick("نظام الحماية غير مُفعّل", "Security System Disabled"), 22, 700, kText, notice);
    title->setObjectName(QStringLiteral("noticeTitle"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    auto* line =
        label(pick("يجب تفعيل نظام الحماية أولاً من الإعدادات", "You must enable security system first in settings"), 15,
              400, kGrey, notice);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    // The header with its back button is not built beside the notice, so the notice needs its own;
    // both are kept in m_back.
    m_back = filledButton(pick("رجوع", "Back"), kDarkGreen, notice);
    m_back->setObjectName(QStringLiteral("noticeBack"));
    connect(m_back, &QPushButton::clicked, this, [] { AppNavigator::instance().pop(); });
    layout->addWidget(m_back, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return notice;
}

QWidget* DataManagementScreen::buildHeader() {
    auto* header = new QWidget(m_view);
    header->setObjectName(QStringLiteral("dataHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(24, 20, 24, 22);
    layout->setSpacing(16);

    m_back = new QPushButton(header);
    m_back->setObjectName(QStringLiteral("headerBack"));
    const bool rtl = Localization::instance().isRightToLeft();
    QPixmap arrow = KitIcon::arrowBack().toIcon(QColor(Palette::kWhite), 22).pixmap(44, 44);
    // Scaling x by -1 mirrors the arrow, so that it points right, the way back in a right-to-left
    // layout.
    if (rtl) arrow = arrow.transformed(QTransform().scale(-1, 1));
    m_back->setIcon(QIcon(arrow));
    m_back->setIconSize(QSize(22, 22));
    m_back->setFixedSize(44, 44);
    m_back->setToolTip(pick("رجوع", "Back"));
    m_back->setCursor(Qt::PointingHandCursor);
    connect(m_back, &QPushButton::clicked, this, [] { AppNavigator::instance().pop(); });
    layout->addWidget(m_back);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(label(pick("إدارة البيانات", "Data Management"), 22, 700, QColor(Palette::kWhite), header));
    titles->addWidget(label(pick("النسخ الاحتياطي ونقاط الحفظ التلقائي", "Backup & Auto-Restore Checkpoints"), 13, 500,
                            Palette::withAlpha(Palette::kWhite, 190), header));
    layout->addLayout(titles, 1);

    // Builds one counter box and also records it in m_counts as number, bar and caption: 3 backups
    // give "3|Backups" in English. The entries follow the order of the calls below, backups first.
    const auto badge = [&](int count, const KitIcon& icon, const QString& caption) {
        auto* box = new QWidget(header);
        box->setObjectName(QStringLiteral("statBadge"));
        box->setAttribute(Qt::WA_StyledBackground);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(16, 8, 16, 8);
        boxLayout->setSpacing(2);
        boxLayout->addWidget(new IconView(icon, 18, QColor(Palette::kWhite), box), 0, Qt::AlignHCenter);
        auto* number = label(QString::number(count), 20, 700, QColor(Palette::kWhite), box);
        number->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(number);
        auto* small = label(caption, 11, 500, Palette::withAlpha(Palette::kWhite, 200), box);
        small->setAlignment(Qt::AlignCenter);
        boxLayout->addWidget(small);
        m_counts << QString::number(count) + QLatin1Char('|') + caption;
        return box;
    };
    layout->addWidget(badge(static_cast<int>(backups().size()), KitIcon::backup(), pick("النسخ الاحتياطي", "Backups")));
    layout->addWidget(
        badge(static_cast<int>(checkpoints().size()), KitIcon::history(), pick("نقاط الحفظ التلقائي", " checkpoints")));
    return header;
}

QWidget* DataManagementScreen::buildTabBar() {
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("tabStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    const QList<std::pair<KitIcon, QString>> tabs = {
        {KitIcon::backup(), pick("النسخ الاحتياطي", "Backups")},
        {KitIcon::history(), pick("نقاط الحفظ التلقائي", " checkpoints")},
    };
    // The position in `tabs` is the value stored in m_tab, and render() takes 0 for the backups,
    // so the entries cannot be reordered here alone.
    for (int i = 0; i < tabs.size(); ++i) {
        const bool selected = i == m_tab;
        auto* button = new QPushButton(strip);
        button->setObjectName(QStringLiteral("dataTab"));
        button->setCheckable(true);
        // A click toggles a checkable button by itself, even the selected one. It does no harm, as
        // setCurrentTab() rebuilds the bar and the mark is set from m_tab again.
        button->setChecked(selected);
        button->setMinimumHeight(40);
        button->setCursor(Qt::PointingHandCursor);
        // Dynamic properties that a style sheet can select on. They are fixed for the life of the
        // button, since a change of tab makes new ones.
        button->setProperty("role", QStringLiteral("dataTab"));
        button->setProperty("selected", selected);
        setIconAndLabel(button, tabs.at(i).first, selected ? kDarkGreen : kGrey, tabs.at(i).second, 14,
                        selected ? 700 : 500);
        connect(button, &QPushButton::clicked, this, [this, i] { setCurrentTab(i); });
        layout->addWidget(button, 1);
        m_tabButtons << button;
    }
    return strip;
}

// The subtitle comes before the title. Both are strings, so swapped arguments would still compile.
QWidget* DataManagementScreen::buildEmptyState(const KitIcon& icon, const QString& subtitle, const QString& title) {
    EmptyState::Options options;
    options.icon = icon;
    options.title = title;
    options.subtitle = subtitle;
    auto* empty = new EmptyState(options);
    empty->setObjectName(QStringLiteral("emptyState"));
    return empty;
}

QWidget* DataManagementScreen::buildBackupsTab() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Made without text because setIconAndLabel() supplies both icon and caption.
    m_create = filledButton(QString(), kDarkGreen, page);
    m_create->setObjectName(QStringLiteral("createBackup"));
    setIconAndLabel(m_create, KitIcon::backup(), QColor(Palette::kWhite),
                    pick("إنشاء نسخة احتياطية جديدة", "Create New Backup"), 15, 600);
    m_create->setMinimumHeight(48);
    m_create->setEnabled(!isLoading());
    connect(m_create, &QPushButton::clicked, this, &DataManagementScreen::createBackup);
    layout->addWidget(m_create);
    // The create button is already in place above, so an empty list still offers the way to a
    // first backup.
    if (backups().isEmpty()) {
        layout->addWidget(
            buildEmptyState(KitIcon::backup(),
                            pick("أنشئ نسخة احتياطية للحفاظ على بياناتك", "Create a backup to protect your data"),
                            pick("لا توجد نسخ احتياطية", "No Backups Found")),
            1);
        return page;
    }
    auto* scroll = new QScrollArea(page);
    // Lets the list take the width of the view, so the cards stretch with the window instead of
    // staying at their preferred width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("backupList"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(10);
    for (int i = 0; i < backups().size(); ++i) {
        // The position goes along because the card at 0 is marked as the latest.
        auto* card = new BackupCard(backups().at(i), i, list);
        // Both signals carry the folder path, so the slots do not depend on the card, which a
        // rebuild may delete before the person has answered.
        connect(card, &BackupCard::restoreRequested, this, &DataManagementScreen::restoreBackup);
        connect(card, &BackupCard::deleteRequested, this, &DataManagementScreen::deleteBackup);
        listLayout->addWidget(card);
    }
    // Takes the free height, so that a few cards stay at the top at their own size instead of
    // being spread out.
    listLayout->addStretch(1);
    // Set only after the list has its layout, as QScrollArea requires for the content to show. The
    // scroll area owns the list from here on.
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
    return page;
}

// Returns the empty state or the scroll area itself, without a button above: checkpoints are not
// made by hand here.
QWidget* DataManagementScreen::buildCheckpointsTab() {
    if (checkpoints().isEmpty())
        return buildEmptyState(KitIcon::history(),
                               pick("يتم إنشاء نقاط الحفظ تلقائياً عند إجراء عمليات مهمة",
                                    "Checkpoints are created automatically during important operations"),
                               pick("لا توجد نقاط حفظ تلقائية", "No Checkpoints Found"));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("checkpointList"));
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(10);
    for (int i = 0; i < checkpoints().size(); ++i) {
        // As with the backups, the first entry gets the badge, so the order in the cubit's state
        // decides which marker counts as the latest.
        auto* card = new CheckpointCard(checkpoints().at(i), i, list);
        // The slot takes no argument: whichever card is clicked, the answer is the same
        // explanation.
        connect(card, &CheckpointCard::restoreRequested, this, &DataManagementScreen::restoreCheckpoint);
        listLayout->addWidget(card);
    }
    listLayout->addStretch(1);
    scroll->setWidget(list);
    return scroll;
}
