#include "core/di/service_locator.h"

ServiceLocator& getIt() {
    static ServiceLocator* registry = new ServiceLocator();  // lives until the process ends
    return *registry;
}
