#pragma once

#include <cmath>

// Every width a layout changes at, in one place. Most screens share the two
// steps of the application: narrow below 600 logical pixels, wide from 1024.
// The others are a screen's own and say which width they are compared with.
namespace Breakpoints {

// The window's steps that the whole application shares.
inline constexpr int kMedium = 600;  // narrow below, medium from here
inline constexpr int kWide = 1024;   // wide from here

// The screen header: its title at full size from this window width.
inline constexpr int kHeaderFullTitle = 900;
// The home page: its cards in two columns from this page width, three from the next.
inline constexpr int kHomeTwoColumns = 800;
inline constexpr int kHomeThreeColumns = 1200;
// The main window: the side bar turns into a drawer below this window width.
inline constexpr int kDrawerBelow = 1000;
// The sales page: product grid and cart side by side above this body width.
inline constexpr int kSalesSideBySideAbove = 1000;
// The sales page's product grid: three columns above this grid width, five above the next.
inline constexpr int kProductGridThreeAbove = 500;
inline constexpr int kProductGridFiveAbove = 750;
// The products page: narrow layout below this window width.
inline constexpr int kProductsNarrowBelow = 800;
// The invoice list: a card takes its two-row layout below this window width.
inline constexpr int kInvoiceCardCompactBelow = 700;
// The analytics key figures: two columns from this window width, four from the next.
inline constexpr int kKpiTwoColumns = 700;
inline constexpr int kKpiFourColumns = 1100;
// The printable reports library: two columns from this grid width.
inline constexpr int kReportsLibraryTwoColumns = 800;
// The notifications page: its header in one line from this width, its filter
// chips' short labels below the next and two lines below the last.
inline constexpr int kNotificationsAllInLine = 920;
inline constexpr int kNotificationsShortLabelsBelow = 900;
inline constexpr int kNotificationsTwoLinesBelow = 700;
// The stock summary page: its summary cards side by side above this width.
inline constexpr int kStockSummaryCardsSideBySideAbove = 900;
// The store information card: two columns above this width.
inline constexpr int kStoreInfoTwoColumnsAbove = 700;
// The day history: the activity log's bar in one row from this width.
inline constexpr int kDayLogBarOneRow = 520;
// The form kit: the wide padding from this card-area width.
inline constexpr int kFormWidePadding = 700;

}  // namespace Breakpoints

// The narrow-window test of the layouts: below 600 logical pixels.
namespace ResponsiveHelper {
inline constexpr double kMobileBreakpoint = Breakpoints::kMedium;

inline bool isMobile(double logicalWidth) {
    // A width that is not a number counts as not narrow.
    return !std::isnan(logicalWidth) && logicalWidth < kMobileBreakpoint;
}
}  // namespace ResponsiveHelper
