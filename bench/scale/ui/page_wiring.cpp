/*
 * Installs the scale store, puts fresh application services on it with a manager in the context,
 * then turns the event loop until no pooled read is active.
 */
#include "scale/ui/page_wiring.h"

#include "app/setup.h"
#include "support/app_services_access.h"
#include "core/services/activity_logger.h"
#include "core/state/worker_pools.h"
#include "shared/business_day/session_manager.h"
#include "scale/scale_store.h"
#include "scale/ui/till_app.h"

#include <QThreadPool>

PageWiring::PageWiring() {
    ScaleStore::get().install();
    releaseAppServices();
    useAppServices(setup());
    SessionManager::instance().loadSession();
    context.isManager = true;
    User manager;
    manager.username = QStringLiteral("admin");
    manager.name = QStringLiteral("Admin");
    manager.userType = UserType::manager;
    context.currentUser = manager;
    ActivityLogger::instance().setActor(manager.username);
    TillApp::waitFor([] { return readPool().activeThreadCount() == 0; });
}

PageWiring::~PageWiring() {
    // Drained before the services go, so no pooled read is still running when they are released.
    readPool().waitForDone();
    releaseAppServices();
}
