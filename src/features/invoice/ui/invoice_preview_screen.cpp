/*
 * Builds the page that shows one receipt or A4 invoice and offers to print it or save it as a PDF.
 * The invoice data, the mode and the paper width feed one document builder, which serves the
 * preview, the printer and the PDF file alike. The page can exist before its invoice: the preview
 * view is null until setInvoice() creates it, and choosing another paper width replaces it. A
 * change of window class only resizes the existing view. A shared closed flag ties the back button
 * to the destructor, so the caller hears of the closing once.
 */
#include "features/invoice/ui/invoice_preview_screen.h"

#include "core/locale/bilingual.h"
#include "core/theme/palette.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

#include "core/locale/localization.h"
#include "core/platform/ui/file_dialogs.h"
#include "core/services/printing/printing_service.h"
#include "core/theme/app_theme.h"
#include "core/ui/components/kit_icon.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/ui/navigation/app_navigator.h"
#include "shared/documents/invoice_pdf_service.h"
#include "core/ui/components/pdf_preview_view.h"
#include "features/invoice/ui/paper_width_selector.h"
#include "core/theme/responsive_helper.h"

namespace {

constexpr QRgb kBarColor = AppColors::kSecondary;  // #0E4D3A
constexpr QRgb kBodyColor = Palette::kPageGround;
constexpr int kBarHeight = 56;

// The back arrow points to where the reading starts.
KitIcon backIcon(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? KitIcon::arrowForward() : KitIcon::arrowBack();
}

// The fixed 40 px square in the 56 px bar leaves 8 px free above and below each button.
QToolButton* barButton(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setProperty("role", QStringLiteral("previewBarButton"));
    return button;
}

// The info and success toasts speak Arabic when the interface language
// code is Arabic; the error toasts follow the labels in use. The two differ
// only for a language without labels of its own.
bool toastsInArabic() { return languageCodeOf(Localization::instance().languageCode()) == QLatin1String("ar"); }
bool errorsInArabic() { return LocalizedBuildContext::isAr(); }

// Takes everything as arguments and reads nothing from the screen, so the preview can call it
// through a closure of its own. The paper width counts for receipts only; the other branch is
// fixed to A4.
pdf::Document buildInvoiceDocument(const InvoiceData& data, bool receiptMode, double paperWidthMm) {
    if (receiptMode) return InvoicePdfService::receiptDocument(data, paperWidthMm);
    return InvoicePdfService::a4Document(data, QPageSize(QPageSize::A4));
}

}  // namespace

// Delegates first, so the bar and the body layout exist by the time setInvoice() adds the preview
// to them.
InvoicePreviewScreen::InvoicePreviewScreen(InvoiceData data, bool receiptMode, QWidget* parent)
    : InvoicePreviewScreen(receiptMode, parent) {
    setInvoice(std::move(data));
}

InvoicePreviewScreen::InvoicePreviewScreen(bool receiptMode, QWidget* parent)
    : QWidget(parent), m_receiptMode(receiptMode) {
    setObjectName(QStringLiteral("invoicePreviewScreen"));
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground, true);

    // Top bar: the title centred over the whole bar, back at the start, the
    // actions at the end.
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("previewBar"));
    bar->setFixedHeight(kBarHeight);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("previewTitle"));
    m_title->setAlignment(Qt::AlignCenter);

    // Created after the title, so it lies above it in the bar and the buttons get the clicks where
    // the two overlap.
    auto* buttons = new QWidget(bar);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_back = barButton(QStringLiteral("previewBack"), buttons);
    m_print = barButton(QStringLiteral("previewPrint"), buttons);
    m_share = barButton(QStringLiteral("previewShare"), buttons);
    m_print->setIcon(KitIcon::print().toIcon(QColor(Palette::kWhite)));
    m_share->setIcon(KitIcon::share().toIcon(QColor(Palette::kWhite)));
    row->addSpacing(4);
    row->addWidget(m_back);
    row->addStretch(1);
    row->addWidget(m_print);
    row->addWidget(m_share);
    row->addSpacing(8);

    // Title and buttons share one grid cell. Side by side, the title would be centred in the room
    // the buttons leave, and two buttons at one end against one at the other would push it off the
    // middle.
    auto* barLayout = new QGridLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_title, 0, 0);
    barLayout->addWidget(buttons, 0, 0);

    connect(m_back, &QToolButton::clicked, this, &InvoicePreviewScreen::goBack);
    connect(m_print, &QToolButton::clicked, this, &InvoicePreviewScreen::_handlePrint);
    connect(m_share, &QToolButton::clicked, this, &InvoicePreviewScreen::_handleShare);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(bar);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(4);
    page->addLayout(m_body, 1);

    // The selector goes into the body before any preview does, so it stays on top when
    // buildPreview() appends a new view. For an A4 invoice it is not made and m_selector stays
    // null.
    if (m_receiptMode) {
        m_selector = new PaperWidthSelector(
            m_paperWidth, [this](double mm) { setPaperWidth(mm); }, this);
        m_body->addWidget(m_selector);
    }
    // A first value only: the page may not yet sit in its final window, so showEvent() and
    // resizeEvent() work the class out again.
    m_class = screenClassFor(window()->width());

    retranslate();
    connect(&Localization::instance(), &Localization::languageChanged, this, [this] { retranslate(); });
}

// Can be called again for another invoice: buildPreview() discards the view of the earlier one.
void InvoicePreviewScreen::setInvoice(InvoiceData data) {
    m_data = std::move(data);
    buildPreview();
}

InvoicePreviewScreen::~InvoicePreviewScreen() {
    // Taken off the stack by something else than its back button (a
    // sign-out clears the stack): the caller still learns it is closed.
    if (!m_closed) {
        m_closed = true;
        // Members and the QWidget base still exist while the destructor body runs, so a directly
        // connected slot can read the page here, but must not keep a pointer to it.
        emit closed();
    }
}

QString InvoicePreviewScreen::title() const {
    const bool ar = LocalizedBuildContext::isAr();
    return m_receiptMode ? Bilingual::pick(ar, QStringLiteral("إيصال الدفع"), QStringLiteral("Payment Receipt"))
                         : Bilingual::pick(ar, QStringLiteral("فاتورة"), QStringLiteral("Invoice"));
}

QString InvoicePreviewScreen::shareFileName() const {
    return QStringLiteral("invoice_") + m_data.invoiceNumber + QStringLiteral(".pdf");
}

// Not translated, unlike title(): number 17 gives "Receipt 17" or "Invoice 17" in either language.
QString InvoicePreviewScreen::jobName() const {
    return (m_receiptMode ? QStringLiteral("Receipt ") : QStringLiteral("Invoice ")) + m_data.invoiceNumber;
}

// Uses the title and the three buttons without null checks, so the constructor calls it only once
// they are made.
void InvoicePreviewScreen::retranslate() {
    const bool ar = LocalizedBuildContext::isAr();
    m_title->setText(title());
    m_print->setToolTip(Bilingual::pick(ar, QStringLiteral("طباعة"), QStringLiteral("Print")));
    m_share->setToolTip(Bilingual::pick(ar, QStringLiteral("مشاركة"), QStringLiteral("Share")));
    m_back->setToolTip(Bilingual::pick(ar, QStringLiteral("رجوع"), QStringLiteral("Back")));
    m_back->setIcon(backIcon(layoutDirection()).toIcon(QColor(Palette::kWhite)));
}

void InvoicePreviewScreen::changeEvent(QEvent* event) {
    // The back arrow depends on the layout direction, which can change apart from the language
    // signal.
    if (event->type() == QEvent::LayoutDirectionChange) retranslate();
    QWidget::changeEvent(event);
}

// Each threshold belongs to the wider class: a window exactly kMedium wide is medium. The widest
// is tested first, as a wide window passes the second test too.
InvoicePreviewScreen::ScreenClass InvoicePreviewScreen::screenClassFor(int windowWidth) {
    if (windowWidth >= Breakpoints::kWide) return ScreenClass::wide;
    if (windowWidth >= Breakpoints::kMedium) return ScreenClass::medium;
    return ScreenClass::narrow;
}

InvoicePreviewScreen::ScreenClass InvoicePreviewScreen::screenClass() const { return m_class; }

double InvoicePreviewScreen::previewPageWidth(ScreenClass screenClass, bool receiptMode, double paperWidthMm) {
    if (receiptMode) {
        const double base = screenClass == ScreenClass::wide ? 280 : screenClass == ScreenClass::medium ? 240 : 200;
        // Rounded to whole pixels: a base of 240 with a scale of 0.73 is 175.2 and becomes 175.
        return std::round(base * PaperWidth{paperWidthMm}.scale());
    }
    return screenClass == ScreenClass::wide ? 760 : screenClass == ScreenClass::medium ? 560 : 360;
}

double InvoicePreviewScreen::previewDpi(ScreenClass screenClass) {
    return screenClass == ScreenClass::wide ? 200 : 150;
}

pdf::Document InvoicePreviewScreen::_buildDocument() const {
    return buildInvoiceDocument(m_data, m_receiptMode, m_paperWidth);
}

// A fresh view for every width: it builds and renders the document anew
// rather than reusing the pages of the other width.
void InvoicePreviewScreen::buildPreview() {
    if (m_view) {
        m_body->removeWidget(m_view);
        // deleteLater() keeps the old view alive until the event loop runs again, so it is hidden
        // now to keep it from showing beside the new one.
        m_view->hide();
        m_view->deleteLater();
    }
    // The closure holds copies, not `this`: it can run at any later time without depending on the
    // screen's lifetime, and a later change of invoice or width does not alter what this view
    // builds.
    const InvoiceData data = m_data;
    const bool receipt = m_receiptMode;
    const double width = m_paperWidth;
    auto builder = [data, receipt, width] { return buildInvoiceDocument(data, receipt, width); };
    m_view =
        new PdfPreviewView(builder, previewPageWidth(m_class, m_receiptMode, m_paperWidth), previewDpi(m_class), this);
    m_body->addWidget(m_view, 1);
}

void InvoicePreviewScreen::setPaperWidth(double widthMm) {
    // Choosing the width already in use must not rebuild the preview. Widths are doubles, hence
    // the tolerance: 80 against 80.0005 counts as equal, 58 against 80 does not.
    if (!m_receiptMode || std::abs(widthMm - m_paperWidth) < 0.001) return;
    m_paperWidth = widthMm;
    buildPreview();
}

void InvoicePreviewScreen::updatePreviewSize() {
    const ScreenClass now = screenClassFor(window()->width());
    // Resizing within one class ends here, so dragging the window edge does not touch the preview
    // until a threshold is crossed.
    if (now == m_class) return;
    m_class = now;
    // Without an invoice there is no view yet; the class just stored is used when buildPreview()
    // makes one.
    if (m_view) m_view->setPageWidth(previewPageWidth(m_class, m_receiptMode, m_paperWidth), previewDpi(m_class));
}

void InvoicePreviewScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updatePreviewSize();
}

void InvoicePreviewScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updatePreviewSize();
}

void InvoicePreviewScreen::goBack() {
    if (m_closed) return;
    // Set before the signal, so a slot that calls goBack() again returns at once and the
    // destructor stays silent.
    m_closed = true;
    emit closed();
    AppNavigator& navigator = AppNavigator::instance();
    // Slots of closed() have already run and may have changed the stack; popping unchecked could
    // then remove another page.
    if (navigator.current() == this) navigator.pop();
}

void InvoicePreviewScreen::_handlePrint() {
    // The page can be destroyed while the print dialog is open. The QPointer turns null in that
    // case, and it must be tested before `this` is used again.
    const QPointer<InvoicePreviewScreen> self(this);
    const bool ar = toastsInArabic();
    const QPointer<MotionToast> progress =
        motionSnackBarInfo(this, Bilingual::pick(ar, QStringLiteral("جاري الطباعة..."), QStringLiteral("Printing...")));
    // The page description goes along, so the printer chosen in the dialog
    // gets the pages painted at its own resolution.
    const Result<bool> printed =
        PrintingService::printWithDialog(jobName(), [this] { return PrintDocument(_buildDocument()); });
    if (!self) return;
    // The outcome replaces the progress note.
    if (progress) progress->dismiss();
    // There are three outcomes: an error, a result holding false for a cancelled dialog, and true
    // for a job that was sent.
    if (!printed) {
        motionSnackBarError(this, Bilingual::pick(errorsInArabic(), QStringLiteral("خطأ في الطباعة: "),
                                                  QStringLiteral("Printing error: ")) +
                                      printed.error().message);
        return;
    }
    // Cancelled: nothing went to a printer, and nothing claims so.
    if (!*printed) return;
    motionSnackBarSuccess(this, Bilingual::pick(ar, QStringLiteral("تم إرسال الفاتورة للطباعة"),
                                                QStringLiteral("Invoice sent to printer")));
}

void InvoicePreviewScreen::_handleShare() {
    const QPointer<InvoicePreviewScreen> self(this);
    const bool ar = toastsInArabic();
    const QPointer<MotionToast> progress = motionSnackBarInfo(
        this, Bilingual::pick(ar, QStringLiteral("جاري التحضير للمشاركة..."), QStringLiteral("Preparing to share...")));
    // Tests `self` first, so it can be called after the dialog even when the page is gone. It
    // captures by reference and must not outlive this call.
    const auto failed = [&](const QString& why) {
        if (!self) return;
        if (progress) progress->dismiss();
        motionSnackBarError(this, Bilingual::pick(errorsInArabic(), QStringLiteral("خطأ في مشاركة التقرير: "),
                                                  QStringLiteral("Error sharing report: ")) +
                                      why);
    };
    // The PDF is made before the dialog opens, so a document that cannot be built is reported
    // without first asking for a file name.
    const Result<QByteArray> bytes = attempt([this] { return _buildBytes(); });
    if (!bytes) return failed(bytes.error().message);
    SaveFileRequest request;
    request.title = Bilingual::pick(LocalizedBuildContext::isAr(), QStringLiteral("مشاركة"), QStringLiteral("Share"));
    request.suggestedName = shareFileName();
    request.filterName = QStringLiteral("PDF");
    request.extension = QStringLiteral("pdf");
    const Result<bool> saved = saveWithDialog(this, request, *bytes);
    // Comes before the test of `self` because failed() makes that test itself.
    if (!saved) return failed(saved.error().message);
    if (!self) return;
    if (progress) progress->dismiss();
    // Cancelled: no file was written, so nothing was shared.
    if (!*saved) return;
    motionSnackBarSuccess(
        this, Bilingual::pick(ar, QStringLiteral("تمت المشاركة بنجاح"), QStringLiteral("Shared successfully")));
}
