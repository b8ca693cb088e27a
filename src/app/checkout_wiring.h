#pragma once

#include "features/sales/domain/checkout_environment.h"

// What checkout and held orders use in the application: the loaded store
// settings of the settings holder and the reloads of the product and invoice
// holders, the rest as CheckoutEnvironment::withDefaults.
CheckoutEnvironment checkoutEnvironment();
