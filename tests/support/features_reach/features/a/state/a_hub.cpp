// Planted for the check's own test: the accessor's own definition is no use of it.
#include "features/a/state/a_hub.h"

StockAlertsHub& StockAlertsHub::instance() {
    static StockAlertsHub hub;
    return hub;
}
