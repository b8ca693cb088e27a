#pragma once

#include "core/services/pdf/pdf_document.h"
#include "core/ui/components/screen_header.h"
#include "shared/documents/invoice_data.h"
#include "features/invoice/state/invoice_state.h"
#include "features/invoice/ui/invoice_card.h"
#include "features/invoice/ui/partial_refund_dialog.h"
#include "core/theme/responsive_helper.h"

#include "features/sales/domain/scanner_buffer.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DebitCreditNoteCubit;
class GradientIconButton;
class InvoiceCubit;
class InvoiceFilterSection;
class InvoiceListSection;
class NotesTab;
class QLineEdit;
class QStackedWidget;
struct DebitCreditNote;

// The invoices page: the stored sales and refunds with their filters, and
// the issued debit and credit notes. Staff find a sale by typing or by
// scanning its number anywhere on the page, reprint it, open it as an A4
// invoice, refund part of it or issue a note against it; a manager deletes
// one or every invoice of a date range.
class InvoiceScreen final : public QWidget {
    Q_OBJECT
public:
    // A scanner's keys come within this of each other; a pause this long ends the code.
    static constexpr int kScanSilenceMs = ScannerBuffer::kSilenceMs;
    // Typing in the search field is applied after this pause.
    static constexpr int kSearchPauseMs = 500;
    // From this window width the page takes its wide layout.
    static constexpr int kWideFrom = Breakpoints::kWide;

    struct Dependencies {
        // The page's own holders, made for this visit and closed with it.
        std::unique_ptr<InvoiceCubit> invoices;
        std::unique_ptr<DebitCreditNoteCubit> notes;
        bool isManager = false;
        HeaderUser headerUser;
        // What is left to refund of a sale's lines.
        PartialRefundDialog::Dependencies refund;
        // Opens the note form over the page's note holder, for a sale or none (empty id).
        std::function<void(DebitCreditNoteCubit& notes, const QString& invoiceId)> openNoteForm;
        // Shows a page over the main window: the A4 invoice.
        std::function<void(QWidget* page)> showPage;
        // A stored sale by its number, or none: the sale a refund's documents cite.
        std::function<std::optional<Sale>(const QString& id)> storedSale;
    };

    explicit InvoiceScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~InvoiceScreen() override;

    // Draws the page's buttons, bar and cards once out of sight, a part per
    // turn (while the login screen waits), so that the first visit finds
    // their shadows, icons and fonts at hand. Pending work until done.
    static void drawAhead();

    InvoiceCubit& invoices() const { return *m_invoices; }
    DebitCreditNoteCubit* notes() const { return m_notes.get(); }
    bool isManager() const { return m_manager; }
    int selectedTab() const { return m_tab; }
    void selectTab(int tab);

    InvoiceFilterSection* filterSection() const { return m_filters; }
    InvoiceListSection* listSection() const { return m_list; }
    NotesTab* notesTab();
    GradientIconButton* invoicesTabButton() const { return m_invoicesTab; }
    GradientIconButton* notesTabButton() const { return m_notesTabButton; }
    GradientIconButton* issueNoteButton() const { return m_issueNote; }
    QLineEdit* searchField() const;
    bool wideLayout() const { return m_wide; }

    // The card actions.
    void printInvoice(const Sale& sale);
    void openInvoice(const Sale& sale);
    void refundSale(const Sale& sale);
    void issueNote(const Sale& sale);
    void deleteSale(const Sale& sale);
    void deleteInvoices();
    void clearFilters();
    void printNote(const DebitCreditNote& note);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void retranslate();
    void render(const InvoiceState& state);
    void applySearch(const QString& text);
    void onSearchEdited(const QString& text);
    void commitScan(const QString& code);
    void selectDate(bool start);
    void onCardAction(const Sale& sale, InvoiceCard::Action action);
    // Whether a key outside the search field is the scanner's.
    bool takesScannerKey(QObject* watched, const QKeyEvent* event) const;
    void printRoll(const QString& jobName, const QString& sentText, const std::function<pdf::Document()>& build);
    // What the documents of a stored sale or refund print.
    InvoiceData documentOf(const Sale& sale) const;

    std::unique_ptr<InvoiceCubit> m_invoices;
    std::unique_ptr<DebitCreditNoteCubit> m_notes;
    const bool m_manager;
    HeaderUser m_headerUser;
    PartialRefundDialog::Dependencies m_refund;
    std::function<void(DebitCreditNoteCubit&, const QString&)> m_openNoteForm;
    std::function<void(QWidget*)> m_showPage;
    std::function<std::optional<Sale>(const QString&)> m_storedSale;

    int m_tab = 0;
    bool m_wide = true;
    bool m_loadedOnce = false;
    bool m_notesTabQueued = false;
    // The notes tab waits for the list's first drawing of its cards.
    bool m_notesTabAfterCards = false;
    // The keys a scanner types while the search field is not focused.
    ScannerBuffer m_scanner;
    // When each key reached the page, for keys made without a time of their own.
    QElapsedTimer m_keyClock;
    QTimer m_searchPause;

    ScreenHeader* m_header = nullptr;
    GradientIconButton* m_invoicesTab = nullptr;
    GradientIconButton* m_notesTabButton = nullptr;
    GradientIconButton* m_issueNote = nullptr;
    QStackedWidget* m_tabs = nullptr;
    InvoiceFilterSection* m_filters = nullptr;
    InvoiceListSection* m_list = nullptr;
    NotesTab* m_notesTab = nullptr;
};
