#include "features/sales/domain/sales_keys.h"

SalesKeyDecision decideSalesKey(const SalesKeyPress& press, const SalesKeyContext& context) {
    // A held key must not fill the buffer or start a checkout over and over.
    if (press.autoRepeat) return {};
    // Whatever a dialog is open for (payment, discount, price, note), the
    // keys are its own: nothing here may change the cart or the order under it.
    if (context.modalOpen) return {};

    const bool mainEnter = press.key == Qt::Key_Return && !press.keypad;
    const bool anyEnter = press.key == Qt::Key_Return || press.key == Qt::Key_Enter;
    switch (press.key) {
        case Qt::Key_F1:
            return {SalesKeyAction::FocusSearch, true};
        case Qt::Key_F2:
            return {SalesKeyAction::ToggleOrderType, true};
        case Qt::Key_F4:
            return {SalesKeyAction::Checkout, true};
        default:
            break;
    }
    // A scanner ends every code with Enter; that Enter commits the code,
    // also in the search field, and must never open the payment for the cart.
    if (anyEnter && context.scanPending && !context.otherFieldFocused) return {SalesKeyAction::CommitScan, true};
    if (mainEnter && context.cartHasLines && !context.searchFocused) return {SalesKeyAction::Checkout, true};
    switch (press.key) {
        case Qt::Key_F5:
            return {SalesKeyAction::SaveOrder, true};
        case Qt::Key_F7:
            return {SalesKeyAction::NoteDialog, true};
        case Qt::Key_Escape:
            // A search typed and no longer wanted goes first; the cart stays.
            if (context.searchFocused && context.searchHasText) return {SalesKeyAction::ClearSearch, true};
            return {context.cartHasLines ? SalesKeyAction::ClearCart : SalesKeyAction::None, true};
        default:
            break;
    }
    if (context.otherFieldFocused) return {};
    if (context.searchFocused) {
        if (anyEnter) return {};
        return {SalesKeyAction::WatchTypedKey, false};
    }
    if (anyEnter) return {SalesKeyAction::CommitScan, false};
    return {SalesKeyAction::CollectKey, false};
}
