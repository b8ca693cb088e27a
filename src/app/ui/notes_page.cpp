#include "app/ui/notes_page.h"

#include "core/data/persistence/persistence_manager.h"
#include "core/di/service_locator.h"
#include "core/services/activity_logger.h"
#include "core/ui/navigation/app_navigator.h"
#include "features/auth/state/user_cubit.h"
#include "features/notes/data/debit_credit_note_repository.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "features/notes/ui/debit_credit_note_form_screen.h"
#include "features/products/data/product_repository_imp.h"
#include "shared/sale_record/sales_repository.h"
#include "shared/business_day/session_manager.h"
#include "shared/store/settings_cubit.h"

std::unique_ptr<DebitCreditNoteCubit> makeDebitCreditNoteCubit(QObject* parent) {
    auto cubit = std::make_unique<DebitCreditNoteCubit>(
        DebitCreditNoteCubit::Dependencies{
            getIt().getShared<DebitCreditNoteRepository>(),
            getIt().getShared<SalesRepository>(),
            std::make_shared<ProductRepositoryImp>(globalStoreAccess()),
            [](const QString& userName) { return SessionManager::instance().ensureSessionId(userName); },
            [](const QString& description, const QString& sessionId, const QString& userName) {
                ActivityLogger::instance().logActivity(description, sessionId, ActivityType::sale, userName);
            },
            nullptr},
        parent);
    cubit->loadAllNotes();
    return cubit;
}

DebitCreditNoteFormScreen* makeDebitCreditNoteForm(DebitCreditNoteCubit& cubit, const QString& initialInvoiceId,
                                                   QWidget* parent) {
    auto* form = new DebitCreditNoteFormScreen(
        DebitCreditNoteFormScreen::Dependencies{
            &cubit,
            []() -> std::optional<StoreInfo> {
                if (!getIt().isRegistered<SettingsCubit>()) return std::nullopt;
                return getIt().get<SettingsCubit>().storeInfo();
            },
            []() -> std::pair<QString, QString> {
                if (!getIt().isRegistered<UserCubit>()) return {};
                const User& user = getIt().get<UserCubit>().user();
                return {user.name, user.username};
            },
            initialInvoiceId},
        parent);
    QObject::connect(form, &DebitCreditNoteFormScreen::closeRequested, form, [form] {
        if (AppNavigator::instance().current() == form) AppNavigator::instance().pop();
    });
    return form;
}
