#pragma once

#include <QColor>

// Every named colour of the application, each defined once. Screens that
// used one everyday name for different shades (a brighter red on the dark
// login ground, a deeper one on paper) each keep their shade under its own
// name here, so nothing changes on screen.
namespace Palette {

// Greens
inline constexpr QRgb kBrand = 0xFF0E4D3A;           // dark green: selected items, primary actions
inline constexpr QRgb kBrandHover = 0xFF136B51;      // its hover shade
inline constexpr QRgb kGreen = 0xFF10B981;           // emerald: success, prices, focus
inline constexpr QRgb kGreenHover = 0xFF0E9F6E;      // its hover shade
inline constexpr QRgb kFormGreen = 0xFF0F7B57;       // the setup wizard's and the product form's green
inline constexpr QRgb kGlowGreen = 0xFF22C55E;       // the login screen's green on its dark ground
inline constexpr QRgb kGlowGreenLight = 0xFF4ADE80;  // its hover shade
inline constexpr QRgb kDocumentGreen = 0xFF16A34A;   // printed documents
inline constexpr QRgb kPaleGreen = 0xFFEFFDF4;       // printed documents' green tint
inline constexpr QRgb kNoteGreen = 0xFF0B4F2C;       // debit and credit notes' titles and table header
inline constexpr QRgb kChipSelected = 0xFFE6F4F0;
inline constexpr QRgb kChipPressed = 0xFFCDEBE1;     // a pale green button held down
inline constexpr QRgb kChipHover = 0xFFD1ECE3;       // a pale green button under the pointer
inline constexpr QRgb kMintTint = 0xFFECFDF5;        // a paid total's and a given change's ground
inline constexpr QRgb kMintGround = 0xFFF0FDF4;      // an empty picture tile's ground
inline constexpr QRgb kMintHover = 0xFFDCFCE7;       // its hover shade

// Reds
inline constexpr QRgb kRed = 0xFFEF4444;             // errors, destructive actions, out of stock
inline constexpr QRgb kGlowRed = 0xFFF87171;         // the login screen's red on its dark ground
inline constexpr QRgb kRedTint = 0xFFFEF2F2;         // a pale red box
inline constexpr QRgb kDocumentRed = 0xFFDC2626;     // printed documents, a red button under the pointer

// Ambers
inline constexpr QRgb kAmber = 0xFFF59E0B;           // low stock, held orders, warnings
inline constexpr QRgb kStarAmber = 0xFFFBBF24;       // rating stars
inline constexpr QRgb kAmberText = 0xFFB45309;       // text on an amber tint
inline constexpr QRgb kAmberTint = 0xFFFFFBEB;       // a notice's amber ground
inline constexpr QRgb kAmberLine = 0xFFFCD34D;       // its border

// Blues
inline constexpr QRgb kBlue = 0xFF2563EB;            // links, information
inline constexpr QRgb kGlowBlue = 0xFF3B82F6;        // the login screen's notices
inline constexpr QRgb kReportNavy = 0xFF1E3A8A;      // the daily report's title

// Violets
inline constexpr QRgb kViolet = 0xFF7C3AED;          // card payments

// Pinks
inline constexpr QRgb kPink = 0xFFEC4899;            // online payments on the analytics ring

// Text
inline constexpr QRgb kText = 0xFF1F2937;            // body text on light grounds
inline constexpr QRgb kInk = 0xFF222222;             // the large form fields' typed text
inline constexpr QRgb kNearBlack = 0xFF111827;       // printed documents' text
inline constexpr QRgb kStatusText = 0xFF64748B;      // the status bar's slate text
inline constexpr QRgb kMuted = 0xFF6B7280;           // secondary text, idle icons
inline constexpr QRgb kSlateGrey = 0xFF374151;       // printed documents' secondary text
inline constexpr QRgb kTicketGrey = 0xFF4B5563;      // kitchen tickets' secondary text
inline constexpr QRgb kGrey = 0xFF777777;            // the settings pages' grey text
inline constexpr QRgb kSoftGrey = 0xFF9CA3AF;        // hints, disabled icons
inline constexpr QRgb kHintGrey = 0xFF9E9E9E;
inline constexpr QRgb kDarkGrey = 0xFF333333;
inline constexpr QRgb kSegmentText = 0xFF555555;
inline constexpr QRgb kReportGrey = 0xFF616161;      // the daily report's secondary text
inline constexpr QRgb kReportLabel = 0xFF424242;     // the daily report's detail labels
inline constexpr QRgb kReportFrame = 0xFF757575;     // the daily report's detail frame and logo ring

// Lines and grounds
inline constexpr QRgb kBorder = 0xFFE5E7EB;          // card borders, dividers
inline constexpr QRgb kRowRule = 0xFFF1F3F4;         // the faint rule between table rows
inline constexpr QRgb kTicketRule = 0xFFD1D5DB;      // kitchen tickets' rules, field outlines, scroll handles
inline constexpr QRgb kLightGrey = 0xFFE0E0E0;       // the theme's borders
inline constexpr QRgb kTrackGrey = 0xFFE8ECEF;       // the setup wizard's empty progress track
inline constexpr QRgb kIdleDot = 0xFFCBD5E1;
inline constexpr QRgb kFieldFill = 0xFFEEEEEE;
inline constexpr QRgb kPaleGrey = 0xFFF9FAFB;        // form field fill
inline constexpr QRgb kMistGrey = 0xFFF3F4F6;        // chips, picture wells, switches
inline constexpr QRgb kPageGround = 0xFFF5F5F5;
inline constexpr QRgb kReportBoxFill = 0xFFFAFAFA;   // the daily report's summary boxes
inline constexpr QRgb kCoolGround = 0xFFF5F6F8;      // the stock and data pages' ground
inline constexpr QRgb kHeaderShade = 0xFFF3F6F5;     // table headers
inline constexpr QRgb kHeaderMint = 0xFFEEF7F3;      // the top of a detail header's fade
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// The login screen's dark grounds
inline constexpr QRgb kNightGround = 0xFF010A03;
inline constexpr QRgb kNightGroundCentre = 0xFF041A0C;
inline constexpr QRgb kNightDialogFill = 0xFF081A0E;

}  // namespace Palette
