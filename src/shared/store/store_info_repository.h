#pragma once

#include "core/error/failure.h"
#include "shared/store/store_info.h"
#include "shared/store/store_info_data_source.h"

#include <memory>

// The store settings for the rest of the system: failures in the user's
// terms, and the row created with defaults on first read.
class StoreInfoRepository {
public:
    explicit StoreInfoRepository(std::shared_ptr<StoreInfoDataSource> dataSource);
    explicit StoreInfoRepository(StoreAccess store);
    virtual ~StoreInfoRepository() = default;

    virtual Result<StoreInfo> getStoreInfo();
    virtual Result<void> saveStoreInfo(const StoreInfo& info);

private:
    std::shared_ptr<StoreInfoDataSource> m_dataSource;
};
