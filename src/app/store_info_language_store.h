#pragma once

#include "core/locale/language_store.h"

#include <memory>

class StoreInfoRepository;

// The interface language kept in the store-settings row: loading reads the
// row's language, saving reads the row, changes only its language and writes
// it back, so the other settings stay as they were.
class StoreInfoLanguageStore final : public LanguageStore {
public:
    explicit StoreInfoLanguageStore(std::shared_ptr<StoreInfoRepository> repository);

    Result<QString> loadLanguage() override;
    Result<void> saveLanguage(const QString& languageCode) override;

private:
    std::shared_ptr<StoreInfoRepository> m_repository;
};
