#pragma once

#include "core/data/persistence/store_access.h"
#include "core/data/sqlite/sqlite_types.h"
#include "shared/store/store_info.h"

#include <QString>

#include <optional>
#include <stdexcept>

// Raised by the data source; the text already names the failed step.
class StoreInfoException : public std::runtime_error {
public:
    explicit StoreInfoException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Reads and writes the one settings row.
class StoreInfoDataSource {
public:
    explicit StoreInfoDataSource(StoreAccess store) : m_store(std::move(store)) {}
    static inline const QString kRowId = QStringLiteral("store_settings_singleton");
    static inline const QString kTable = QStringLiteral("store_settings");

    virtual ~StoreInfoDataSource() = default;

    // The stored settings, or nothing when the row does not exist yet. Throws StoreInfoException.
    virtual std::optional<StoreInfo> getStoreInfo();
    virtual StoreInfo getDefaultStoreInfo() const;
    // Writes every column; a file of the first layout gets the columns it has. Throws StoreInfoException.
    virtual void saveStoreInfo(const StoreInfo& info);

    static StoreInfo fromRow(const SqlRow& row);

private:
    StoreAccess m_store;
};
