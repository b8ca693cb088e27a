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
inline constexpr QRgb kChipPressed = 0xFFCDEBE1;  // a pale green button held down
inline constexpr QRgb kChipHover = 0xFFD1ECE3;    // a pale green button under the pointer
inline constexpr QRgb kMintTint = 0xFFECFDF5;     // a paid total's and a given change's ground
inline constexpr QRgb kMintGround = 0xFFF0FDF4;   // an empty picture tile's ground
inline constexpr QRgb kMintHover = 0xFFDCFCE7;    // its hover shade

// Reds
inline constexpr QRgb kRed = 0xFFEF4444;          // errors, destructive actions, out of stock
inline constexpr QRgb kGlowRed = 0xFFF87171;      // the login screen's red on its dark ground
inline constexpr QRgb kRedTint = 0xFFFEF2F2;      // a pale red box
inline constexpr QRgb kDocumentRed = 0xFFDC2626;  // printed documents, a red button under the pointer

// Ambers
inline constexpr QRgb kAmber = 0xFFF59E0B;      // low stock, held orders, warnings
inline constexpr QRgb kStarAmber = 0xFFFBBF24;  // rating stars
inline constexpr QRgb kAmberText = 0xFFB45309;  // text on an amber tint
inline constexpr QRgb kAmberTint = 0xFFFFFBEB;  // a notice's amber ground
inline constexpr QRgb kAmberLine = 0xFFFCD34D;  // its border
inline constexpr QRgb kPeachTint = 0xFFFEF3E2;  // the home page's warning about an old open day

// Blues
inline constexpr QRgb kBlue = 0xFF2563EB;        // links, information
inline constexpr QRgb kGlowBlue = 0xFF3B82F6;    // the login screen's notices
inline constexpr QRgb kReportNavy = 0xFF1E3A8A;  // the daily report's title

// Violets
inline constexpr QRgb kViolet = 0xFF7C3AED;  // card payments

// Pinks
inline constexpr QRgb kPink = 0xFFEC4899;  // online payments on the analytics ring

// Text
inline constexpr QRgb kText = 0xFF1F2937;        // body text on light grounds
inline constexpr QRgb kInk = 0xFF222222;         // the large form fields' typed text
inline constexpr QRgb kNearBlack = 0xFF111827;   // printed documents' text
inline constexpr QRgb kStatusText = 0xFF64748B;  // the status bar's slate text
inline constexpr QRgb kMuted = 0xFF6B7280;       // secondary text, idle icons
inline constexpr QRgb kSlateGrey = 0xFF374151;   // printed documents' secondary text
inline constexpr QRgb kTicketGrey = 0xFF4B5563;  // kitchen tickets' secondary text
inline constexpr QRgb kGrey = 0xFF777777;        // the settings pages' grey text
inline constexpr QRgb kSoftGrey = 0xFF9CA3AF;    // hints, disabled icons
inline constexpr QRgb kHintGrey = 0xFF9E9E9E;
inline constexpr QRgb kDarkGrey = 0xFF333333;
inline constexpr QRgb kSegmentText = 0xFF555555;
inline constexpr QRgb kReportGrey = 0xFF616161;   // the daily report's secondary text
inline constexpr QRgb kReportLabel = 0xFF424242;  // the daily report's detail labels
inline constexpr QRgb kReportFrame = 0xFF757575;  // the daily report's detail frame and logo ring

// Lines and grounds
inline constexpr QRgb kBorder = 0xFFE5E7EB;      // card borders, dividers
inline constexpr QRgb kRowRule = 0xFFF1F3F4;     // the faint rule between table rows
inline constexpr QRgb kTicketRule = 0xFFD1D5DB;  // kitchen tickets' rules, field outlines, scroll handles
inline constexpr QRgb kLightGrey = 0xFFE0E0E0;   // the theme's borders
inline constexpr QRgb kTrackGrey = 0xFFE8ECEF;   // the setup wizard's empty progress track
inline constexpr QRgb kIdleDot = 0xFFCBD5E1;
inline constexpr QRgb kFieldFill = 0xFFEEEEEE;
inline constexpr QRgb kPaleGrey = 0xFFF9FAFB;  // form field fill
inline constexpr QRgb kMistGrey = 0xFFF3F4F6;  // chips, picture wells, switches
inline constexpr QRgb kPageGround = 0xFFF5F5F5;
inline constexpr QRgb kReportBoxFill = 0xFFFAFAFA;  // the daily report's summary boxes
inline constexpr QRgb kCoolGround = 0xFFF5F6F8;     // the stock and data pages' ground
inline constexpr QRgb kHeaderShade = 0xFFF3F6F5;    // table headers
inline constexpr QRgb kHeaderMint = 0xFFEEF7F3;     // the top of a detail header's fade
inline constexpr QRgb kWhite = 0xFFFFFFFF;

// The login screen's dark grounds
inline constexpr QRgb kNightGround = 0xFF010A03;
inline constexpr QRgb kNightGroundCentre = 0xFF041A0C;
inline constexpr QRgb kNightDialogFill = 0xFF081A0E;

// Shades that one screen or its figures use
inline constexpr QRgb kBlack = 0xFF000000;              // shadows and veils, always with an alpha
inline constexpr QRgb kNightGroundMiddle = 0xFF021408;  // the start-up splash ground between centre and edge
inline constexpr QRgb kNightGroundEdge = 0xFF052114;    // the start-up splash ground at its edge
inline constexpr QRgb kDeepEmerald = 0xFF047857;        // a chosen table's border; the sales figure's dark end
inline constexpr QRgb kDeepForest = 0xFF064E3B;         // the profit figure's dark end
inline constexpr QRgb kCyan = 0xFF06B6D4;               // the analytics average-order figure
inline constexpr QRgb kDeepCyan = 0xFF0E7490;           // its dark end
inline constexpr QRgb kLightCyan = 0xFF67E8F9;          // its light end
inline constexpr QRgb kVeilNavy = 0xFF0B1220;           // the veil behind the table picker
inline constexpr QRgb kSlateNight = 0xFF0F172A;         // the insights panel's dark ground
inline constexpr QRgb kSlateDusk = 0xFF1E293B;          // its lower end
inline constexpr QRgb kButtonGreenEnd = 0xFF139267;     // the form kit button's gradient end
inline constexpr QRgb kUserCardGreen = 0xFF145228;      // the login user card's gradient start
inline constexpr QRgb kDeepBlue = 0xFF1D4ED8;           // a cashier's badge text; the orders figure's dark end
inline constexpr QRgb kToastInk = 0xFF212529;           // a warning toast's text
inline constexpr QRgb kLightEmerald = 0xFF34D399;       // the profit figure's light end
inline constexpr QRgb kPaleEmerald = 0xFF6EE7B7;        // the sales figure's light end
inline constexpr QRgb kDeepViolet = 0xFF6D28D9;         // the customers figure's dark end
inline constexpr QRgb kBrightViolet = 0xFF8B5CF6;       // the best cashier; the customers figure
inline constexpr QRgb kLavender = 0xFFC4B5FD;           // the customers figure's light end
inline constexpr QRgb kFieldHint = 0xFF8C939C;          // the form kit's hints and window-bar icons
inline constexpr QRgb kAmberBrown = 0xFF92400E;         // dark text and arrows on an amber tint
inline constexpr QRgb kSkyBlue = 0xFF93C5FD;            // the login notice's text; the orders figure's light end
inline constexpr QRgb kDeepRed = 0xFFB91C1C;            // the refunds figure's dark end
inline constexpr QRgb kPaleRed = 0xFFFCA5A5;            // the refunds figure's light end
inline constexpr QRgb kRedWash = 0xFFFEE2E2;            // the logout question's icon ground
inline constexpr QRgb kSilver = 0xFFBDBDBD;             // empty pictures' icons, a disabled chevron
inline constexpr QRgb kDeepPink = 0xFFBE185D;           // the discounts figure's dark end
inline constexpr QRgb kPalePink = 0xFFF9A8D4;           // the discounts figure's light end
inline constexpr QRgb kEmptyCartGrey = 0xFFC4C9D0;      // the empty cart's icon
inline constexpr QRgb kWizardMintLine = 0xFFD1E7DD;     // the setup wizard's pale green lines
inline constexpr QRgb kWizardMint = 0xFFF0FAF5;         // the setup wizard's chosen ground
inline constexpr QRgb kDeepAmber = 0xFFD97706;          // an occupied table's border
inline constexpr QRgb kSkyTint = 0xFFE0F2FE;            // a cashier's badge ground
inline constexpr QRgb kBlueTint = 0xFFEFF6FF;           // a cashier's role pill
inline constexpr QRgb kSlateLine = 0xFFE2E8F0;          // the status bar's top rule; light text on the insights panel
inline constexpr QRgb kFieldMint = 0xFFE4F5EE;          // the form kit field's icon ground
inline constexpr QRgb kWalletMint = 0xFFE8F5EE;         // the opening cash dialog's icon ground
inline constexpr QRgb kTableRule = 0xFFEEF0F2;          // the products table's rules
inline constexpr QRgb kIndigo = 0xFF6366F1;             // the yearly summary's accent
inline constexpr QRgb kAmberWash = 0xFFFEF3C7;          // an occupied table's icon ground
inline constexpr QRgb kNightGroundShade = 0xFF0A2B18;   // the start-up splash ground between edge and brand
inline constexpr QRgb kOrbGreen = 0xFF0D4A22;           // the login backdrop's first glow
inline constexpr QRgb kBrandGradientEnd = 0xFF166B52;   // the notifications' mark-all button's gradient end
inline constexpr QRgb kGreenDeep = 0xFF059669;          // the restock buttons' gradient end
inline constexpr QRgb kDangerRed = 0xFFD32F2F;          // the danger button's gradient start
inline constexpr QRgb kToastSuccess = 0xFF28A745;       // the toasts' kinds
inline constexpr QRgb kToastInfo = 0xFF00B4D8;
inline constexpr QRgb kToastWarning = 0xFFFFC107;
inline constexpr QRgb kToastError = 0xFFDC3545;

// A role at another opacity (0 … 255) where a plain number is wanted.
inline constexpr QRgb alphaOf(QRgb role, int alpha) { return (role & 0x00FFFFFFu) | (static_cast<QRgb>(alpha) << 24); }

// A role at another opacity (0 … 255): shadows, veils and washes.
inline QColor withAlpha(QRgb role, int alpha) {
    QColor colour = QColor::fromRgb(role);
    colour.setAlpha(alpha);
    return colour;
}

// A role at an opacity (0 … 1).
inline QColor withOpacity(QRgb role, double opacity) {
    QColor colour = QColor::fromRgb(role);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

// The login screen and its dialogs on their dark ground: its greens and red,
// and white at fixed opacities for text and frosted glass.
namespace Login {
using Palette::kGlowGreen;
using Palette::kGlowGreenLight;
using Palette::kGlowRed;
using Palette::kNightDialogFill;
using Palette::kNightGround;
using Palette::kNightGroundCentre;
using Palette::withOpacity;

inline QColor white(double opacity) { return withOpacity(kWhite, opacity); }
inline QColor textPrimary() { return white(0.95); }
inline QColor textSecondary() { return white(0.45); }
inline QColor textMuted() { return white(0.25); }
inline QColor glassFill() { return white(0.055); }
inline QColor glassFillSoft() { return white(0.04); }
inline QColor glassBorderTop() { return white(0.14); }
inline QColor glassBorderRest() { return white(0.09); }
}  // namespace Login

}  // namespace Palette
