/*
 * Builds the long-lived services and enters them in the registry, where the rest of the program
 * looks them up. setup() has to run exactly once, since a second registration of a type throws.
 */
#include "core/di/setup.h"

#include "core/di/service_locator.h"
#include "core/services/activity_logger.h"
#include "core/session/session_manager.h"
#include "features/sessions/data/session_repository_impl.h"
#include "features/settings/data/store_info_data_source.h"
#include "features/settings/data/store_info_repository.h"

StoreInfoRepository* storeInfoRepositoryVariable() {
    return getIt().isRegistered<StoreInfoRepository>() ? &getIt().get<StoreInfoRepository>() : nullptr;
}

void setup() {
    auto& registry = getIt();

    registry.registerSingleton<ActivityLogger>(ActivityLogger::instance());

    auto sessions = std::make_shared<SessionRepositoryImpl>();
    registry.registerSingleton<SessionRepositoryImpl>(sessions);
    // The manager gets the object, not a share in it; the registry entry made just above holds the
    // repository after this function returns.
    SessionManager::instance().initialize(*sessions);
    registry.registerSingleton<SessionManager>(SessionManager::instance());

    auto storeInfo = std::make_shared<StoreInfoRepository>(std::make_shared<StoreInfoDataSource>());
    registry.registerSingleton<StoreInfoRepository>(storeInfo);
}
