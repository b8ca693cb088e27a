#pragma once

#include "core/error/failure.h"

#include <QString>

// Where the interface language is kept between runs: the language column of
// the store-settings row. Saving changes that one column and keeps the rest
// of the settings as they are.
class LanguageStore {
public:
    virtual ~LanguageStore() = default;

    virtual Result<QString> loadLanguage() = 0;
    virtual Result<void> saveLanguage(const QString& languageCode) = 0;
};
