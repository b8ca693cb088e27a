/*
 * Shows the stored invoices and the debit and credit notes on two tabs, and turns what staff do
 * there into calls on two state holders. Data runs in a circle: a filter, search or delete calls
 * m_invoices, whose stateChanged brings the new state back to render(), which hands it to the
 * filter bar and the list. Keys caught by the application-wide event filter go through m_scanner
 * and end in the same search as typed text. Dialog answers come back through a QPointer, as the
 * page may be gone by then. The notes tab is made late, through notesTab(), and drawAheadStep()
 * draws a throwaway copy of the page's buttons, bar and cards beforehand.
 */
#include "features/invoice/ui/invoice_screen.h"

#include "core/state/background_reload.h"
#include "core/theme/palette.h"
#include "core/locale/bilingual.h"
#include "core/locale/localization.h"
#include "core/services/printing/printing_service.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/ui/components/prompt.h"
#include "core/ui/functions/later_turn.h"
#include "core/ui/functions/motion_snack_bar.h"
#include "core/utils/clock.h"
#include "shared/documents/invoice_data.h"
#include "shared/documents/invoice_pdf_service.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/invoice/ui/date_popup.h"
#include "features/invoice/ui/invoice_filter_section.h"
#include "features/invoice/ui/invoice_list_section.h"
#include "features/invoice/ui/invoice_preview_screen.h"
#include "features/invoice/ui/notes_tab.h"
#include "features/notes/domain/debit_credit_note_pdf_service.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "features/sales/domain/scanner_buffer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>
#include <tuple>
#include <utility>

namespace {

bool uiIsArabic() { return Localization::instance().isAr(); }

// A field that takes typing: the keys it gets are its own.
bool isTextInput(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// Plain UTF-8 bytes, so each use goes through QString::fromUtf8. The two leading line breaks set
// the warning apart from the question before it.
const char* const kCannotUndoAr = "\n\nهذا الإجراء لا يمكن التراجع عنه.";
const char* const kCannotUndoEn = "\n\nThis action cannot be undone.";

// The look shared by both delete questions: trash icon, red accent and red confirm button. The
// button labels are picked when the question is built, so build it anew for each asking and it
// follows the current language.
ConfirmDialog::Options deleteQuestion(const QString& title, const QString& message) {
    ConfirmDialog::Options options;
    options.title = title;
    options.message = message;
    options.icon = KitIcon::trash();
    options.accent = QColor(Palette::kRed);
    options.confirmColor = QColor(Palette::kRed);
    options.confirmLabel = Bilingual::pick("تأكيد الحذف", "Confirm Delete").toUpper();
    options.cancelLabel = Bilingual::pick("إلغاء", "Cancel").toUpper();
    return options;
}

// The language is passed in, so a caller that labels several widgets reads it once and they cannot
// disagree.
QString invoicesTabLabel(bool ar) {
    return Bilingual::pick(ar, QStringLiteral("الفواتير الضريبية"), QStringLiteral("Tax Invoices"));
}

QString notesTabLabel(bool ar) {
    return Bilingual::pick(ar, QStringLiteral("الإشعارات الدائنة والمدينة"), QStringLiteral("Debit & Credit Notes"));
}

// The two tab buttons as the page makes them, the chosen one first.
std::pair<GradientIconButton*, GradientIconButton*> makeTabButtons(QWidget* parent) {
    // Both start without a label, an action or a variant of their own; the caller sets these.
    // Drawing ahead and the real page share this function so that what is drawn ahead matches what
    // is shown later.
    auto* invoices = new GradientIconButton(QString(), parent);
    invoices->setIcon(KitIcon::receipt());
    auto* notes = new GradientIconButton(QString(), parent);
    notes->setIcon(KitIcon::note());
    for (GradientIconButton* button : {invoices, notes}) button->setButtonHeight(44);
    return {invoices, notes};
}

// The steps of the page drawn ahead. The holder keeps the bar and the tab
// buttons between the turn that makes and styles them and the one that
// draws them.
void drawAheadStep(int step, QWidget* holder, std::shared_ptr<BackgroundWork::Hold> hold) {
    // Read afresh at each step, as every step runs on a turn of its own. Without a screen the
    // ratio falls back to 1.0.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const bool ar = uiIsArabic();
    if (step == 0) {
        // Step 0 comes in with a null holder and makes it here; the later steps get the same
        // pointer through the lambda at the end.
        holder = new QWidget;
        holder->setAttribute(Qt::WA_DontShowOnScreen);
        auto* column = new QVBoxLayout(holder);
        auto* tabs = new QHBoxLayout;
        const auto [invoices, notes] = makeTabButtons(holder);
        invoices->setLabel(invoicesTabLabel(ar));
        notes->setLabel(notesTabLabel(ar));
        notes->applyVariant(GradientIconButton::Variant::Secondary);
        // With their actions, as on the page: a button without one is drawn faded.
        for (GradientIconButton* button : {invoices, notes}) {
            button->setOnPressed([] {});
            tabs->addWidget(button);
        }
        tabs->addStretch(1);
        column->addLayout(tabs);
        auto* bar = new InvoiceFilterSection(holder);
        bar->setManager(true);
        column->addWidget(bar);
        // A widget that is never shown gets no styling by itself until it is rendered. Polishing
        // the holder and each child here keeps that cost in this turn, apart from the drawing in
        // the next.
        holder->ensurePolished();
        for (QWidget* child : holder->findChildren<QWidget*>()) child->ensurePolished();
    } else if (step == 1) {
        // The bar at a wide page's width: its buttons take their labels' room at any width.
        holder->resize(QSize(1100, holder->sizeHint().height()));
        // Without a show there is no layout pass either, so the children are put in their places
        // by hand before they are rendered.
        holder->layout()->activate();
        // Sized in device pixels: at a ratio of 1.5 the 1100 wide holder needs 1650. Setting the
        // same ratio on the image lets the painting go on in the holder's own coordinates.
        QImage scratch(holder->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        scratch.setDevicePixelRatio(ratio);
        scratch.fill(Qt::transparent);
        // The picture is thrown away; what counts is that the children have painted once.
        holder->render(&scratch, QPoint(), QRegion(), QWidget::DrawChildren);
    } else if (step == 2) {
        // Nulled after the delete, because the pointer is still carried along through the card
        // steps that follow.
        delete holder;
        holder = nullptr;
    } else if (!InvoiceCard::drawAhead(step - 3, ratio, ar)) {
        // The cards count their parts from 0, so step 3 draws part 0 and step 4 part 1. Once
        // drawAhead() returns false no further turn is queued, and the hold goes out of scope with
        // this call.
        return;
    }
    // Each step queues the next one, so other events get their turn in between. The hold moves
    // along and stays alive across the whole chain.
    runOnLaterTurn(
        qApp, [step, holder, hold = std::move(hold)]() mutable { drawAheadStep(step + 1, holder, std::move(hold)); });
}

// year-month-day without padding, as the question reads it out
QString spokenDate(const QDateTime& date) {
    // 5 March 2024 reads 2024-3-5.
    return QStringLiteral("%1-%2-%3").arg(date.date().year()).arg(date.date().month()).arg(date.date().day());
}

}  // namespace

// Takes over the holders and callbacks, builds the widgets, then connects and draws the first
// state. The event filter goes in last, when all that it reads is in place.
InvoiceScreen::InvoiceScreen(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      m_invoices(std::move(dependencies.invoices)),
      m_notes(std::move(dependencies.notes)),
      m_manager(dependencies.isManager),
      m_headerUser(std::move(dependencies.headerUser)),
      m_refund(std::move(dependencies.refund)),
      m_openNoteForm(std::move(dependencies.openNoteForm)),
      m_showPage(std::move(dependencies.showPage)),
      m_storedSale(std::move(dependencies.storedSale)),
      m_scanner([this](const QString& code) { commitScan(code); }) {
    setObjectName(QStringLiteral("invoiceScreen"));
    // Gives a time to keys that carry none; see eventFilter().
    m_keyClock.start();
    // Single shot, and restarted by each edit, so it fires once after the typing stops. It reads
    // the field when it fires, not the text that started it.
    m_searchPause.setSingleShot(true);
    m_searchPause.setInterval(kSearchPauseMs);
    connect(&m_searchPause, &QTimer::timeout, this, [this] { applySearch(searchField()->text()); });

    // Has to come before render(), which writes to m_filters and m_list.
    build();
    connect(m_invoices.get(), &InvoiceCubit::stateChanged, this, &InvoiceScreen::render);
    // The signal brings later changes only, so the state the holder already has is drawn by hand.
    render(m_invoices->state());
    if (m_notes) {
        connect(m_notes.get(), &DebitCreditNoteCubit::stateChanged, this, [this](const DebitCreditNoteState& state) {
            // With no notes tab yet the state is let go here; notesTab() fetches the current one
            // when it makes the tab.
            if (m_notesTab) m_notesTab->setState(state);
        });
    }
    connect(&Localization::instance(), &Localization::languageChanged, this, &InvoiceScreen::retranslate);
    // A scanner types wherever the focus is; the page listens to every key
    // of the application and lets each one go on.
    qApp->installEventFilter(this);
}

void InvoiceScreen::drawAhead() {
    static bool started = false;
    // The first call finds false and goes on; each later call finds true and returns, so the
    // drawing happens once per run of the program.
    if (std::exchange(started, true)) return;
    // The hold is made now, not on the later turn, so the work already counts as pending while it
    // waits.
    runOnLaterTurn(qApp, [hold = std::make_shared<BackgroundWork::Hold>()]() mutable {
        drawAheadStep(0, nullptr, std::move(hold));
    });
}

InvoiceScreen::~InvoiceScreen() {
    // The filter reads m_list and m_scanner, so it leaves the application before any member is
    // destroyed. The scanner and the timer follow, as both call back into the page, and the
    // holders are closed last.
    qApp->removeEventFilter(this);
    m_scanner.cancel();
    m_searchPause.stop();
    m_invoices->close();
    if (m_notes) m_notes->close();
}

QLineEdit* InvoiceScreen::searchField() const { return m_filters->searchField(); }

NotesTab* InvoiceScreen::notesTab() {
    // Off screen until its tab is chosen: made on the turn after the page's
    // first frame, or at once when asked for before that.
    if (!m_notesTab) {
        // Becomes index 1 of m_tabs, behind the invoices tab that build() added; selectTab()
        // counts on that order.
        m_notesTab = new NotesTab([this](const DebitCreditNote& note) { printNote(note); }, m_tabs);
        m_tabs->addWidget(m_notesTab);
        // Catches up on changes that came before the tab existed.
        if (m_notes) m_notesTab->setState(m_notes->state());
    }
    return m_notesTab;
}

// Makes the widgets without texts, wires them up and leaves the labels, the header and the tab's
// look to retranslate() at the end.
void InvoiceScreen::build() {
    auto* page = new QVBoxLayout(this);
    page->setSpacing(16);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(12);
    std::tie(m_invoicesTab, m_notesTabButton) = makeTabButtons(this);
    m_invoicesTab->setObjectName(QStringLiteral("invoicesTabButton"));
    m_invoicesTab->setOnPressed([this] { selectTab(0); });
    m_notesTabButton->setObjectName(QStringLiteral("notesTabButton"));
    m_notesTabButton->setOnPressed([this] { selectTab(1); });
    m_issueNote = new GradientIconButton(QString(), GradientIconButton::Variant::Primary, this);
    m_issueNote->setObjectName(QStringLiteral("issueNoteButton"));
    m_issueNote->setIcon(KitIcon::plus());
    m_issueNote->setOnPressed([this] {
        // Needs both the callback and a note holder; the empty id opens the form for no particular
        // invoice.
        if (m_openNoteForm && m_notes) m_openNoteForm(*m_notes, QString());
    });
    m_issueNote->setButtonHeight(44);
    tabs->addWidget(m_invoicesTab);
    tabs->addWidget(m_notesTabButton);
    tabs->addStretch(1);
    tabs->addWidget(m_issueNote);

    m_tabs = new QStackedWidget(this);
    auto* invoicesTab = new QWidget(m_tabs);
    auto* invoicesLayout = new QVBoxLayout(invoicesTab);
    // The page's own layout holds the margins, set in resizeEvent(); more here would indent the
    // tab against the header.
    invoicesLayout->setContentsMargins(0, 0, 0, 0);
    invoicesLayout->setSpacing(16);
    m_filters = new InvoiceFilterSection(invoicesTab);
    m_filters->setManager(m_manager);
    m_list = new InvoiceListSection(invoicesTab);
    invoicesLayout->addWidget(m_filters);
    // The stretch gives the list all the height that the filters leave.
    invoicesLayout->addWidget(m_list, 1);
    m_tabs->addWidget(invoicesTab);

    page->addLayout(tabs);
    page->addWidget(m_tabs, 1);

    connect(m_filters, &InvoiceFilterSection::searchEdited, this, &InvoiceScreen::onSearchEdited);
    connect(m_filters, &InvoiceFilterSection::searchSubmitted, this, [this](const QString& text) {
        // Enter applies the text at once. A pause still running would apply the field a second
        // time after it.
        m_searchPause.stop();
        applySearch(text);
    });
    connect(m_filters, &InvoiceFilterSection::clearSearchRequested, this, [this] {
        // Stopped before the field is emptied, for the same reason as on Enter.
        m_searchPause.stop();
        searchField()->clear();
        applySearch(QString());
    });
    connect(m_filters, &InvoiceFilterSection::filterTypeChosen, this,
            [this](InvoiceFilterType type) { m_invoices->setFilterType(type); });
    connect(m_filters, &InvoiceFilterSection::dateRequested, this, &InvoiceScreen::selectDate);
    connect(m_filters, &InvoiceFilterSection::clearFiltersRequested, this, &InvoiceScreen::clearFilters);
    connect(m_filters, &InvoiceFilterSection::deleteInvoicesRequested, this, &InvoiceScreen::deleteInvoices);
    connect(m_list, &InvoiceListSection::openRequested, this, &InvoiceScreen::openInvoice);
    connect(m_list, &InvoiceListSection::actionRequested, this, &InvoiceScreen::onCardAction);
    connect(m_list, &InvoiceListSection::moreWanted, this, [this] { m_invoices->loadMore(); });

    // Fills the empty labels, makes the header and shows the first tab, so it needs every widget
    // above.
    retranslate();
}

// Runs once from build() and again at each change of language. The filter bar and the list are not
// touched here.
void InvoiceScreen::retranslate() {
    const bool ar = uiIsArabic();
    setLayoutDirection(Localization::instance().layoutDirection());
    // The header takes its texts when it is made, so a new language means a new header.
    auto* header =
        new ScreenHeader({.title = Bilingual::pick(ar, QStringLiteral("الفواتير"), QStringLiteral("Invoices")),
                          .subtitle = Bilingual::pick(ar, QStringLiteral("عرض وطباعة الفواتير الصادرة"),
                                                      QStringLiteral("View and print issued invoices")),
                          .icon = KitIcon::receipt()},
                         this);
    header->setCurrentUser(m_headerUser);
    auto* page = static_cast<QVBoxLayout*>(layout());
    if (m_header) {
        // replaceWidget() hands back the old layout item, which is then ours to delete. The old
        // header itself stays a child of the page, so it needs its own deleteLater(). On the first
        // run there is nothing to replace, and the header goes in above the tab buttons.
        delete page->replaceWidget(m_header, header);
        m_header->deleteLater();
    } else {
        page->insertWidget(0, header);
    }
    m_header = header;
    m_invoicesTab->setLabel(invoicesTabLabel(ar));
    m_notesTabButton->setLabel(notesTabLabel(ar));
    m_issueNote->setLabel(Bilingual::pick(ar, QStringLiteral("إصدار إشعار"), QStringLiteral("Issue Note")));
    // Selects the current tab again, which on the first run sets the button variants and hides
    // Issue Note.
    selectTab(m_tab);
}

void InvoiceScreen::selectTab(int tab) {
    // Anything but 1 means the invoices: 2 or -1 gives 0.
    m_tab = tab == 1 ? 1 : 0;
    // Made before the switch, since the stack ignores an index it does not have yet.
    if (m_tab == 1) notesTab();
    m_tabs->setCurrentIndex(m_tab);
    m_invoicesTab->applyVariant(m_tab == 0 ? GradientIconButton::Variant::Primary
                                           : GradientIconButton::Variant::Secondary);
    m_notesTabButton->applyVariant(m_tab == 1 ? GradientIconButton::Variant::Primary
                                              : GradientIconButton::Variant::Secondary);
    m_issueNote->setVisible(m_tab == 1);
}

void InvoiceScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again each time the page returns to view; the sales are loaded on the first
    // one only. render() also reads this flag, to tell the state before the first read from the
    // one after it.
    if (m_loadedOnce) return;
    m_loadedOnce = true;
    // After the first frame, so the page appears before the store is read.
    QTimer::singleShot(0, this, [this] { m_invoices->loadSales(); });
}

void InvoiceScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Measured on the window, not on the page, so whatever stands beside the page does not change
    // the layout.
    m_wide = window()->width() >= kWideFrom;
    const int margin = m_wide ? 32 : 24;
    layout()->setContentsMargins(margin, margin, margin, margin);
    m_filters->setWide(m_wide);
}

void InvoiceScreen::render(const InvoiceState& state) {
    // Runs at every change of state, so whatever is added here must bear being repeated.
    m_filters->setState(state);
    m_list->setState(state, m_manager);
    // The notes tab, out of sight, is made once the first read's cards are
    // drawn, on a turn of its own: made while the read ran, it landed in the
    // same turn as the cards' first drawing and held the window past a frame.
    // Made on the turn after the read landed, it still came before the cards'
    // repaint, which the window posts behind every other event.
    if (m_loadedOnce && !state.loading && !m_notesTab && !m_notesTabQueued) {
        // Set once and not cleared, so later states do not queue the tab again. With no sales
        // there are no cards to wait for and a later turn will do; otherwise eventFilter() waits
        // for the list to paint. If staff choose the tab sooner, notesTab() makes it then and the
        // queued call just finds it.
        m_notesTabQueued = true;
        if (state.sales.isEmpty()) runOnLaterTurn(this, [this] { notesTab(); });
        else m_notesTabAfterCards = true;
    }
}

void InvoiceScreen::applySearch(const QString& text) { m_invoices->setSearchQuery(text); }

void InvoiceScreen::onSearchEdited(const QString& text) {
    // Stopping and starting again makes the pause run from the last key: with edits at 0, 300 and
    // 600 ms and a pause of 500, the search runs at 1100.
    m_searchPause.stop();
    // Emptying the field shows everything again at once.
    if (text.isEmpty()) applySearch(text);
    else m_searchPause.start();
}

// Called by m_scanner with a finished code, which is searched at once without the typing pause.
void InvoiceScreen::commitScan(const QString& code) { applySearch(code); }

// Says whether a key press belongs to the scanner. The filter sees every event of the application,
// so each test here rules out keys meant for something else.
bool InvoiceScreen::takesScannerKey(QObject* watched, const QKeyEvent* event) const {
    // A key held down repeats, which a scanner's keys do not count as; a hidden page takes none.
    if (event->isAutoRepeat() || !isVisible()) return false;
    // A dialog, a popup or another page over this one has the keys.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Drops events sent to objects that are not widgets, and those of other windows.
    if (!widget || widget->window() != window()) return false;
    // The key travels up from the focus widget through its parents: take it once.
    QWidget* focus = QApplication::focusWidget();
    // With a focus widget only that one counts, so a key a button passes up to its parents is not
    // collected again. With no focus only the window itself counts.
    if (focus ? widget != focus : !widget->isWindow()) return false;
    // The search field types for itself; collecting its keys as well would enter them twice.
    return focus != searchField();
}

// Does two jobs: waits for the cards' first paint to queue the notes tab, and collects the
// scanner's keys. Returning true ends the key here, returning false or the base result lets it go
// on.
bool InvoiceScreen::eventFilter(QObject* watched, QEvent* event) {
    if (m_notesTabAfterCards && event->type() == QEvent::Paint && watched == m_list->listView()->viewport()) {
        // Cleared before queuing, so one paint makes one call. The filter runs ahead of the paint
        // itself, hence the later turn.
        m_notesTabAfterCards = false;
        runOnLaterTurn(this, [this] { notesTab(); });
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (takesScannerKey(watched, key)) {
            // When the key was typed, however late a busy machine hands it over.
            const qint64 typedAt = key->timestamp() != 0 ? qint64(key->timestamp()) : m_keyClock.elapsed();
            // A scan's keys and its Enter are the scanner's alone: a button
            // left focused by a tap (Clear Filters, a date) never takes them.
            // Other keys go on to the rest of the application.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Asked before commitNow() closes the code, while the buffer still holds the keys
                // that the answer depends on.
                const bool endsScan = m_scanner.isScanEnter(typedAt);
                m_scanner.commitNow();
                // An Enter that ends a scan is swallowed so that it cannot press a focused button.
                // An Enter by hand goes on, and so does one in a text input.
                return endsScan && !isTextInput(QApplication::focusWidget());
            }
            // The key's name goes along with the text it typed: an unshifted A key has the text
            // "a" and the name "A". PortableText keeps the name the same in every language.
            const QString label = QKeySequence(key->key()).toString(QKeySequence::PortableText);
            const bool collected = m_scanner.collect(key->text(), label, typedAt);
            // Shown in the field, not applied as typing.
            if (collected) searchField()->setText(m_scanner.text());
            // Same rule as for Enter: a collected key is kept from buttons and the like, but a
            // text input still gets it.
            return collected && !isTextInput(QApplication::focusWidget());
        }
    }
    return QWidget::eventFilter(watched, event);
}

void InvoiceScreen::selectDate(bool start) {
    QWidget* anchor = start ? static_cast<QWidget*>(m_filters->fromButton()) : m_filters->toButton();
    // The popup answers later, when the page may already be closed.
    const QPointer<InvoiceScreen> self(this);
    DatePopup::open(anchor, Clock::today(), [self, start](std::optional<QDate> day) {
        if (!self || !day) return;
        const QDateTime midnight(*day, QTime(0, 0));
        // Read when the answer arrives, not when the popup opened. setDate() takes both ends, so
        // the one not chosen is passed on as it stands.
        const InvoiceState& state = self->m_invoices->state();
        if (start) self->m_invoices->setDate(midnight, state.endDate);
        else self->m_invoices->setDate(state.startDate, midnight);
    });
}

void InvoiceScreen::onCardAction(const Sale& sale, InvoiceCard::Action action) {
    switch (action) {
        case InvoiceCard::Action::refund:
            refundSale(sale);
            break;
        case InvoiceCard::Action::remove:
            deleteSale(sale);
            break;
        case InvoiceCard::Action::issueNote:
            issueNote(sale);
            break;
        case InvoiceCard::Action::print:
            printInvoice(sale);
            break;
    }
}

// Prints the document that build makes and reports the outcome in a toast. The result has three
// cases: an error, false for a cancelled dialog, and true when it was sent.
void InvoiceScreen::printRoll(const QString& jobName, const QString& sentText,
                              const std::function<pdf::Document()>& build) {
    // The page can be closed while the dialog is open, and the toast can go before it is
    // dismissed, so both are held by QPointer. After the dialog no member is touched until self is
    // checked.
    const QPointer<InvoiceScreen> self(this);
    const QPointer<MotionToast> progress = motionSnackBarInfo(this, Bilingual::pick("جاري الطباعة...", "Printing..."));
    // Never straight to the till's printer: staff choose where a copy goes.
    const Result<bool> printed = PrintingService::printWithDialog(jobName, [&build] { return PrintDocument(build()); });
    if (!self) return;
    if (progress) progress->dismiss();
    if (!printed) {
        motionSnackBarError(this, Bilingual::pick("خطأ في الطباعة: ", "Printing error: ") + printed.error().message);
        return;
    }
    // Cancelled: nothing went to a printer, and nothing claims so.
    if (*printed) motionSnackBarSuccess(this, sentText);
}

// Gathers what a document needs. A refund that names its original invoice also gets that sale
// looked up; in other cases, or when the lookup finds none, original stays empty.
InvoiceData InvoiceScreen::documentOf(const Sale& sale) const {
    std::optional<Sale> original;
    if (sale.isRefund() && sale.refundOriginalInvoiceId && m_storedSale)
        original = m_storedSale(*sale.refundOriginalInvoiceId);
    return InvoiceData::fromStoredSale(sale, uiIsArabic(), original);
}

void InvoiceScreen::printInvoice(const Sale& sale) {
    // Worked out once and copied into the builder, which then no longer depends on the card's
    // sale.
    const InvoiceData data = documentOf(sale);
    printRoll(QStringLiteral("Invoice ") + sale.id,
              Bilingual::pick("تم إرسال الفاتورة للطباعة", "Invoice sent to printer"),
              [data] { return InvoicePdfService::receiptDocument(data, 80); });
}

void InvoiceScreen::printNote(const DebitCreditNote& note) {
    printRoll(QStringLiteral("Note ") + note.id, Bilingual::pick("تم إرسال الإشعار للطباعة", "Note sent to printer"),
              [note] { return DebitCreditNotePdfService::receiptDocument(note); });
}

void InvoiceScreen::openInvoice(const Sale& sale) {
    // Checked before the preview is made, so that none is created with nowhere to go.
    if (!m_showPage) return;
    m_showPage(new InvoicePreviewScreen(documentOf(sale), false));
}

void InvoiceScreen::issueNote(const Sale& sale) {
    // Sales with invoiceTypeIndex 1 take no note, and refundSale() turns them away by the same
    // test.
    if (sale.invoiceTypeIndex == 1 || !m_openNoteForm || !m_notes) return;
    m_openNoteForm(*m_notes, sale.id);
}

void InvoiceScreen::refundSale(const Sale& sale) {
    if (sale.invoiceTypeIndex == 1 || !m_refund.refundableItems) return;
    const QPointer<InvoiceScreen> self(this);
    // The sale is copied into the callback, because the reference comes from the list and may not
    // last until the dialog is answered. No answer and an empty choice both leave the sale as it
    // is.
    PartialRefundDialog::ask(this, sale, m_refund, [self, sale](std::optional<QList<RefundItem>> chosen) {
        if (!self || !chosen || chosen->isEmpty()) return;
        const Result<Sale> refund = self->m_invoices->createPartialRefund(*chosen, sale);
        if (refund) motionSnackBarSuccess(self, Bilingual::pick("تم المرتجع بنجاح", "Refund completed successfully"));
        else motionSnackBarError(self, refund.error().message);
    });
}

void InvoiceScreen::deleteSale(const Sale& sale) {
    // Copied for the answer, which may come after the card's sale is gone.
    const QString id = sale.id;
    const QString message = uiIsArabic() ? QStringLiteral("هل أنت متأكد من حذف الفاتورة (#") + id +
                                               QStringLiteral(") نهائياً؟") + QString::fromUtf8(kCannotUndoAr)
                                         : QStringLiteral("Are you sure you want to delete invoice (#") + id +
                                               QStringLiteral(") permanently?") + QString::fromUtf8(kCannotUndoEn);
    const QPointer<InvoiceScreen> self(this);
    Prompt::question(
        this, deleteQuestion(Bilingual::pick("تأكيد حذف الفاتورة", "Confirm Delete Invoice"), message),
        [self, id](bool yes) {
            if (!self || !yes) return;
            const Result<void> deleted = self->m_invoices->deleteSale(id);
            if (deleted)
                motionSnackBarSuccess(self, Bilingual::pick("تم حذف الفاتورة بنجاح", "Invoice deleted successfully"));
            else
                motionSnackBarError(self, Bilingual::pick("فشل حذف الفاتورة: ", "Failed to delete invoice: ") +
                                              deleted.error().message);
        });
}

// Deletes by the date range and search in the current state, after a question that reads the dates
// out.
void InvoiceScreen::deleteInvoices() {
    const InvoiceState& state = m_invoices->state();
    // Asked before the question: a range that cannot be deleted is not offered for confirmation.
    if (const std::optional<QString> refused = InvoiceCubit::rangeRefusal(state.startDate, state.endDate)) {
        motionSnackBarError(this, *refused);
        return;
    }
    // Copies, since state refers to the holder's live state: what is deleted is the range the
    // question named, even if the filters change while it is open. Both dates are read below
    // without a check, so rangeRefusal() must refuse a range with an end missing.
    const auto start = state.startDate;
    const auto end = state.endDate;
    const QString searchQuery = state.searchQuery;
    const QString message =
        uiIsArabic()
            ? QStringLiteral("هل أنت متأكد من حذف جميع الفواتير من ") + spokenDate(*start) + QStringLiteral(" إلى ") +
                  spokenDate(*end) + QStringLiteral("؟") + QString::fromUtf8(kCannotUndoAr)
            : QStringLiteral("Are you sure you want to delete all invoices from ") + spokenDate(*start) +
                  QStringLiteral(" to ") + spokenDate(*end) + QStringLiteral("?") + QString::fromUtf8(kCannotUndoEn);
    const QPointer<InvoiceScreen> self(this);
    Prompt::question(
        this, deleteQuestion(Bilingual::pick("تأكيد حذف الفواتير", "Confirm Delete Invoices"), message),
        [self, start, end, searchQuery](bool yes) {
            if (!self || !yes) return;
            // The search text goes along with the dates as it stood when the question was asked.
            const Result<void> deleted = self->m_invoices->deleteInvoices(start, end, searchQuery);
            if (deleted)
                motionSnackBarSuccess(self, Bilingual::pick("تم حذف الفواتير بنجاح", "Invoices deleted successfully"));
            else
                motionSnackBarError(self, Bilingual::pick("فشل حذف الفواتير: ", "Failed to delete invoices: ") +
                                              deleted.error().message);
        });
}

void InvoiceScreen::clearFilters() {
    // The timer and the scanner are stopped first, so that neither brings the old text back after
    // the reset.
    m_searchPause.stop();
    m_scanner.cancel();
    searchField()->clear();
    m_invoices->resetFilters();
}
