/*
 * Shows one day's report as a drawn PDF page, either as a full page with a bar of actions or
 * embedded in another screen with two buttons under it. The constructor picks one of the two
 * layouts, and members that belong to the other stay null. Preview, print and share all go through
 * documentOf, which loads the store settings again for each document, while the Excel export hands
 * the report to a service of its own. The window's width gives a width class, and updateWidthClass
 * turns it into page width, resolution and margins on each show and resize. Print, share and
 * export follow one pattern: a progress note, the work with its dialog, then a check that the page
 * still exists before it is used again.
 */
#include "features/sessions/ui/daily_report_preview_screen.h"

#include "core/locale/clock_text.h"
#include "core/locale/localization.h"
#include "core/locale/localization.h"
#include "core/platform/ui/file_dialogs.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/palette.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pdf_preview_view.h"
#include "core/ui/components/settings_ui.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/sessions/domain/daily_report_excel_service.h"
#include "features/sessions/domain/daily_report_pdf_service.h"
#include "core/theme/responsive_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace SettingsUi;

namespace {

constexpr int kBarHeight = 64;
const QColor kBar = QColor::fromRgb(Palette::kBrand);
const QColor kGround = QColor::fromRgb(Palette::kPageGround);

// Messages of the print and share actions carry both languages at once.
const QString kPrinting = QStringLiteral("جاري الطباعة... / Printing...");
const QString kPrinted = QStringLiteral("تم إرسال التقرير للطباعة / Report sent to printer");
// Ends in a colon and a space because the failure's own message is appended to it; the sharing
// error text is built the same way.
const QString kPrintError = QStringLiteral("خطأ في الطباعة / Printing error: ");
const QString kSharing = QStringLiteral("جاري التحضير للمشاركة... / Preparing to share...");
const QString kShared = QStringLiteral("تمت المشاركة بنجاح / Shared successfully");
const QString kShareError = QStringLiteral("خطأ في المشاركة / Sharing error: ");
const QString kExporting = QStringLiteral("جاري تصدير Excel... / Exporting Excel...");

// An empty text makes an icon-only button and leaves its tooltip empty too, so callers that pass
// no text set the tooltip themselves afterwards.
QToolButton* barAction(const QString& name, const KitIcon& icon, const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    button->setIcon(icon.toIcon(QColor(Palette::kWhite), 20));
    button->setIconSize(QSize(20, 20));
    button->setText(text);
    button->setToolTip(text);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setProperty("role", QStringLiteral("reportBarAction"));
    return button;
}

// Calling an empty std::function would throw, so a missing loader becomes an ordinary failure. The
// Result is not unwrapped here: the PDF and Excel services receive the failure as it is.
Result<StoreInfo> storeFrom(const std::function<Result<StoreInfo>()>& loader) {
    if (!loader) return fail(CacheFailure(QStringLiteral("No store settings")));
    return loader();
}

// A free function rather than a method, so that the preview can build the document from its own
// copies of report and loader without holding on to the page.
pdf::Document documentOf(const DailyReport& report, const std::function<Result<StoreInfo>()>& loader) {
    return DailyReportPdfService::document(report, storeFrom(loader));
}

QString clockText(const QDateTime& at) {
    return ClockText::format(at, QStringLiteral("hh:mm AP"), LocalizedBuildContext::isAr());
}

}  // namespace

// The width class is settled before any PdfPreviewView is made, because the view takes its page
// width and resolution in its constructor. The class found here is a first estimate;
// updateWidthClass works it out again from the real window.
DailyReportPreviewScreen::DailyReportPreviewScreen(DailyReport report, std::optional<Session> session, bool embedded,
                                                   bool logoutOnClose, Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      m_report(std::move(report)),
      m_session(std::move(session)),
      m_embedded(embedded),
      m_logoutOnClose(logoutOnClose),
      m_deps(std::move(dependencies)) {
    setObjectName(QStringLiteral("dailyReportPreview"));
    setLayoutDirection(Localization::instance().layoutDirection());
    setAttribute(Qt::WA_StyledBackground, true);
    // Its ground fills it edge to edge: marked opaque, the window and the page
    // stack under it are not drawn first each time it is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Without a focus policy that accepts the keyboard, the page would not get the Escape key that
    // keyPressEvent turns into leaving.
    setFocusPolicy(Qt::StrongFocus);
    // A page made without a parent has no window to measure yet and is classed as if it were 1440
    // wide.
    m_class = widthClassFor(parent ? parent->window()->width() : 1440);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // Captures copies of the report and the loader, not the page itself, so the view can call it
    // whenever it needs the document without depending on the page's members.
    auto builder = [shown = m_report, loader = m_deps.loadStore] { return documentOf(shown, loader); };

    // The embedded layout ends here: m_column, m_details, m_back, m_excel, m_title and m_date stay
    // null, so code shared by both layouts has to test them. The width is not refined here either;
    // that waits for the first resize or show.
    if (m_embedded) {
        m_view = new PdfPreviewView(builder, pageWidthFor(m_class), dpiFor(m_class), this);
        root->addWidget(m_view, 1);
        root->addWidget(buildEmbeddedActions());
        return;
    }

    root->addWidget(buildAppBar());
    auto* area = new QHBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(this);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setSpacing(0);
    // buildDetailsCard reads m_session without testing it, so this check is its precondition.
    // Without a session there is neither card nor gap, and detailsCard() returns null.
    if (m_session) {
        m_details = buildDetailsCard();
        m_columnLayout->addWidget(m_details);
        m_columnLayout->addSpacing(20);
    }
    auto* card = new QWidget(m_column);
    card->setObjectName(QStringLiteral("reportDocumentCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    m_view = new PdfPreviewView(builder, pageWidthFor(m_class), dpiFor(m_class), card);
    cardLayout->addWidget(m_view);
    // The stretch gives the document all the height that the details card leaves.
    m_columnLayout->addWidget(card, 1);
    area->addStretch(1);
    // With stretches of 1, 100 and 1 the column takes nearly all the width until it meets the
    // maximum set in updateWidthClass; the rest is then shared by both sides, which centres it. In
    // the wide class the maximum is 750, so a page 1440 across leaves about 345 on each side.
    area->addWidget(m_column, 100);
    area->addStretch(1);
    root->addLayout(area, 1);
    // Comes last because it sets the column's maximum width and margins, and so needs the view,
    // the column and its layout in place.
    updateWidthClass();
}

QWidget* DailyReportPreviewScreen::buildAppBar() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("reportPreviewBar"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    bar->setFixedHeight(kBarHeight);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 16, 8);
    row->setSpacing(10);
    // The back arrow points to where reading starts.
    const KitIcon back = layoutDirection() == Qt::RightToLeft ? KitIcon::arrowForward() : KitIcon::arrowBack();
    // The text is empty, so the tooltip is set separately below and is the one place where this
    // button is named in words.
    m_back = barAction(QStringLiteral("reportBack"), back, QString(), bar);
    m_back->setToolTip(pick("رجوع", "Back"));
    connect(m_back, &QToolButton::clicked, this, &DailyReportPreviewScreen::leave);
    row->addWidget(m_back);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    m_title = label(pick("معاينة التقرير", "Report Preview"), 18, 700, QColor(Palette::kWhite), bar);
    m_title->setObjectName(QStringLiteral("reportPreviewTitle"));
    // Day and month names follow the language chosen in the app, not the locale of the system.
    const QLocale locale(isAr() ? QLocale::Arabic : QLocale::English,
                         isAr() ? QLocale::SaudiArabia : QLocale::UnitedStates);
    m_date = label(locale.toString(m_report.date.date(), QStringLiteral("dddd, d MMMM yyyy")), 12, 400,
                   Palette::withAlpha(Palette::kWhite, 200), bar);
    m_date->setObjectName(QStringLiteral("reportPreviewDate"));
    titles->addWidget(m_title);
    titles->addWidget(m_date);
    row->addLayout(titles, 1);

    m_print = barAction(QStringLiteral("reportPrint"), KitIcon::print(), pick("طباعة", "Print"), bar);
    m_share = barAction(QStringLiteral("reportShare"), KitIcon::share(), pick("مشاركة", "Share"), bar);
    m_excel = barAction(QStringLiteral("reportExcel"), KitIcon::tableView(), QStringLiteral("Excel"), bar);
    connect(m_print, &QToolButton::clicked, this, &DailyReportPreviewScreen::_handlePrint);
    connect(m_share, &QToolButton::clicked, this, &DailyReportPreviewScreen::_handleShare);
    connect(m_excel, &QToolButton::clicked, this, &DailyReportPreviewScreen::_handleExportExcel);
    row->addWidget(m_print);
    row->addWidget(m_share);
    row->addWidget(m_excel);
    return bar;
}

// Call it only with a session present. The two times come from the session, but the name of who
// closed the day comes from the report.
QWidget* DailyReportPreviewScreen::buildDetailsCard() {
    auto* card = new QWidget(this);
    card->setObjectName(QStringLiteral("reportSessionCard"));
    card->setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    // Captures the card's pointer by value and gives each chip the card as parent, so the chips
    // are deleted with it. The value label has the same object name in each chip; the chip's own
    // name tells them apart.
    const auto chip = [card](const QString& name, const QColor& color, const KitIcon& icon, const QString& caption,
                             const QString& value) {
        auto* chipWidget = new QWidget(card);
        chipWidget->setObjectName(name);
        auto* layout = new QHBoxLayout(chipWidget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(10);
        auto* iconView = new IconView(icon, 18, color, chipWidget);
        iconView->setTile(36, faded(color, 0.12), 18);
        layout->addWidget(iconView);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(label(caption, 12, 500, kGrey, chipWidget));
        QLabel* valueLabel = label(value, 15, 700, kText, chipWidget);
        valueLabel->setObjectName(QStringLiteral("value"));
        texts->addWidget(valueLabel);
        layout->addLayout(texts, 1);
        return chipWidget;
    };
    const auto divider = [card] {
        auto* line = new QWidget(card);
        line->setFixedWidth(1);
        line->setAttribute(Qt::WA_StyledBackground, true);
        line->setProperty("role", QStringLiteral("reportRule"));
        return line;
    };
    row->addWidget(chip(QStringLiteral("openTimeChip"), kGreen, KitIcon::login(), pick("وقت الفتح", "Open Time"),
                        clockText(m_session->openTime)),
                   1);
    row->addWidget(divider());
    // A session without a closing time is still running, and the chip says so instead of showing a
    // time.
    row->addWidget(chip(QStringLiteral("closeTimeChip"), kAmber, KitIcon::logout(), pick("وقت الإغلاق", "Close Time"),
                        m_session->closeTime ? clockText(*m_session->closeTime) : pick("مفتوح", "Open")),
                   1);
    row->addWidget(divider());
    // A missing name and an empty one are treated alike, so the chip is never left blank.
    const QString by = m_report.closedByUserName && !m_report.closedByUserName->isEmpty()
                           ? *m_report.closedByUserName
                           : pick("غير معروف", "Unknown");
    row->addWidget(chip(QStringLiteral("closedByChip"), kDarkGreen, KitIcon::person(), pick("بواسطة", "By"), by), 1);
    return card;
}

// The document's own buttons, under it, when it stands inside another screen.
QWidget* DailyReportPreviewScreen::buildEmbeddedActions() {
    // There is no Excel button in this bar, so m_excel stays null when embedded. The stretches
    // before and after the two buttons keep them in the middle.
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("reportPreviewActions"));
    bar->setAttribute(Qt::WA_StyledBackground, true);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->addStretch(1);
    m_print = barAction(QStringLiteral("reportPrint"), KitIcon::print(), QString(), bar);
    m_print->setToolTip(pick("طباعة", "Print"));
    m_share = barAction(QStringLiteral("reportShare"), KitIcon::share(), QString(), bar);
    m_share->setToolTip(pick("مشاركة", "Share"));
    connect(m_print, &QToolButton::clicked, this, &DailyReportPreviewScreen::_handlePrint);
    connect(m_share, &QToolButton::clicked, this, &DailyReportPreviewScreen::_handleShare);
    row->addWidget(m_print);
    row->addWidget(m_share);
    row->addStretch(1);
    return bar;
}

// The widest class is tested first and each limit belongs to the class above it: a window exactly
// kMedium wide is medium, one pixel less is compact.
DailyReportPreviewScreen::WidthClass DailyReportPreviewScreen::widthClassFor(int windowWidth) {
    if (windowWidth >= Breakpoints::kWide) return WidthClass::wide;
    if (windowWidth >= Breakpoints::kMedium) return WidthClass::medium;
    return WidthClass::compact;
}

// The return after the switch is reached only by a value outside the enum, which is then treated
// as wide.
double DailyReportPreviewScreen::pageWidthFor(WidthClass widthClass) {
    switch (widthClass) {
        case WidthClass::compact:
            return 350;
        case WidthClass::medium:
            return 500;
        case WidthClass::wide:
            return 650;
    }
    return 650;
}

double DailyReportPreviewScreen::dpiFor(WidthClass widthClass) { return widthClass == WidthClass::wide ? 200 : 150; }

int DailyReportPreviewScreen::windowWidth() const {
    // A page made on its own goes onto the navigator's window: its pages are
    // drawn for that window's width from the start. Classed by its own
    // default size, the close of a day drew them for a narrow window first,
    // then scaled them up on the window's thread and drew them all again.
    if (isWindow() && !isVisible())
        if (const QWidget* host = AppNavigator::instance().host()) return host->window()->width();
    // An embedded page or one already on show is classed by the window that holds it; so is a page
    // made on its own while the navigator has no host.
    return window()->width();
}

// Runs on each show and resize. The class follows the window, but an embedded page also has to fit
// its pane: in a wide window a pane of 500 gives a page of 460 instead of 650, and a pane of 300
// gives 280, the lower limit. The upper limit is at least 350, so it stays above the lower one, as
// std::clamp requires.
void DailyReportPreviewScreen::updateWidthClass() {
    m_class = widthClassFor(windowWidth());
    double pageWidth = pageWidthFor(m_class);
    // Embedded in a pane, the page is no wider than the pane (its scroll bar aside).
    if (m_embedded && width() > 0) pageWidth = std::clamp(width() - 40.0, 280.0, pageWidth);
    if (m_view) m_view->setPageWidth(pageWidth, dpiFor(m_class));
    // The embedded layout has no column, so nothing below applies to it.
    if (!m_column) return;
    // The extra width has to hold the side margins set below. Wide: 650 + 100 = 750, less twice
    // 24, leaves 702 for a page of 650. Medium: 540 less 32 leaves 508 for 500. Compact: 390 less
    // 16 leaves 374 for 350.
    const int extra = m_class == WidthClass::wide ? 100 : 40;
    m_column->setMaximumWidth(static_cast<int>(pageWidthFor(m_class)) + extra);
    const int side = m_class == WidthClass::wide ? 24 : m_class == WidthClass::medium ? 16 : 8;
    const int vertical = m_class == WidthClass::wide ? 24 : m_class == WidthClass::medium ? 16 : 12;
    m_columnLayout->setContentsMargins(side, vertical, side, vertical);
}

void DailyReportPreviewScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateWidthClass();
}

void DailyReportPreviewScreen::paintEvent(QPaintEvent* event) {
    // Opaque, the page is not given its style sheet's ground before it paints.
    Q_UNUSED(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // Draws the style sheet's ground over the whole widget. As the page is marked opaque, Qt
    // clears nothing beforehand, so an area left out here would keep stale pixels.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void DailyReportPreviewScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Has to come before the layout is activated below, which then works with the new margins and
    // maximum width.
    updateWidthClass();
    // Laid out for the window it shows in before its first frame: a page made
    // on its own was laid out for its own default size, so that frame showed
    // a narrower column and the relayout a turn later drew the window again.
    if (layout()) layout()->activate();
    // Takes the keyboard at once so that Escape works without a click first. An embedded page
    // leaves the focus with the screen around it.
    if (!m_embedded) setFocus(Qt::OtherFocusReason);
}

// The C locale keeps the digits and the order the same in both languages, so file names do not
// change with the language of the app.
QString DailyReportPreviewScreen::_formatDate(const QDateTime& date) {
    return QLocale::c().toString(date.date(), QStringLiteral("yyyy-MM-dd"));
}

QString DailyReportPreviewScreen::pdfFileName() const {
    return QStringLiteral("daily_report_") + _formatDate(m_report.date) + QStringLiteral(".pdf");
}

QString DailyReportPreviewScreen::excelFileName() const {
    return QStringLiteral("daily_report_") + _formatDate(m_report.date) + QStringLiteral(".xlsx");
}

// The embedded page names its print job after the PDF file; the full page uses one fixed name for
// each report.
QString DailyReportPreviewScreen::printJobName() const {
    return m_embedded ? pdfFileName() : QStringLiteral("Document");
}

// Builds a new document on each call, so a change in the store settings shows in the next print or
// share. It can throw, which is why _handleShare runs it through attempt.
pdf::Document DailyReportPreviewScreen::_buildDocument() const { return documentOf(m_report, m_deps.loadStore); }

// The page may be gone by the time the dialog returns, and the progress note may have closed by
// itself, so both are held through a QPointer, which turns null when its object is deleted.
void DailyReportPreviewScreen::_handlePrint() {
    const QPointer<DailyReportPreviewScreen> self(this);
    const QPointer<MotionToast> progress = motionSnackBarInfo(this, kPrinting);
    const Result<bool> printed =
        PrintingService::printWithDialog(printJobName(), [this] { return PrintDocument(_buildDocument()); });
    // Must stand before anything that uses the page, the error message included, since that is
    // shown on the page as well.
    if (!self) return;
    if (progress) progress->dismiss();
    // There are three outcomes: a failure is reported with its message, false means the dialog was
    // closed, and true means the report was sent.
    if (!printed) {
        motionSnackBarError(this, kPrintError + printed.error().message);
        return;
    }
    // A closed dialog printed nothing, and nothing claims it did.
    if (*printed) motionSnackBarSuccess(this, kPrinted);
}

// Sharing offers the PDF through a save dialog, under the name from pdfFileName.
void DailyReportPreviewScreen::_handleShare() {
    const QPointer<DailyReportPreviewScreen> self(this);
    const QPointer<MotionToast> progress = motionSnackBarInfo(this, kSharing);
    // Tests the page before it touches anything, so it can be called after the dialog too. It
    // captures locals by reference and must not outlive this call.
    const auto failed = [&](const QString& why) {
        if (!self) return;
        if (progress) progress->dismiss();
        motionSnackBarError(this, kShareError + why);
    };
    // The PDF is finished before the dialog opens, so a document that cannot be built is reported
    // without first asking for a place to save it.
    const Result<QByteArray> bytes = attempt([this] { return _buildDocument().toPdf(); });
    if (!bytes) return failed(bytes.error().message);
    SaveFileRequest request;
    request.title = pick("مشاركة", "Share");
    request.suggestedName = pdfFileName();
    request.filterName = QStringLiteral("PDF");
    request.extension = QStringLiteral("pdf");
    const Result<bool> saved = saveWithDialog(this, request, *bytes);
    if (!saved) return failed(saved.error().message);
    // The failure path above does its own check inside the lambda; this one covers success and
    // cancel.
    if (!self) return;
    if (progress) progress->dismiss();
    if (*saved) motionSnackBarSuccess(this, kShared);  // cancelled: nothing was shared
}

void DailyReportPreviewScreen::_handleExportExcel() {
    const QPointer<DailyReportPreviewScreen> self(this);
    const QPointer<MotionToast> progress = motionSnackBarInfo(this, kExporting);
    const auto failed = [&](const QString& why) {
        if (!self) return;
        if (progress) progress->dismiss();
        motionSnackBarError(this, QStringLiteral("Error saving Excel: ") + why);
    };
    // The session is passed on even when there is none, and so is a failed load of the store
    // settings; neither stops the export at this point.
    const Result<QByteArray> workbook =
        DailyReportExcelService::generateDailyReportExcel(m_report, m_session, storeFrom(m_deps.loadStore));
    // A workbook that could not be made says so, rather than leaving the
    // progress note as the last word.
    if (!workbook) return failed(workbook.error().message);
    SaveFileRequest request;
    request.title = QStringLiteral("Save Excel Report");
    request.suggestedName = excelFileName();
    request.filterName = QStringLiteral("Excel");
    request.extension = QStringLiteral("xlsx");
    const Result<bool> saved = saveWithDialog(this, request, *workbook);
    if (!saved) return failed(saved.error().message);
    if (!self) return;
    if (progress) progress->dismiss();
    if (*saved) motionSnackBarSuccess(this, QStringLiteral("Excel saved successfully"));  // cancelled: nothing said
}

void DailyReportPreviewScreen::leave() {
    // An embedded page is not a page of the navigator, so it has nothing to leave. m_left makes a
    // second call do nothing once a plain close has begun.
    if (m_embedded || m_left) return;
    if (m_logoutOnClose) {
        // The day is already closed: the only way on is a new login.
        if (m_deps.logoutToLogin) m_deps.logoutToLogin();
        return;
    }
    // Set before the pop, so that another back action arriving while the page is on its way out
    // does not start a second one.
    m_left = true;
    AppNavigator& navigator = AppNavigator::instance();
    // pop takes away the page on top, so it is called only while that is this page; otherwise a
    // different page would be closed.
    if (navigator.current() == this) navigator.pop();
}

// A back action never simply returns to the page below: with logoutOnClose
// it is the same as the back arrow.
void DailyReportPreviewScreen::keyPressEvent(QKeyEvent* event) {
    // Accepting the event keeps it from going on to the parent widget. When embedded, the key goes
    // to the base class instead, and the surrounding screen can act on it.
    if (!m_embedded && (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)) {
        event->accept();
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DailyReportPreviewScreen::mouseReleaseEvent(QMouseEvent* event) {
    // The back button of a mouse follows the same path as the back arrow and Escape, including the
    // sign-out.
    if (!m_embedded && event->button() == Qt::BackButton) {
        event->accept();
        leave();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
