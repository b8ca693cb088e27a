#pragma once

#include "features/sales/domain/checkout_environment.h"

struct AppServices;

// What checkout and held orders use in the application: the loaded store
// settings of the settings holder and the reloads of the product and invoice
// holders of `services`, the rest as CheckoutEnvironment::withDefaults. The
// set must outlive what this is given to.
CheckoutEnvironment checkoutEnvironment(AppServices& services);
