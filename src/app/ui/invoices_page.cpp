#include "app/ui/invoices_page.h"

#include "app/setup.h"
#include "app/ui/notes_page.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/dashboard/ui/dashboard_pages.h"
#include "features/invoice/domain/refund_calculation_service.h"
#include "features/invoice/state/invoice_cubit.h"
#include "features/invoice/ui/invoice_screen.h"
#include "features/notes/data/debit_credit_note_repository.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "features/notes/ui/debit_credit_note_form_screen.h"
#include "shared/sale_record/sales_repository_impl.h"

InvoiceScreen* makeInvoicesPage(AppServices& services, const DashboardPageContext& context, QWidget* parent) {
    std::shared_ptr<SalesRepository> sales = services.sales;
    InvoiceScreen::Dependencies deps;
    deps.invoices = std::make_unique<InvoiceCubit>(invoiceCubitDependencies(services, sales));
    deps.notes = makeDebitCreditNoteCubit(services);
    deps.isManager = context.isManager;
    if (context.currentUser) {
        const User& user = *context.currentUser;
        deps.headerUser = {user.name, user.photoPath.value_or(QString()), context.isManager};
    }
    // What credit notes took back is no longer there to refund.
    std::shared_ptr<DebitCreditNoteRepository> notes = services.notes;
    deps.refund = PartialRefundDialog::Dependencies::over(std::make_shared<RefundCalculationService>(
        sales, [notes](const QString& saleId) { return notes->creditedQuantities(saleId); }));
    // The form shares the page's note holder: a note saved there is listed
    // on the notes tab when the form closes.
    deps.openNoteForm = [set = &services](DebitCreditNoteCubit& notes, const QString& invoiceId) {
        AppNavigator::instance().push(makeDebitCreditNoteForm(*set, notes, invoiceId));
    };
    deps.showPage = [](QWidget* page) { AppNavigator::instance().push(page); };
    // One row by its key: short at any store size.
    deps.storedSale = [sales](const QString& id) -> std::optional<Sale> {
        Result<std::optional<Sale>> sale = sales->getSaleById(id);
        return sale ? *sale : std::nullopt;
    };
    return new InvoiceScreen(std::move(deps), parent);
}
