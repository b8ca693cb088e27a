#pragma once

#include "app/app_services.h"
#include "core/di/service_locator.h"

#include <memory>

// The set of services the test runs over: the one setup() made, or the one a
// test environment built with its fakes. The registry keeps it, so a reset of
// the registry lets it go as it lets go of every service.
inline std::shared_ptr<AppServices> appServicesShared() { return getIt().getShared<AppServices>(); }
inline AppServices& appServices() { return getIt().get<AppServices>(); }

// Makes `services` the set the test runs over.
inline void useAppServices(std::shared_ptr<AppServices> services) {
    getIt().registerSingleton<AppServices>(std::move(services));
}
