#include "app/store_info_language_store.h"

#include "shared/store/store_info_repository.h"

StoreInfoLanguageStore::StoreInfoLanguageStore(std::shared_ptr<StoreInfoRepository> repository)
    : m_repository(std::move(repository)) {}

Result<QString> StoreInfoLanguageStore::loadLanguage() {
    const Result<StoreInfo> info = m_repository->getStoreInfo();
    if (!info) return fail(info.error());
    return info->language;
}

Result<void> StoreInfoLanguageStore::saveLanguage(const QString& languageCode) {
    // Without the current row there is nothing safe to write back: saving a
    // default record here would wipe the store's settings.
    const Result<StoreInfo> info = m_repository->getStoreInfo();
    if (!info) return fail(info.error());
    return m_repository->saveStoreInfo(info->copyWith(languageCode));
}
