/*
 * Forwards test calls to inner steps of the login widgets, so a test can open a dialog, move the
 * wizard or read an amount without sending clicks. The helpers act on the live widget they are
 * given. The rating reset takes no widget, because the chosen rating outlives the dialog it was
 * picked in.
 */
#pragma once

#include "features/auth/ui/about/star_rating_widget.h"
#include "features/auth/ui/login_screen.h"
#include "features/auth/ui/opening_cash_dialog.h"
#include "features/auth/ui/wizard/setup_wizard_screen.h"

class LoginScreenTestAccess {
public:
    static void showPasswordDialog(LoginScreen& screen, const User& user) { screen._showPasswordDialog(user); }
    static void confirmExit(LoginScreen& screen) { screen._confirmExit(); }
    static void showAboutDialog(LoginScreen& screen, bool isAr) { screen._showAboutDialog(isAr); }
};

class SetupWizardTestAccess {
public:
    static void next(SetupWizardScreen& wizard) { wizard._next(); }
    static void back(SetupWizardScreen& wizard) { wizard._back(); }
    static void pickLogo(SetupWizardScreen& wizard) { wizard._pickLogo(); }
};

class OpeningCashDialogTestAccess {
public:
    static double amount(const OpeningCashDialog& dialog) { return dialog._amount(); }
};

class StarRatingTestAccess {
public:
    static void handleRating(StarRatingWidget& widget, int stars) { widget._handleRating(stars); }
    // Forgets the rating, as a restart does.
    static void reset() { StarRatingWidget::_reset(); }
};
