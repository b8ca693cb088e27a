/*
 * Wires the debit and credit notes feature to the application: one function makes the state
 * holder, the other a form working on a holder the caller already has. Saving goes through the
 * holder, which is given functions for finding the business day's session and for logging under
 * it. The form only borrows the holder and reads the store details and the signing user through
 * functions.
 */
#include "app/ui/notes_page.h"

#include "core/data/persistence/persistence_manager.h"
#include "app/app_services.h"
#include "core/services/activity_logger.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/notes/data/debit_credit_note_repository.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "features/notes/ui/debit_credit_note_form_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "shared/sale_record/sales_repository_impl.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"

#include <QPointer>

std::unique_ptr<DebitCreditNoteCubit> makeDebitCreditNoteCubit(const AppServices& services, QObject* parent) {
    auto cubit = std::make_unique<DebitCreditNoteCubit>(
        DebitCreditNoteCubit::Dependencies{
            services.notes, services.sales, std::make_shared<ProductRepositoryImp>(globalStoreAccess()),
            [](const QString& userName) { return SessionManager::instance().ensureSessionId(userName); },
            [](const QString& description, const QString& sessionId, const QString& userName) {
                ActivityLogger::instance().logActivity(description, sessionId, ActivityType::sale, userName);
            },
            nullptr},
        parent);
    cubit->loadAllNotes();
    return cubit;
}

// Both references are kept beyond this call, the services by address inside a function, so they
// must outlive the form.
DebitCreditNoteFormScreen* makeDebitCreditNoteForm(AppServices& services, DebitCreditNoteCubit& cubit,
                                                   const QString& initialInvoiceId, QWidget* parent) {
    auto* form = new DebitCreditNoteFormScreen(
        DebitCreditNoteFormScreen::Dependencies{
            &cubit,
            [set = &services]() -> std::optional<StoreInfo> {
                // Looked up on each call rather than copied, so store details changed while the
                // form is open are seen by the next call.
                SettingsCubit* settings = set->settings.get();
                return settings ? settings->storeInfo() : std::nullopt;
            },
            [users = QPointer<UserCubit>(services.users.get())]() -> std::pair<QString, QString> {
                // The guarded pointer turns null once the user holder is destroyed; the form then
                // gets two empty names.
                if (!users) return {};
                const User& user = users->user();
                return {user.name, user.username};
            },
            initialInvoiceId},
        parent);
    QObject::connect(form, &DebitCreditNoteFormScreen::closeRequested, form, [form] {
        // Pops only while the form is the page on top. Otherwise a repeated close request, or one
        // arriving under another page, would take the wrong page off the stack.
        if (AppNavigator::instance().current() == form) AppNavigator::instance().pop();
    });
    return form;
}
