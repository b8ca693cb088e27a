#pragma once

struct AppServices;
struct DailyReport;
class QWidget;

// Plugs the features' pages into the main window's entries over `services`
// and gives the settings pages their way back to the login page. Called once
// when the root view is made, before any main window opens; the set must
// outlive every page made from it.
void registerAppPages(AppServices& services);

// The report page at the end of a day's close: leaving it signs the user
// out to the login page.
QWidget* makeDayReportPage(const AppServices& services, const DailyReport& report);
// The side bar's sessions page: the history of business days.
QWidget* makeSessionsPage(const AppServices& services, QWidget* parent = nullptr);
// The same history as a page of its own, with a bar to go back.
QWidget* makeSessionHistoryPage(const AppServices& services);
