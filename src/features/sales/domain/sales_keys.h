#pragma once

#include <QString>
#include <Qt>

// The sales screen's keyboard rules, apart from any widget: what one key
// press does given what has the focus and what the cart holds.
enum class SalesKeyAction {
    None,
    FocusSearch,      // F1
    ToggleOrderType,  // F2
    Checkout,         // F4, or Enter with a cart and the search field not focused
    SaveOrder,        // F5
    NoteDialog,       // F7
    ClearCart,        // Escape (only with lines in the cart), not in a filled search field
    ClearSearch,      // Escape in the search field while it holds text
    CommitScan,       // Enter / keypad Enter
    CollectKey,       // any other key, no text field focused: the key is the scanner's
                      // (consumed when it went into the code, so a focused button never gets it)
    WatchTypedKey,    // a key typed into the search field: the field's, watched for a scanner's run
};

struct SalesKeyPress {
    int key = 0;          // a Qt::Key
    bool keypad = false;  // the key came from the numeric keypad
    bool autoRepeat = false;
};

struct SalesKeyContext {
    bool cartHasLines = false;
    bool searchFocused = false;
    // The search field holds text.
    bool searchHasText = false;
    // A text field other than the search field has the focus.
    bool otherFieldFocused = false;
    // A modal dialog is open over the screen.
    bool modalOpen = false;
    // A code was collected (with no field focused, or as a fast run in the
    // search field), or the pause has just committed one: the Enter that
    // follows ends that code.
    bool scanPending = false;
};

struct SalesKeyDecision {
    SalesKeyAction action = SalesKeyAction::None;
    // A handled key goes no further; an unhandled one reaches the focused control.
    bool handled = false;
    bool operator==(const SalesKeyDecision&) const = default;
};

// Only key-down events are passed in; repeats are never acted on.
SalesKeyDecision decideSalesKey(const SalesKeyPress& press, const SalesKeyContext& context);
