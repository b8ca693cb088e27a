// Planted for the check's own test: a screen that reads the registry and the alerts.
#include "features/a/ui/a_screen.h"

AScreen::AScreen(QWidget* parent) : QWidget(parent) {
    m_cubit = &getIt().get<ACubit>();
    connect(&StockAlertsHub::instance(), &StockAlertsHub::alertsChanged, this, [] {});
}
