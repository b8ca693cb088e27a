#pragma once

// Plugs the features' pages into the main window's entries and gives the
// settings pages their way back to the login page. Called once when the
// root view is made, before any main window opens.
void registerAppPages();

struct DailyReport;
class QWidget;
// The report page at the end of a day's close: leaving it signs the user
// out to the login page.
QWidget* makeDayReportPage(const DailyReport& report);
// The side bar's sessions page: the history of business days.
QWidget* makeSessionsPage();
// The same history as a page of its own, with a bar to go back.
QWidget* makeSessionHistoryPage();
