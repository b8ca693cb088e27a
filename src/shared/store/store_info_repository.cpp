/*
 * Runs each settings call inside a try block, so that an exception from the data source reaches
 * the caller as a failed Result with an Arabic message, and stores the defaults when a read finds
 * no row.
 */
#include "shared/store/store_info_repository.h"

#include "core/error/exceptions.h"

StoreInfoRepository::StoreInfoRepository(std::shared_ptr<StoreInfoDataSource> dataSource)
    : m_dataSource(std::move(dataSource)) {}

StoreInfoRepository::StoreInfoRepository(StoreAccess store)
    : StoreInfoRepository(std::make_shared<StoreInfoDataSource>(std::move(store))) {}

Result<StoreInfo> StoreInfoRepository::getStoreInfo() {
    try {
        if (auto stored = m_dataSource->getStoreInfo()) return *stored;
        StoreInfo defaults = m_dataSource->getDefaultStoreInfo();
        // If this save throws, the caller gets the read failure and not the defaults, so settings
        // that were not stored are not handed out.
        m_dataSource->saveStoreInfo(defaults);
        return defaults;
    } catch (const std::exception& e) {
        return fail(CacheFailure(QStringLiteral("فشل في جلب معلومات المتجر: ") + exceptionText(e)));
    }
}

Result<void> StoreInfoRepository::saveStoreInfo(const StoreInfo& info) {
    try {
        m_dataSource->saveStoreInfo(info);
        return {};
    } catch (const std::exception& e) {
        return fail(CacheFailure(QStringLiteral("فشل في حفظ معلومات المتجر: ") + exceptionText(e)));
    }
}
