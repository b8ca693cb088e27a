/*
 * Maps a payment method's icon value to the kit's drawing, and gives a default-built KitIcon for
 * none.
 */
#include "shared/sale_record/ui/payment_method_icon.h"

KitIcon paymentMethodIcon(PaymentMethod::Icon icon) {
    switch (icon) {
        case PaymentMethod::Icon::cash:
            return KitIcon::cash();
        case PaymentMethod::Icon::creditCard:
            return KitIcon::creditCard();
        case PaymentMethod::Icon::card:
            return KitIcon::card();
        case PaymentMethod::Icon::none:
            break;
    }
    return KitIcon();
}
