#pragma once

#include "core/ui/components/kit_icon.h"
#include "shared/sale_record/payment_methods.h"

// The kit's drawing of a payment method.
KitIcon paymentMethodIcon(PaymentMethod::Icon icon);
