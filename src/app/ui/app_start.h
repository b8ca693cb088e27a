#pragma once

#include <QString>

class AppWindow;

// The start as far as the startup screen: the window prepared and shown, the
// services registered, the storage started (waited for at most its limit),
// the startup screen in the window, fading to the root view when the splash
// has had its time. Throws what its steps do not handle themselves.
void startApplication(AppWindow& window);

// The bare page in place of the start that failed: the toolkit's default
// look, English, left to right.
void showStartupError(AppWindow& window, const QString& error);
