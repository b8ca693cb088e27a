/*
 * Builds the application's style sheet as one string. Functions grouped by area return rule text
 * in which colours stand as $Name or $Name~opacity; styleSheet() joins the groups in a fixed order
 * and resolve() swaps the tokens for values from the colours() table. Rules find widgets by object
 * name or by a property such as role or tone, so renaming either in a widget's code silently drops
 * its look. Qt matches properties when it polishes a widget, so a state that changes later has to
 * go through StyleRole::setProperty.
 */
#include "core/theme/widget_styles.h"

#include "core/theme/palette.h"

#include <QColor>
#include <QHash>
#include <QRegularExpression>

namespace WidgetStyles {

namespace {

// The names a $Name token may use: the palette constant's name without its leading k, matched with
// exact case. A palette colour is not available to the rules until it has a row here; kDeepAmber,
// for example, has none, so $DeepAmber would pass through resolve() unreplaced.
const QHash<QString, QRgb>& colours() {
    // Built on the first call and never changed afterwards, so the reference handed out and the
    // iterators resolve() takes from it stay valid.
    static const QHash<QString, QRgb> byName{
        {QStringLiteral("Brand"), Palette::kBrand},
        {QStringLiteral("BrandHover"), Palette::kBrandHover},
        {QStringLiteral("Green"), Palette::kGreen},
        {QStringLiteral("GreenHover"), Palette::kGreenHover},
        {QStringLiteral("FormGreen"), Palette::kFormGreen},
        {QStringLiteral("GlowGreen"), Palette::kGlowGreen},
        {QStringLiteral("GlowGreenLight"), Palette::kGlowGreenLight},
        {QStringLiteral("DocumentGreen"), Palette::kDocumentGreen},
        {QStringLiteral("PaleGreen"), Palette::kPaleGreen},
        {QStringLiteral("NoteGreen"), Palette::kNoteGreen},
        {QStringLiteral("ChipSelected"), Palette::kChipSelected},
        {QStringLiteral("ChipPressed"), Palette::kChipPressed},
        {QStringLiteral("ChipHover"), Palette::kChipHover},
        {QStringLiteral("MintTint"), Palette::kMintTint},
        {QStringLiteral("MintGround"), Palette::kMintGround},
        {QStringLiteral("MintHover"), Palette::kMintHover},
        {QStringLiteral("Red"), Palette::kRed},
        {QStringLiteral("GlowRed"), Palette::kGlowRed},
        {QStringLiteral("RedTint"), Palette::kRedTint},
        {QStringLiteral("DocumentRed"), Palette::kDocumentRed},
        {QStringLiteral("Amber"), Palette::kAmber},
        {QStringLiteral("StarAmber"), Palette::kStarAmber},
        {QStringLiteral("AmberText"), Palette::kAmberText},
        {QStringLiteral("AmberTint"), Palette::kAmberTint},
        {QStringLiteral("AmberLine"), Palette::kAmberLine},
        {QStringLiteral("PeachTint"), Palette::kPeachTint},
        {QStringLiteral("BlueTint"), Palette::kBlueTint},
        {QStringLiteral("Blue"), Palette::kBlue},
        {QStringLiteral("GlowBlue"), Palette::kGlowBlue},
        {QStringLiteral("ReportNavy"), Palette::kReportNavy},
        {QStringLiteral("Violet"), Palette::kViolet},
        {QStringLiteral("Text"), Palette::kText},
        {QStringLiteral("Ink"), Palette::kInk},
        {QStringLiteral("NearBlack"), Palette::kNearBlack},
        {QStringLiteral("StatusText"), Palette::kStatusText},
        {QStringLiteral("Muted"), Palette::kMuted},
        {QStringLiteral("SlateGrey"), Palette::kSlateGrey},
        {QStringLiteral("TicketGrey"), Palette::kTicketGrey},
        {QStringLiteral("Grey"), Palette::kGrey},
        {QStringLiteral("SoftGrey"), Palette::kSoftGrey},
        {QStringLiteral("HintGrey"), Palette::kHintGrey},
        {QStringLiteral("DarkGrey"), Palette::kDarkGrey},
        {QStringLiteral("SegmentText"), Palette::kSegmentText},
        {QStringLiteral("ReportGrey"), Palette::kReportGrey},
        {QStringLiteral("ReportLabel"), Palette::kReportLabel},
        {QStringLiteral("ReportFrame"), Palette::kReportFrame},
        {QStringLiteral("Border"), Palette::kBorder},
        {QStringLiteral("RowRule"), Palette::kRowRule},
        {QStringLiteral("TicketRule"), Palette::kTicketRule},
        {QStringLiteral("LightGrey"), Palette::kLightGrey},
        {QStringLiteral("TrackGrey"), Palette::kTrackGrey},
        {QStringLiteral("IdleDot"), Palette::kIdleDot},
        {QStringLiteral("FieldFill"), Palette::kFieldFill},
        {QStringLiteral("PaleGrey"), Palette::kPaleGrey},
        {QStringLiteral("MistGrey"), Palette::kMistGrey},
        {QStringLiteral("PageGround"), Palette::kPageGround},
        {QStringLiteral("ReportBoxFill"), Palette::kReportBoxFill},
        {QStringLiteral("CoolGround"), Palette::kCoolGround},
        {QStringLiteral("HeaderShade"), Palette::kHeaderShade},
        {QStringLiteral("HeaderMint"), Palette::kHeaderMint},
        {QStringLiteral("White"), Palette::kWhite},
        {QStringLiteral("NightGround"), Palette::kNightGround},
        {QStringLiteral("NightGroundCentre"), Palette::kNightGroundCentre},
        {QStringLiteral("NightDialogFill"), Palette::kNightDialogFill},
    };
    return byName;
}

// The shared kit: labels by the role of their text, fields, scroll bars, dialogs.
QString kit() {
    // Adjacent literals are joined without a separator, so a rule broken over two lines must carry
    // its own space at the break. Once part of a scroll bar or combo box is styled, Qt expects the
    // other parts to be styled too; hence the rules for lines, pages and arrows beside those for
    // the handle. The choice field trades padding for border on focus: 1px + 8px and 2px + 7px
    // both make 9px, so its text does not move. Its height also stays at 22 + 16 + 2 = 40px or 22
    // + 14 + 4 = 40px.
    return QStringLiteral(
        // Label texts by role; a role's label keeps the ground of what it sits on.
        "QLabel[role=\"text\"] { color: $Text; background: transparent; }"
        "QLabel[role=\"muted\"] { color: $Muted; background: transparent; }"
        "QLabel[role=\"slate\"] { color: $SlateGrey; background: transparent; }"
        "QLabel[role=\"error\"] { color: $Red; background: transparent; }"
        // Every scroll bar: a rounded handle on a clear track, no arrow buttons.
        "QScrollBar:vertical { width: 8px; background: transparent; margin: 2px 1px; border: none; }"
        "QScrollBar:horizontal { height: 8px; background: transparent; margin: 1px 2px; border: none; }"
        "QScrollBar::handle:vertical { background: $TicketRule; border-radius: 3px; min-height: 32px; }"
        "QScrollBar::handle:horizontal { background: $TicketRule; border-radius: 3px; min-width: 32px; }"
        "QScrollBar::handle:hover { background: $SoftGrey; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
        // Menus and the open lists of drop-downs: white, a light border, the chosen row tinted.
        "QMenu { background: white; border: 1px solid $Border; padding: 6px; }"
        "QMenu::item { color: $Text; padding: 8px 24px 8px 12px; border-radius: 6px; }"
        "QMenu::item:selected { background: $ChipSelected; color: $Brand; }"
        "QMenu::item:disabled { color: $HintGrey; }"
        "QMenu::separator { height: 1px; background: $Border; margin: 4px 8px; }"
        "QMenu::icon { padding-left: 8px; }"
        "QComboBox QAbstractItemView { background: white; border: 1px solid $Border; outline: none;"
        " selection-background-color: $ChipSelected; selection-color: $Brand; }"
        // Slim scroll bars (SlimScrollBar::kThickness thick): a thin rounded handle and no arrows.
        "QScrollBar[role=\"slim\"]:horizontal { height: 5px; background: transparent; margin: 0; }"
        "QScrollBar[role=\"slim\"]::handle:horizontal { background: $TicketRule; border-radius: 2px; min-width: 32px; }"
        "QScrollBar[role=\"slim\"]:vertical { width: 5px; background: transparent; margin: 0; }"
        "QScrollBar[role=\"slim\"]::handle:vertical { background: $TicketRule; border-radius: 2px; min-height: 32px; }"
        "QScrollBar[role=\"slim\"]::add-line, QScrollBar[role=\"slim\"]::sub-line { width: 0; height: 0; }"
        "QScrollBar[role=\"slim\"]::add-page, QScrollBar[role=\"slim\"]::sub-page { background: transparent; }"
        // A scroll area or a chart's view that lets what it sits on show through, styled by
        // this rule rather than a sheet of its own, which would restyle
        // everything in it one widget at a time.
        "QScrollArea[role=\"clear\"], QGraphicsView[role=\"clear\"] { background: transparent; }"
        // A large form field's bare input inside its painted box.
        "QLineEdit#premiumInput { border: none; background: transparent; color: $Ink; padding: 18px 0px; }"
        // The document preview's failure panel.
        "QLabel#previewErrorTitle { color: $DarkGrey; font-size: 16px; font-weight: 600; }"
        "QLabel#previewErrorDetail { color: $Grey; font-size: 13px; }"
        "QLabel[role=\"brand\"] { color: $Brand; background: transparent; }"
        // The drop-down fields of the settings look; their arrow is painted.
        "QComboBox[role=\"choice\"] { background: white; border: 1px solid $LightGrey; border-radius: 10px; padding: "
        "8px 12px; min-height: 22px; }"
        "QComboBox[role=\"choice\"]:focus { border: 2px solid $Green; padding: 7px 11px; }"
        "QComboBox[role=\"choice\"]:disabled { background: $MistGrey; color: $HintGrey; }"
        "QComboBox[role=\"choice\"]::drop-down { border: none; width: 32px; }"
        "QComboBox[role=\"choice\"]::down-arrow { image: none; width: 0px; height: 0px; border: none; }"
        "QPushButton#dialogClose { background: transparent; border: none; border-radius: 18px; padding: 0; }"
        "QPushButton#dialogClose:hover { background: $MistGrey; }");
}

// The invoices page: its filter bar, list, notes tab and refund dialog.
QString invoice() {
    // The navigation bar's name, qt_calendar_navigationbar, is given by Qt to a child it creates
    // itself, so it must be spelled this way. In refundQuantity the last invalid rule, which also
    // names :focus, outweighs the plain :focus rule and keeps the thin red line while the user
    // types. The previewScroll selector steps from the scroll area to its viewport and on to the
    // content widget, since each of the three can paint a ground of its own. Opacities here are on
    // the 0 to 255 scale: $White~31 is about 12%.
    return QStringLiteral(
        "QLineEdit#invoiceSearchField { background: $PaleGrey; border: 1px solid $Border; border-radius: 12px; "
        "padding: 0 10px; font-size: 15px; }"
        "QLineEdit#invoiceSearchField:focus { border: 2px solid $Brand; }"
        "#invoiceSearchBadge { background: $ChipSelected; border-radius: 16px; }"
        "QLabel#invoiceSearchBadgeText { color: $Brand; font-weight: 600; }"
        "QFrame#invoiceFilterDivider { color: $Border; }"
        "QCalendarWidget#invoiceDateCalendar QWidget#qt_calendar_navigationbar { background: $Brand; }"
        "QCalendarWidget#invoiceDateCalendar QToolButton { color: white; font-weight: 600; }"
        "QCalendarWidget#invoiceDateCalendar QAbstractItemView:enabled { selection-background-color: $Brand; "
        "selection-color: white; }"
        "QLabel#invoiceListHint { color: $Muted; font-size: 14px; }"
        "QLabel#invoiceEmptyIcon { background: $ChipSelected; border-radius: 60px; }"
        "QLabel#invoiceEmptyTitle { color: $Text; font-size: 20px; font-weight: 700; }"
        "#notesList { background: transparent; }"
        "QLabel#notesEmptyText { color: $Muted; font-size: 16px; }"
        "#noteCard { background: white; border: 1px solid $Border; border-radius: 14px; }"
        "QLabel#noteIcon[tone=\"debit\"] { background: $Green; border-radius: 22px; }"
        "QLabel#noteIcon[tone=\"credit\"] { background: $Red; border-radius: 22px; }"
        "QLabel#noteTitle { color: $Text; font-size: 15px; font-weight: 700; }"
        "QLabel#noteDetail { color: $Muted; font-size: 13px; }"
        "QLabel#noteAmount { font-size: 17px; font-weight: 800; }"
        "QLabel#noteAmount[tone=\"debit\"] { color: $Green; }"
        "QLabel#noteAmount[tone=\"credit\"] { color: $Red; }"
        "QFrame[role=\"noteRule\"] { background: $Border; }"
        "QPushButton[role=\"noteType\"] { border: 1px solid $Border; background: white; color: $Text; padding: 0 14px; "
        "}"
        "QPushButton[role=\"noteType\"]:checked { background: $Brand; color: white; border-color: $Brand; }"
        "#noteReference { background: $PaleGreen; border-radius: 8px; }"
        "QPushButton#noteAdd { background: $Brand; border-radius: 8px; }"
        "QPushButton#noteSave { background: $Brand; color: white; border-radius: 8px; font-weight: bold; }"
        "QPushButton#noteSave:disabled { background: $SoftGrey; }"
        "QLabel#noteGrandTotal[tone=\"debit\"] { color: $Green; }"
        "QLabel#noteGrandTotal[tone=\"credit\"] { color: $Red; }"
        "QToolButton#refundClose { border: none; border-radius: 16px; padding: 6px; }"
        "QToolButton#refundClose:hover { background: $MistGrey; }"
        "QLabel[role=\"refundText\"] { background: transparent; }"
        "QLabel[role=\"refundText\"][tone=\"muted\"] { color: $Muted; }"
        "QLabel[role=\"refundText\"][tone=\"grey\"] { color: $SoftGrey; }"
        "QLabel[role=\"refundText\"][tone=\"red\"] { color: $Red; }"
        "QLineEdit[role=\"refundQuantity\"] { border: 1px solid $Border; border-radius: 8px; padding: 6px; background: "
        "white; }"
        "QLineEdit[role=\"refundQuantity\"]:focus { border: 2px solid $Green; }"
        "QLineEdit[role=\"refundQuantity\"][invalid=\"true\"] { border: 1px solid $Red; }"
        "QLineEdit[role=\"refundQuantity\"][invalid=\"true\"]:focus { border: 1px solid $Red; }"
        "QLineEdit[role=\"refundQuantity\"]:disabled { background: $PaleGrey; color: $SoftGrey; }"
        "QScrollArea#previewScroll, QScrollArea#previewScroll > QWidget > QWidget { background: transparent; }"
        "#invoicePreviewScreen { background: $PageGround; }"
        "#previewBar { background: $Brand; border: none; }"
        "QLabel#previewTitle { color: white; font-size: 20px; font-weight: 600; background: transparent; }"
        "QToolButton[role=\"previewBarButton\"] { border: none; border-radius: 20px; background: transparent; }"
        "QToolButton[role=\"previewBarButton\"]:hover { background: $White~31; }"
        "QToolButton[role=\"previewBarButton\"]:pressed { background: $White~61; }");
}

// The till: cart, held orders, tables.
QString sales() {
    // A state rule names just what differs, and the rest comes from the base rule: an occupied
    // tableSelector changes its border but keeps its white ground and radius, and a covered
    // changeRow changes its ground alone. The boolean properties match because Qt compares them as
    // text, true becoming "true". The line edit in searchBox has no frame, focused or not, because
    // the box around it draws one. For tableStep, :pressed must follow :hover: a button held down
    // is usually hovered too, and of two equally weighted rules the later wins.
    return QStringLiteral(
        "QToolButton[role=\"salesIcon\"] { border: none; border-radius: 6px; padding: 3px; }"
        "QToolButton[role=\"salesIcon\"]:hover { background: $MistGrey; }"
        "QFrame[role=\"salesDivider\"] { background: $Border; border: none; }"
        "#salesCartPanel { background: white; border: 1px solid $Border; border-radius: 16px; }"
        "#tableSelector { background: white; border: 1px solid $Border; border-radius: 10px; }"
        "#tableSelector[occupied=\"true\"] { border: 1px solid $Amber; }"
        "QLabel#tableOccupiedBadge { background: $Amber; border-radius: 8px; padding: 2px 8px; }"
        "QLabel#cartPictureWell { background: $MistGrey; border-radius: 6px; }"
        "#pendingBar { background: $AmberTint; border: 1px solid $AmberLine; border-radius: 10px; }"
        "QLabel#pendingTableBadge { background: $Amber; border-radius: 8px; }"
        "QLabel#pendingCountBadge { background: $Amber; border-radius: 12px; }"
        "#guestsRow { background: $MistGrey; border-radius: 14px; }"
        "QToolButton[role=\"tableStep\"] { border: none; border-radius: 19px; padding: 4px; background: white; }"
        "QToolButton[role=\"tableStep\"]:hover { background: $ChipSelected; }"
        "QToolButton[role=\"tableStep\"]:pressed { background: $ChipPressed; }"
        "QToolButton[role=\"tillSquare\"] { background: white; border: 1px solid $Border; border-radius: 12px; }"
        "QToolButton[role=\"tillSquare\"]:hover { background: $HeaderShade; }"
        "QToolButton[role=\"tillSquare\"]::menu-indicator { image: none; width: 0; }"
        "QWidget#searchBox { background: white; border: 1px solid $Border; border-radius: 12px; }"
        "QWidget#searchBox QLineEdit { background: transparent; border: none; padding: 0; }"
        "QWidget#searchBox QLineEdit:focus { border: none; padding: 0; }"
        "#paymentDialog { background: white; }"
        "#totalBand { background: $MintTint; border-radius: 12px; }"
        "QPushButton[role=\"quickAmount\"] { background: $MistGrey; color: $Text; border: 1px solid $Border; "
        "border-radius: 16px; padding: 6px 14px; font-weight: 600; }"
        "QPushButton[role=\"quickAmount\"]:hover { background: $ChipSelected; }"
        "#changeRow { background: $PaleGrey; border-radius: 10px; }"
        "#changeRow[covered=\"true\"] { background: $MintTint; }"
        "QLabel#priceMessage { background: $Red; border-radius: 6px; padding: 8px; }");
}

// The settings pages: users, store information, data management.
QString settings() {
    // The clear-page rule weighs one type and one attribute, so a rule that names a widget by its
    // object name outweighs it wherever it stands, which is how the cards and badges below keep
    // their grounds. Settings fields keep their text still on focus, as 1px + 9px equals 2px +
    // 8px. The selected dataTab rule has the same weight as the :hover rule and must stay after
    // it, or the chosen tab would turn half transparent under the pointer. Opacities here are
    // fractions from 0 to 1.
    return QStringLiteral(
        // A page whose ground and everything on it stay see-through unless named below
        // (StyleRole::clearPage marks what is on it; a tool tip is reached through the
        // widget it tells of, so only tool tips look for the page among their parents).
        "QWidget[role=\"clearPage\"], QWidget[onClearPage=\"true\"], QWidget[role=\"clearPage\"] QToolTip { "
        "background: transparent; }"
        "QLineEdit#settingsFormField { background: white; border: 1px solid $LightGrey; border-radius: 10px; padding: "
        "9px 10px; }"
        "QLineEdit#settingsFormField:focus { border: 2px solid $Green; padding: 8px 9px; }"
        "QLineEdit#settingsFormField:read-only { background: $MistGrey; color: $Muted; }"
        "QWidget#userTableHeader { background: $Brand; border-top-left-radius: 12px; border-top-right-radius: 12px; }"
        "QWidget#userTableBody { background: white; }"
        "QPushButton#storeLogoBadge { background: $Brand; border: 2px solid white; border-radius: 16px; padding: 0; }"
        "QPushButton#storeLogoBadge:hover { background: $BrandHover; }"
        "QPushButton#editStoreInfo { background: $ChipSelected; border: none; border-radius: 10px; padding: 0; }"
        "QPushButton#editStoreInfo:hover { background: $ChipHover; }"
        "QPushButton#logoBadge { background: $Green; border: 2px solid white; border-radius: 15px; padding: 0; }"
        "QPushButton#logoBadge:hover { background: $GreenHover; }"
        "QTabWidget#storeInfoTabs::pane { border: none; }"
        "QTabWidget#storeInfoTabs QTabBar::tab { background: transparent; color: $Muted; padding: 10px 18px; border: "
        "none; border-bottom: 2px solid $Border; font-weight: 600; }"
        "QTabWidget#storeInfoTabs QTabBar::tab:selected { color: $Brand; border-bottom: 3px solid $Brand; }"
        "QWidget#autoPrintTile { background: $PaleGrey; border: 1px solid $Border; border-radius: 12px; }"
        "QWidget#noPrintersCard { background: $AmberTint; border: 1px solid $AmberLine; border-radius: 12px; }"
        "QWidget#dataHeader { background: $Brand; border-bottom-left-radius: 24px; border-bottom-right-radius: 24px; }"
        "QPushButton#headerBack { background: $White~0.14; border: none; border-radius: 12px; padding: 0; }"
        "QPushButton#headerBack:hover { background: $White~0.24; }"
        "QWidget#statBadge { background: $White~0.12; border-radius: 14px; }"
        "QWidget#tabStrip { background: $Border; border-radius: 14px; }"
        "QPushButton[role=\"dataTab\"] { background: transparent; border: none; border-radius: 11px; }"
        "QPushButton[role=\"dataTab\"]:hover { background: $White~0.5; }"
        "QPushButton[role=\"dataTab\"][selected=\"true\"] { background: white; }"
        "QWidget#infoChip { background: $MistGrey; border-radius: 8px; }"
        "QLabel#latestBadge { color: white; background: $Green; border-radius: 8px; padding: 2px 8px; }"
        "QWidget#backupList, QWidget#checkpointList { background: transparent; }");
}

// The business days: history, day report screens, the shift card.
QString sessions() {
    // An unselected history tab has a transparent 2px bottom border rather than none, so it takes
    // the same room as the selected tab's green one and the text does not jump on a change of tab.
    // The report bar's buttons lighten the ground behind them in steps on the 0 to 255 scale: 38,
    // 64 and 90 are about 15%, 25% and 35% white. Their :pressed rule follows :hover so that it
    // wins while both states hold.
    return QStringLiteral(
        "QWidget[role=\"historyRule\"] { background: $Border; }"
        "QLabel#historyDayCount { background: $ChipSelected; border-radius: 9px; padding: 1px 8px; }"
        "QTabBar#historyTabs::tab { padding: 10px 18px; color: $Muted; border: none; border-bottom: 2px solid "
        "transparent; font-weight: 600; }"
        "QTabBar#historyTabs::tab:selected { color: $Brand; border-bottom: 2px solid $Brand; }"
        "QLineEdit#historyLogSearch { background: $PaleGrey; border: 1px solid $Border; border-radius: 10px; padding: "
        "0 8px; }"
        "QLineEdit#historyLogSearch:focus { border-color: $Green; }"
        "#historyReportFigures { background: white; border: 1px solid $Border; border-radius: 14px; }"
        "#dailyReportPreview { background: $PageGround; }"
        "#reportDocumentCard { background: $PageGround; border: 1px solid $Border; border-radius: 16px; }"
        "#reportPreviewBar, #reportPreviewActions { background: $Brand; }"
        "#reportSessionCard { background: white; border: 1px solid $Border; border-radius: 16px; }"
        "QWidget[role=\"reportRule\"] { background: $Border; }"
        "QToolButton[role=\"reportBarAction\"] { color: white; background: $White~38; border: none; border-radius: "
        "10px; padding: 8px 12px; font-size: 14px; font-weight: 600; }"
        "QToolButton[role=\"reportBarAction\"]:hover { background: $White~64; }"
        "QToolButton[role=\"reportBarAction\"]:pressed { background: $White~90; }"
        "QToolButton[role=\"reportBarAction\"]:focus { outline: none; border: 1px solid $White~160; }");
}

// The products page, its filters and the product and category forms.
QString products() {
    // The active viewSwitchButton rule must stay after the :hover rule. Both have the same weight,
    // so the later one wins and the chosen view's button stays white under the pointer. The
    // bareField and productFormInput fields draw neither ground nor border, leaving both to what
    // they sit in. A read-only form input differs by its text colour alone.
    return QStringLiteral(
        "QToolButton[role=\"productsIcon\"] { border: none; border-radius: 8px; padding: 4px; }"
        "QToolButton[role=\"productsIcon\"]:hover { background: $MistGrey; }"
        "QLineEdit[role=\"bareField\"] { background: transparent; border: none; color: $Text; }"
        "#productCountBadge { background: $Brand; color: white; border-radius: 11px; padding: 2px 9px; }"
        "#viewSwitch { background: $MistGrey; border: 1px solid $Border; border-radius: 10px; }"
        "QToolButton[role=\"viewSwitchButton\"] { border: none; border-radius: 8px; padding: 5px; }"
        "QToolButton[role=\"viewSwitchButton\"]:hover { background: $Border; }"
        "QToolButton[role=\"viewSwitchButton\"][active=\"true\"] { background: white; }"
        "#dropDownPopup { background: white; border: 1px solid $Border; border-radius: 10px; }"
        "#dropDownList { background: white; }"
        "QToolButton#dropDownDelete { background: $Red; border: none; border-radius: 13px; }"
        "QToolButton#dropDownDelete:hover { background: $DocumentRed; }"
        "QPushButton#categoryImageTile { background: $MintGround; border: 1px dashed $Green; border-radius: 12px; "
        "color: $Brand; font-size: 11px; }"
        "QPushButton#categoryImageTile:hover { background: $MintHover; }"
        "QToolButton#clearImage { background: $Red; border: none; border-radius: 11px; }"
        "QLineEdit#categoryNameField { border: 1px solid $TicketRule; border-radius: 10px; padding: 0 12px; "
        "background: white; color: $Text; }"
        "QLineEdit#categoryNameField:focus { border: 2px solid $Brand; }"
        "QPushButton#removeImage { background: $Red; border: 2px solid white; border-radius: 13px; padding: 0; }"
        "QPushButton#removeImage:hover { background: $DocumentRed; }"
        "QLineEdit[role=\"productFormInput\"] { background: transparent; border: none; color: $Text; padding: 0 4px; }"
        "QLineEdit[role=\"productFormInput\"]:read-only { color: $Muted; }");
}

// The stock valuation page and its product details.
QString stockSummary() {
    // The summary drop-down's list repeats the kit's colours and adds padding; its extra role
    // selector makes it outweigh the kit's rule for every combo box. Hovering the field changes
    // only the border's colour, never its width, so nothing shifts. Its minimum height counts the
    // content alone: 46px plus two 1px borders gives 48px. Cells and header sections of the
    // details table share the 10px side padding, which keeps headings in line with their columns;
    // change the two together.
    return QStringLiteral(
        "#summaryCard { background: white; border: 1px solid $Border; border-radius: 16px; }"
        "QComboBox[role=\"summaryChoice\"] { background: white; border: 1px solid $Border; border-radius: 12px; "
        "padding: 0 14px; color: $Text; min-height: 46px; }"
        "QComboBox[role=\"summaryChoice\"]:hover { border-color: $Brand; }"
        "QComboBox[role=\"summaryChoice\"]::drop-down { border: none; width: 28px; }"
        "QComboBox[role=\"summaryChoice\"] QAbstractItemView { background: white; border: 1px solid $Border; "
        "selection-background-color: $ChipSelected; selection-color: $Brand; outline: none; padding: 4px; }"
        "QToolButton#sortDirection { background: white; border: 1px solid $Border; border-radius: 12px; }"
        "QToolButton#sortDirection:hover { background: $HeaderShade; border-color: $Brand; }"
        "QFrame#detailsRule { background: $Border; border: none; }"
        "QToolButton#detailsClose { border: none; border-radius: 8px; padding: 6px; }"
        "QToolButton#detailsClose:hover { background: $MistGrey; }"
        "QTableWidget#detailsTable { border: 1px solid $Border; border-radius: 10px; background: white; }"
        "QTableWidget#detailsTable::item { border-bottom: 1px solid $RowRule; padding: 0 10px; }"
        "QTableWidget#detailsTable QHeaderView::section { background: $HeaderShade; color: $SlateGrey; border: none; "
        "border-bottom: 1px solid $Border; padding: 0 10px; font-weight: 700; }"
        "QLabel#quantityBox { border-radius: 6px; padding: 3px 10px; }"
        "QLabel#quantityBox[tone=\"sold\"] { background: $RedTint; }"
        "QLabel#quantityBox[tone=\"refunded\"] { background: $ChipSelected; }");
}

// The sign-in side: opening cash.
QString auth() {
    // The input has no ground or border, so its container shows through. Its font is not set here
    // either.
    return QStringLiteral("QLineEdit#amountInput { background: transparent; border: none; color: $NearBlack; }");
}

// The main window's status bar and home page.
QString dashboard() {
    // The stale state has to be set on the banner and on its text label separately, because each
    // selector tests the property of the widget it styles and not that of a parent. A stale banner
    // swaps blue for amber and peach but keeps the 10px radius from its base rule. The
    // dashboardCardScroll selector again reaches through the viewport to the content widget.
    return QStringLiteral(
        "QLabel[role=\"status\"] { color: $StatusText; background: transparent; }"
        "QLabel#recentOperationsTitle { color: $DarkGrey; }"
        "QLabel#recentOperationsEmpty { color: $SoftGrey; }"
        "QScrollArea#dashboardCardScroll, QScrollArea#dashboardCardScroll > QWidget > QWidget { background: "
        "transparent; }"
        "QFrame#sessionAgeBanner { background: $BlueTint; border: 1px solid $Blue; border-radius: 10px; }"
        "QFrame#sessionAgeBanner[stale=\"true\"] { background: $PeachTint; border: 1px solid $Amber; }"
        "QLabel#sessionAgeBannerText { color: $Blue; }"
        "QLabel#sessionAgeBannerText[stale=\"true\"] { color: $AmberText; }");
}

// The analytics page.
QString analytics() {
    // These selectors style bare QWidgets. A subclass with a Q_OBJECT of its own shows such a
    // ground only if it sets Qt::WA_StyledBackground or draws the style's PE_Widget in its paint
    // event.
    return QStringLiteral(
        "QWidget#insightsDot { background: $Green; border-radius: 4px; }"
        "QWidget#reportCard { background: $PaleGrey; border: 1px solid $Border; border-radius: 14px; }"
        "QWidget#topProductsRule { background: $FieldFill; }");
}

// Stock: the restock dialog and the alerts page.
QString stock() {
    // For restockQuantity the invalid rule stands after the :focus rule on purpose: they weigh the
    // same, so order decides, and a wrong entry stays red while it is being typed. Both borders
    // are 2px wide, so going from one to the other moves nothing. $Green~0.08 lays a faint wash
    // over whatever is behind, becoming rgba(16, 185, 129, 0.08).
    return QStringLiteral(
        "#restockDialog { background: white; border-radius: 16px; }"
        "QToolButton#restockClose { border: none; border-radius: 16px; padding: 6px; }"
        "QToolButton#restockClose:hover { background: $MistGrey; }"
        "#restockInfo { background: $PaleGrey; border: 1px solid $Border; border-radius: 12px; }"
        "#restockAfter { background: $Green~0.08; border-radius: 10px; }"
        "QLineEdit#restockQuantity { border: 1px solid $TicketRule; border-radius: 10px; padding: 0 12px; background: "
        "white; }"
        "QLineEdit#restockQuantity:focus { border: 2px solid $Brand; }"
        "QLineEdit#restockQuantity[invalid=\"true\"] { border: 2px solid $Red; }"
        "QPushButton#deleteSelected { color: $Red; background: white; border: 1.5px solid $Red~0.6; border-radius: "
        "20px; padding: 0 18px; }"
        "QPushButton#deleteSelected:hover { background: $Red~0.06; }"
        "QPushButton#deleteSelected:disabled { color: $SoftGrey; border-color: $Border; }"
        "QLabel#alertTitle { color: $Text; }"
        "#alertsList { background: transparent; }");
}

}  // namespace

// Replaces the colour tokens in one pass, copying the text between them unchanged. $Brand becomes
// #0e4d3a, and $Red~0.6 becomes rgba(239, 68, 68, 0.6). Text without tokens comes back as it was,
// and empty text gives an empty string.
QString resolve(const QString& rules) {
    // Group 1 is the name and group 3 the optional opacity. The name takes as many letters as it
    // can, so $GreenHover is never read as $Green followed by Hover. Digits end a name, so a
    // colour whose name holds a digit could not be written as a token.
    static const QRegularExpression token(QStringLiteral("\\$([A-Za-z]+)(~([0-9.]+))?"));
    QString out;
    // Room for growth, as a value is often longer than its token: $Red has 4 characters, #ef4444
    // has 7. This is a hint, not a limit.
    out.reserve(rules.size() + rules.size() / 4);
    // Where the text not yet copied to the output begins.
    qsizetype last = 0;
    auto it = token.globalMatch(rules);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto found = colours().constFind(m.captured(1));
        // An unknown name leaves the position untouched, so the token itself is copied as written
        // along with the text around it, at the next known token or by the tail copy. A misspelt
        // colour thus shows up literally in the finished sheet.
        if (found == colours().cend()) continue;
        out += QStringView(rules).mid(last, m.capturedStart() - last);
        const QColor c = QColor::fromRgba(*found);
        // The opacity is passed on as typed, without conversion, which is why the rules can use
        // two scales: Qt reads an alpha of up to 1 as a fraction and a larger one as 0 to 255.
        // $White~0.5 is half transparent, while $White~64 is about a quarter opaque. Without an
        // opacity the colour is written as opaque #rrggbb.
        if (m.hasCaptured(3))
            out += QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(m.captured(3));
        else out += c.name(QColor::HexRgb);
        last = m.capturedEnd();
    }
    // The text after the last replaced token, or the whole input when nothing was replaced.
    out += QStringView(rules).mid(last);
    return out;
}

// Builds the full text anew on each call and keeps no copy, so a caller that needs it often should
// hold on to the result.
QString styleSheet() {
    QString rules;
    // The order counts: where two matching rules weigh the same, Qt lets the later one win. The
    // shared kit comes first so that an area's section can override it. A new section function has
    // no effect until it is listed here.
    for (const QString& section : {kit(), invoice(), sales(), settings(), sessions(), products(), stockSummary(),
                                   auth(), dashboard(), analytics(), stock()})
        rules += section + QLatin1Char('\n');
    // Resolving once, after joining, lets every section use the same tokens and keeps the colour
    // lookup in one place.
    return resolve(rules);
}

}  // namespace WidgetStyles
