// Planted for the check's own test: the application wires the services.
#include "app/setup.h"

void setup() {
    getIt().registerSingleton<SessionManager>(SessionManager::instance());
    ActivityLogger::instance().setStore(globalStoreAccess());
}
