#pragma once

// Plugs the features' pages into the main window's entries and gives the
// settings pages their way back to the login page. Called once when the
// root view is made, before any main window opens.
void registerAppPages();
