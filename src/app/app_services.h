#pragma once

#include "core/data/persistence/store_access.h"

#include <functional>
#include <memory>

class ActivityLogger;
class ArpCubit;
class ArpRepository;
class BackupManager;
class DebitCreditNoteRepository;
class InvoiceCubit;
class LocaleCubit;
class NotificationsCubit;
class ProductCubit;
class SalesRepositoryImpl;
class SavedOrdersRepository;
class SessionManager;
class SessionRepositoryImpl;
class SettingsCubit;
class StockCubit;
class StockSummaryCubit;
class StoreInfoRepository;
class UserCubit;
class UserRepositoryInt;

// A service made on first use: its maker may read what is not there yet when
// the set is built (the store opens after). Used on the UI thread only.
template <class T>
class LazyService {
public:
    LazyService() = default;
    explicit LazyService(std::function<std::shared_ptr<T>()> make) : m_make(std::move(make)) {}

    // Whether there is one to have (made or still to make).
    explicit operator bool() const { return m_instance || m_make; }
    bool made() const { return m_instance != nullptr; }
    T* get() {
        if (!m_instance && m_make) m_instance = m_make();
        return m_instance.get();
    }
    std::shared_ptr<T> shared() {
        get();
        return m_instance;
    }

private:
    std::function<std::shared_ptr<T>()> m_make;
    std::shared_ptr<T> m_instance;
};

// The long-lived repositories and state holders of the application, made once
// at start (see setup()) and handed to the pages that use them. A member left
// empty is a service this run does not have (a test's partial set); the pages
// go on without it as they always did.
struct AppServices {
    StoreAccess store;
    ActivityLogger* activityLog = nullptr;
    SessionManager* days = nullptr;
    std::shared_ptr<SessionRepositoryImpl> sessions;
    std::shared_ptr<UserRepositoryInt> userRepository;
    std::shared_ptr<UserCubit> users;
    std::shared_ptr<ProductCubit> products;
    std::shared_ptr<SalesRepositoryImpl> sales;
    LazyService<SavedOrdersRepository> savedOrders;
    std::shared_ptr<DebitCreditNoteRepository> notes;
    std::shared_ptr<StockCubit> stock;
    std::shared_ptr<InvoiceCubit> invoices;
    std::shared_ptr<NotificationsCubit> alerts;
    std::shared_ptr<ArpRepository> analytics;
    std::shared_ptr<ArpCubit> analyticsCubit;
    // A new stock valuation holder for each visit of its page.
    std::function<std::shared_ptr<StockSummaryCubit>()> makeStockSummary;
    std::shared_ptr<StoreInfoRepository> storeInfo;
    std::shared_ptr<LocaleCubit> locale;
    // Made once the store is open: its maker reads the stored settings.
    LazyService<SettingsCubit> settings;
    // Set by the storage start once the store is open.
    BackupManager* backups = nullptr;
};
