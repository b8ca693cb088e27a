#pragma once

#include "app/app_services.h"

#include <memory>

// The set of services a test runs over: the one setup() made, or the one a
// test environment built with its fakes. Held here until the test lets it go;
// one never let go lives until the process ends, as the application's own does.
inline std::shared_ptr<AppServices>& heldAppServices() {
    static auto* held = new std::shared_ptr<AppServices>();
    return *held;
}
inline std::shared_ptr<AppServices> appServicesShared() { return heldAppServices(); }
inline AppServices& appServices() { return *heldAppServices(); }

// Makes `services` the set the test runs over.
inline void useAppServices(std::shared_ptr<AppServices> services) { heldAppServices() = std::move(services); }
// Lets the set go, and with it every service only it holds.
inline void releaseAppServices() { heldAppServices().reset(); }
