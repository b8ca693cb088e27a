// Every drawing of the kit, one per name. Where two screens drew one thing
// differently, each drawing has its own name so both keep their look.
#include "core/ui/components/kit_icon.h"

namespace {

// Turns Latin-1 literals into QStrings for KitIcon::stroked(). Shapes in `paths` inherit no fill
// and a stroke 2 wide, which reaches 1 unit to each side of the line; `extra` lands outside that
// group, so its shapes need a fill of their own. Long drawings are split into adjacent literals
// that are joined with nothing in between, so a break between two numbers needs a space inside the
// quotes.
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}

}  // namespace

KitIcon KitIcon::close() { return stroke("close", "<path d=\"M6 6L18 18M18 6L6 18\"/>"); }

// The door frame is left open on its right, from (10, 4) round to (10, 20), and the arrow's shaft
// runs through that opening from x = 19 to x = 9. Closing the path with Z would draw a line across
// the shaft.
KitIcon KitIcon::logout() {
    return stroke("logout",
                  "<path d=\"M10 4H6a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h4\"/>"
                  "<path d=\"M15 8l4 4-4 4M19 12H9\"/>");
}

// The tick mixes relative and absolute steps: l2.7 2.7 leads from (8, 12.3) to (10.7, 15), then L
// goes to the absolute point (16.2, 9.5). Both legs run at 45 degrees.
KitIcon KitIcon::checkCircle() {
    return stroke("checkCircle", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12.3l2.7 2.7L16.2 9.5\"/>");
}

// The dot is in `extra` because the stroked group would add an outline to it: its radius would
// grow from 1.25 to 2.25 and its lower edge would reach 10.05, touching the stem, whose round end
// starts at y = 10.
KitIcon KitIcon::info() {
    return stroke("info", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 11v5.5\"/>",
                  "<circle cx=\"12\" cy=\"7.8\" r=\"1.25\" fill=\"currentColor\"/>");
}

// Z draws the left side of the triangle, with a proper join at the top. The mark's round end
// reaches y = 15 and the filled dot starts at 17 - 1.2 = 15.8, which leaves a gap of 0.8.
KitIcon KitIcon::warning() {
    return stroke("warning", "<path d=\"M12 3.5L21.5 20H2.5Z\"/><path d=\"M12 9.5v4.5\"/>",
                  "<circle cx=\"12\" cy=\"17\" r=\"1.2\" fill=\"currentColor\"/>");
}

// An octagon with nearly equal sides: the straight ones are 7.4 long, and a corner cut of 5.3 by
// 5.3 gives a slanted one of about 7.5. Change the cut and the straight length together.
KitIcon KitIcon::error() {
    return stroke("error",
                  "<path d=\"M8.3 3h7.4L21 8.3v7.4L15.7 21H8.3L3 15.7V8.3Z\"/>"
                  "<path d=\"M12 7.5v5.5\"/>",
                  "<circle cx=\"12\" cy=\"16.3\" r=\"1.2\" fill=\"currentColor\"/>");
}

KitIcon KitIcon::minimize() { return stroke("minimize", "<path d=\"M6 12h12\"/>"); }

// The `s` command mirrors the previous control point, so the two halves of the shoulders join at
// (12, 14) without a kink. The path stays open at the bottom.
KitIcon KitIcon::person() {
    return stroke("person",
                  "<circle cx=\"12\" cy=\"8.5\" r=\"3.8\"/>"
                  "<path d=\"M4.5 20c.8-3.8 3.8-6 7.5-6s6.7 2.2 7.5 6\"/>");
}

// The fifth number of an arc is its sweep flag. Going from left to right, 1 bulges upwards, as in
// the dome, and 0 bulges downwards, as in the clapper. Z draws the left flare from (4.5, 18) to
// (6, 16.5), the mirror of the right one.
KitIcon KitIcon::bell() {
    return stroke("bell",
                  "<path d=\"M6 16.5V11a6 6 0 0 1 12 0v5.5l1.5 1.5h-15Z\"/>"
                  "<path d=\"M10 20.5a2.2 2.2 0 0 0 4 0\"/>");
}

// The inner edges start and end on corners of the outline, (3.5, 7.5), (20.5, 7.5) and (12, 20.5),
// so moving a corner means changing both paths.
KitIcon KitIcon::inventory() {
    return stroke("inventory",
                  "<path d=\"M3.5 7.5L12 3.5l8.5 4v9L12 20.5l-8.5-4Z\"/>"
                  "<path d=\"M3.5 7.5L12 11.5l8.5-4M12 11.5v9\"/>");
}

KitIcon KitIcon::check() { return stroke("check", "<path d=\"M5 12.5l4.5 4.5L19 7.5\"/>"); }

// The shaft stops at x = 18, one unit short of the tip at 19, and its round end fills the rest
// without poking out of the head.
KitIcon KitIcon::arrowForward() { return stroke("arrowForward", "<path d=\"M5 12h13M13 6l6 6-6 6\"/>"); }

KitIcon KitIcon::pointOfSale() {
    return stroke("pointOfSale",
                  "<rect x=\"5\" y=\"3\" width=\"14\" height=\"7\" rx=\"1.5\"/>"
                  "<path d=\"M3.5 21l1.5-8h14l1.5 8Z\"/><path d=\"M8 16.5h2M14 16.5h2\"/>");
}

// The exact mirror of arrowForward about x = 12: the tip at 19 becomes 24 - 19 = 5 and the shaft's
// end at 18 becomes 6. Change both together to keep them a pair.
KitIcon KitIcon::arrowBack() { return stroke("arrowBack", "<path d=\"M19 12H6M11 6l-6 6 6 6\"/>"); }

KitIcon KitIcon::chevronDown() { return stroke("chevronDown", "<path d=\"M6.5 9.5L12 15l5.5-5.5\"/>"); }

KitIcon KitIcon::chevronForward() { return stroke("chevronForward", "<path d=\"M9 5l7 7-7 7\"/>"); }

// The torn edge is six steps of 2 to the left, alternately 1.5 up and 1.5 down, from (18, 21) back
// to (6, 21). The steps must add up to the width of 12, or Z would draw a slanted left side.
KitIcon KitIcon::receipt() {
    return stroke("receipt",
                  "<path d=\"M6 3h12v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5-2 1.5Z\"/>"
                  "<path d=\"M9 8h6M9 12h6M9 16h3\"/>");
}

// The handle starts at (15, 15), about 6.4 from the lens centre. The ring's stroke covers 5 to 7,
// so the two join without a gap.
KitIcon KitIcon::search() {
    return stroke("search", "<circle cx=\"10.5\" cy=\"10.5\" r=\"6\"/><path d=\"M15 15l5 5\"/>");
}

KitIcon KitIcon::qrCode() {
    return stroke("qrCode",
                  "<rect x=\"4\" y=\"4\" width=\"6\" height=\"6\" rx=\"1\"/><rect x=\"14\" y=\"4\" width=\"6\" "
                  "height=\"6\" rx=\"1\"/><rect x=\"4\" y=\"14\" width=\"6\" height=\"6\" rx=\"1\"/>"
                  "<path d=\"M14 14h2v2M20 14v0M14 20h2M18 18h2v2M18 14v2\"/>");
}

// The bars stand 3 apart, which leaves 1 unit of space between strokes that are 2 wide. The four
// corner marks are separate open pieces, each begun by its own M.
KitIcon KitIcon::barcodeScanner() {
    return stroke("barcodeScanner",
                  "<path d=\"M4 8V5h3M17 5h3v3M20 16v3h-3M7 19H4v-3\"/><path d=\"M8 9v6M11 9v6M14 9v6M17 9v6\"/>");
}

// The capsule's corner radius is half its width, which makes both ends full half circles. The
// cradle has radius 6 and starts at y = 11.5, so its lowest point is 17.5, where the stem begins.
KitIcon KitIcon::mic() {
    return stroke("mic",
                  "<rect x=\"9\" y=\"3.5\" width=\"6\" height=\"11\" rx=\"3\"/>"
                  "<path d=\"M6 11.5a6 6 0 0 0 12 0M12 17.5v3\"/>");
}

// The top edge is centred and the neck spans x = 10 to 14. Z draws the left slope from (10, 12.5)
// to (4, 5), mirroring the right one.
KitIcon KitIcon::filter() { return stroke("filter", "<path d=\"M4 5h16l-6 7.5V19l-4 1.5v-8Z\"/>"); }

// The wheels are filled discs in `extra`: they start at y = 17.5, clear of the basket, whose
// stroke ends at 16.
KitIcon KitIcon::cart() {
    return stroke("cart", "<path d=\"M3 4h2.5l2 11h10.5l2-8H6.5\"/>",
                  "<circle cx=\"9\" cy=\"19\" r=\"1.5\" fill=\"currentColor\"/>"
                  "<circle cx=\"17\" cy=\"19\" r=\"1.5\" fill=\"currentColor\"/>");
}

// The two outer tines curve inwards and meet at (9, 12), where the handle begins, while the middle
// one stops at y = 8. The knife's outline ends on its own spine at (17, 13), so it needs no Z.
KitIcon KitIcon::food() {
    return stroke("food",
                  "<path d=\"M7 3v7a2 2 0 0 0 2 2v9M11 3v7a2 2 0 0 1-2 2M9 3v5\"/>"
                  "<path d=\"M17 21V3c-2 1.5-3 4-3 7v3h3\"/>");
}

// Solid shapes, so this one does not go through stroke(): an outline would add 1 unit to each side
// and turn the 2.5 high table top into 4.5. The legs overlap the top between y = 10 and 10.5. All
// five pieces run clockwise, so SVG's default fill rule keeps that overlap filled.
KitIcon KitIcon::tableFilled() {
    return KitIcon::fromSvgBody(QStringLiteral("tableFilled"),
                                QString::fromLatin1("<path d=\"M3 8h18v2.5H3Z M6 6h12v2H6Z M5 10h2.5v9H5Z "
                                                    "M16.5 10H19v9h-2.5Z M7.5 14h9v2h-9Z\" fill=\"currentColor\"/>"));
}

// The person behind is drawn in part, because nothing here is filled and lines further back would
// show through. The head is an arc from (15.5, 5.6) to (15.5, 11.4) that bulges right to about x =
// 17.4.
KitIcon KitIcon::people() {
    return stroke("people",
                  "<circle cx=\"9\" cy=\"8.5\" r=\"3.2\"/><path d=\"M3 19.5c.6-3.3 3-5 6-5s5.4 1.7 6 5\"/>"
                  "<path d=\"M15.5 5.6a3.2 3.2 0 0 1 0 5.8M18 14.8c1.6.7 2.7 2.3 3 4.7\"/>");
}

KitIcon KitIcon::takeAway() {
    return stroke("takeAway", "<path d=\"M5 8h14l-1.2 12H6.2Z\"/><path d=\"M9 8V6.5a3 3 0 0 1 6 0V8\"/>");
}

// One line from y = 3 to 21 serves as both the middle tine and the handle, crossing the lowest
// point of the arc at 9 + 2 = 11.
KitIcon KitIcon::dineIn() {
    return stroke("dineIn",
                  "<path d=\"M5 3v6a2 2 0 0 0 4 0V3M7 3v18\"/><path d=\"M18 21V3c-2.2 1-3.5 3.5-3.5 7v3H18\"/>");
}

// The fold's two ends, (15, 4) and (19, 8), are the ends of the cut corner. Move them together
// with it.
KitIcon KitIcon::note() {
    return stroke("note", "<path d=\"M5 4h10l4 4v12H5Z\"/><path d=\"M15 4v4h4M8.5 12h7M8.5 16h5\"/>");
}

KitIcon KitIcon::resume() {
    return stroke("resume", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M10 8.5l5 3.5-5 3.5Z\"/>");
}

KitIcon KitIcon::cash() {
    return stroke("cash",
                  "<rect x=\"2.5\" y=\"6\" width=\"19\" height=\"12\" rx=\"2\"/><circle cx=\"12\" cy=\"12\" "
                  "r=\"2.6\"/><path d=\"M6 9.5v0M18 14.5v0\"/>");
}

// The stripe is exactly as wide as the card, 2.5 to 21.5, so its round ends disappear in the
// outline.
KitIcon KitIcon::card() {
    return stroke("card",
                  "<rect x=\"2.5\" y=\"5.5\" width=\"19\" height=\"13\" rx=\"2\"/><path d=\"M2.5 10h19M6 15h4\"/>");
}

KitIcon KitIcon::creditCard() {
    return stroke("creditCard",
                  "<rect x=\"2.5\" y=\"5.5\" width=\"19\" height=\"13\" rx=\"2\"/>"
                  "<rect x=\"5.5\" y=\"9\" width=\"4\" height=\"3\" rx=\".5\"/><path d=\"M13 15h5\"/>");
}

// The squares cover 4 to 10.5 and 13.5 to 20 in both directions. Of the gap of 3, the two strokes
// take 1 unit each, which leaves 1 unit visible.
KitIcon KitIcon::grid() {
    return stroke("grid",
                  "<rect x=\"4\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1\"/><rect x=\"13.5\" y=\"4\" "
                  "width=\"6.5\" height=\"6.5\" rx=\"1\"/><rect x=\"4\" y=\"13.5\" width=\"6.5\" height=\"6.5\" "
                  "rx=\"1\"/><rect x=\"13.5\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1\"/>");
}

KitIcon KitIcon::removeCircle() {
    return stroke("removeCircle", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12h8\"/>");
}

KitIcon KitIcon::addCircle() {
    return stroke("addCircle", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12h8M12 8v8\"/>");
}

KitIcon KitIcon::trashShort() {
    return stroke("trashShort", "<path d=\"M4 7h16M9 7V4.5h6V7M6.5 7l1 13h9l1-13\"/><path d=\"M10 11v5M14 11v5\"/>");
}

KitIcon KitIcon::diningTable() {
    return stroke("diningTable", "<path d=\"M3 9h18M5 9v10M19 9v10M7 9V6h10v3M8 15h8\"/>");
}

// The shackle's feet end at y = 10.5, the top edge of the body, so moving the body means moving
// them too. The keyhole is a solid dot and therefore goes in `extra`.
KitIcon KitIcon::lockKeyhole() {
    return stroke("lockKeyhole",
                  "<rect x=\"5\" y=\"10.5\" width=\"14\" height=\"10\" rx=\"2\"/>"
                  "<path d=\"M8 10.5V7.5a4 4 0 0 1 8 0v3\"/>",
                  "<circle cx=\"12\" cy=\"15.5\" r=\"1.3\" fill=\"currentColor\"/>");
}

// The first S has no curve before it, so its first control point is the current point. At (21.5,
// 12) the second control point equals the end point, and its mirror image does as well, which
// gives the eye a sharp corner; at the top and bottom the mirrored points give a smooth curve.
KitIcon KitIcon::eyeCompact() {
    return stroke("eyeCompact",
                  "<path d=\"M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 "
                  "2.5 12Z\"/><circle cx=\"12\" cy=\"12\" r=\"3\"/>");
}

// The outline comes in two pieces with gaps at the upper left and lower right, where the slash
// from (3, 3) to (21, 21) passes. The pupil is reduced to the half below the slash: its ends are
// about 5.9 apart, nearly the diameter of 6.
KitIcon KitIcon::eyeOffCompact() {
    return stroke("eyeOffCompact",
                  "<path d=\"M9.9 5.8A9.6 9.6 0 0 1 12 5.5c6 0 9.5 6.5 9.5 6.5a17 17 0 0 1-2.6 3.4\"/>"
                  "<path d=\"M6.3 7.3C3.9 9 2.5 12 2.5 12s3.5 6.5 9.5 6.5a9.4 9.4 0 0 0 4.7-1.3\"/>"
                  "<path d=\"M9.9 9.9a3 3 0 0 0 4.2 4.2M3 3l18 18\"/>");
}

// The arc's fourth number, 1, picks the long way round: from (19.5, 12) clockwise over the bottom
// and left to (17.3, 6.7), about 315 degrees. With 0 there, the short arc would be drawn.
KitIcon KitIcon::rotate() {
    return stroke("rotate",
                  "<path d=\"M19.5 12a7.5 7.5 0 1 1-2.2-5.3\"/>"
                  "<path d=\"M19.5 4.5v4.5H15\"/>");
}

// The awning's lower edge is three arcs of radius 3, each 6 wide, running from x = 21 back to 3.
// They bulge downwards because the path goes right to left with the sweep flag at 1.
KitIcon KitIcon::storefront() {
    return stroke("storefront",
                  "<path d=\"M4 9.5V20h16V9.5\"/>"
                  "<path d=\"M3 9.5L5 4h14l2 5.5a3 3 0 0 1-6 0 3 3 0 0 1-6 0 3 3 0 0 "
                  "1-6 0Z\"/><path d=\"M10 20v-5h4v5\"/>");
}

// The steps are mostly relative, but the long back of the handset is an absolute arc to (4.5,
// 5.5). A changed step before it alters that arc's start, not its end, so Z still closes the
// shape.
KitIcon KitIcon::phoneCompact() {
    return stroke("phoneCompact",
                  "<path d=\"M6.5 3.5h3l1.5 4.5-2 1.5a11 11 0 0 0 5.5 5.5l1.5-2 4.5 "
                  "1.5v3a2 2 0 0 1-2 2A16 16 0 0 1 4.5 5.5a2 2 0 0 1 2-2Z\"/>");
}

// The upper half is a half circle of radius 6.5 around (12, 10), the centre of the hole as well.
// Move both together to keep the ring even.
KitIcon KitIcon::locationCompact() {
    return stroke("locationCompact",
                  "<path d=\"M12 21s-6.5-6-6.5-11a6.5 6.5 0 0 1 13 0c0 5-6.5 11-6.5 "
                  "11Z\"/><circle cx=\"12\" cy=\"10\" r=\"2.4\"/>");
}

KitIcon KitIcon::receiptZigzag() {
    return stroke("receiptZigzag",
                  "<path d=\"M6 3h12v18l-3-2-3 2-3-2-3 2Z\"/>"
                  "<path d=\"M9 8h6M9 12h6M9 16h3\"/>");
}

KitIcon KitIcon::percentCompact() {
    return stroke("percentCompact",
                  "<path d=\"M18.5 5.5l-13 13\"/><circle cx=\"7\" cy=\"7\" r=\"2.3\"/>"
                  "<circle cx=\"17\" cy=\"17\" r=\"2.3\"/>");
}

KitIcon KitIcon::cameraCompact() {
    return stroke("cameraCompact",
                  "<path d=\"M4 8h3l1.5-2.5h7L17 8h3v11H4Z\"/>"
                  "<circle cx=\"12\" cy=\"13\" r=\"3.2\"/>");
}

// The meridian touches the circle at y = 3 and y = 21, the centre 12 minus and plus the radius 9.
// Changing the radius means changing these ends too.
KitIcon KitIcon::globe() {
    return stroke("globe",
                  "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M3 12h18\"/>"
                  "<path d=\"M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9c-2.5-2.5-3.5-5.5-3.5-9"
                  "s1-6.5 3.5-9Z\"/>");
}

KitIcon KitIcon::mail() {
    return stroke("mail",
                  "<rect x=\"3\" y=\"5.5\" width=\"18\" height=\"13\" rx=\"2\"/>"
                  "<path d=\"M3.5 7l8.5 6 8.5-6\"/>");
}

// The back sheet stops at (15.5, 5.5) and (6, 15), just short of the front sheet. Nothing is
// filled, so a complete outline would show through the sheet in front.
KitIcon KitIcon::copy() {
    return stroke("copy",
                  "<rect x=\"8.5\" y=\"8.5\" width=\"12\" height=\"12\" rx=\"2\"/>"
                  "<path d=\"M15.5 5.5v-1a1.5 1.5 0 0 0-1.5-1.5H5a1.5 1.5 0 0 0-1.5 "
                  "1.5v9A1.5 1.5 0 0 0 5 15h1\"/>");
}

// The box is left open at its upper right, between (10, 6) and (18, 14), to make room for the
// arrow.
KitIcon KitIcon::externalLink() {
    return stroke("externalLink",
                  "<path d=\"M14 4h6v6M20 4l-9 9\"/>"
                  "<path d=\"M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 "
                  "1-1h5\"/>");
}

KitIcon KitIcon::headset() {
    return stroke("headset",
                  "<path d=\"M4 14v-2a8 8 0 0 1 16 0v2\"/>"
                  "<rect x=\"3.5\" y=\"13.5\" width=\"4\" height=\"6\" rx=\"1.5\"/>"
                  "<rect x=\"16.5\" y=\"13.5\" width=\"4\" height=\"6\" rx=\"1.5\"/>"
                  "<path d=\"M18.5 19.5c0 1-1.5 2-4.5 2h-1.5\"/>");
}

// The large-arc flag sends the ring the long way round below, leaving the top open for the
// vertical stroke. With 0 there, the same end points would give a shallow bow about 1.9 deep.
KitIcon KitIcon::power() { return stroke("power", "<path d=\"M12 3v8\"/><path d=\"M7 6.2a7.5 7.5 0 1 0 10 0\"/>"); }

// The frame of logout mirrored, with its opening on the left. Here the arrow points into it and
// its tip stops at x = 14, level with the open ends.
KitIcon KitIcon::login() {
    return stroke("login",
                  "<path d=\"M14 4h4a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-4\"/>"
                  "<path d=\"M10 8l4 4-4 4M14 12H4\"/>");
}

// A single path draws the body and then the flap above it: it runs up the left side past its own
// starting point and comes down at (17, 7.5), on the body's top edge.
KitIcon KitIcon::wallet() {
    return stroke("wallet",
                  "<path d=\"M4 7.5h15a1 1 0 0 1 1 1V19a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V6a2 "
                  "2 0 0 1 2-2h11v3.5\"/><path d=\"M16 13.5h1.5\"/>");
}

// The upright and level teeth end 6.8 from the centre, on the ring itself: 12 - 6.8 = 5.2. A new
// ring radius needs new tooth ends.
KitIcon KitIcon::settings() {
    return stroke("settings",
                  "<circle cx=\"12\" cy=\"12\" r=\"3\"/>"
                  "<path d=\"M12 2.8v2.4M12 18.8v2.4M4.9 4.9l1.7 1.7M17.4 17.4l1.7 1.7M2.8 12h2.4M18.8 12h2.4"
                  "M4.9 19.1l1.7-1.7M17.4 6.6l1.7-1.7\"/><circle cx=\"12\" cy=\"12\" r=\"6.8\"/>");
}

KitIcon KitIcon::store() {
    return stroke("store",
                  "<path d=\"M4 10v10h16V10\"/><path d=\"M3 10l1.8-6h14.4L21 10Z\"/>"
                  "<path d=\"M3 10a3 3 0 0 0 6 0a3 3 0 0 0 6 0a3 3 0 0 0 6 0\"/><path d=\"M10 20v-5h4v5\"/>");
}

// The crease ends on the pencil's two long edges. Along one of them x + y is 20, as in 13.5 + 6.5,
// and along the other it is 28, as in 17.5 + 10.5.
KitIcon KitIcon::edit() { return stroke("edit", "<path d=\"M4 20h4L19 9l-4-4L4 16Z\"/><path d=\"M13.5 6.5l4 4\"/>"); }

KitIcon KitIcon::camera() {
    return stroke("camera",
                  "<path d=\"M3 8.5h4l1.8-2.5h6.4L17 8.5h4V19H3Z\"/><circle cx=\"12\" cy=\"13.2\" r=\"3.4\"/>");
}

KitIcon KitIcon::phone() {
    return stroke(
        "phone",
        "<path d=\"M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 2-2Z\"/>");
}

KitIcon KitIcon::email() {
    return stroke("email",
                  "<rect x=\"3\" y=\"5\" width=\"18\" height=\"14\" rx=\"2\"/><path d=\"M3.5 6l8.5 7 8.5-7\"/>");
}

KitIcon KitIcon::percent() {
    return stroke(
        "percent",
        "<path d=\"M19 5L5 19\"/><circle cx=\"7\" cy=\"7\" r=\"2.5\"/><circle cx=\"17\" cy=\"17\" r=\"2.5\"/>");
}

KitIcon KitIcon::location() {
    return stroke("location",
                  "<path d=\"M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21Z\"/>"
                  "<circle cx=\"12\" cy=\"9.5\" r=\"2.5\"/>");
}

// The lower sheet overlaps the body, and both outlines stay visible. In print() the body is left
// open there instead.
KitIcon KitIcon::printer() {
    return stroke("printer",
                  "<path d=\"M7 8V3h10v5\"/><rect x=\"3\" y=\"8\" width=\"18\" height=\"9\" rx=\"2\"/>"
                  "<path d=\"M7 14h10v7H7Z\"/>");
}

KitIcon KitIcon::lock() {
    return stroke("lock",
                  "<rect x=\"5\" y=\"10\" width=\"14\" height=\"11\" rx=\"2\"/><path d=\"M8 10V7a4 4 0 0 1 8 0v3\"/>");
}

// The second half is the first turned by 180 degrees about the centre, so each point (x, y)
// becomes (24 - x, 24 - y): (20, 11) gives (4, 13). A change to one half needs the same turn for
// the other.
KitIcon KitIcon::refresh() {
    return stroke("refresh",
                  "<path d=\"M20 11a8 8 0 0 0-14.6-4.5M4 13a8 8 0 0 0 14.6 4.5\"/>"
                  "<path d=\"M5 3v4h4M19 21v-4h-4\"/>");
}

// The figure is centred on x = 10 instead of 12, to leave room for the plus at the right.
KitIcon KitIcon::personAdd() {
    return stroke("personAdd",
                  "<circle cx=\"10\" cy=\"8.5\" r=\"3.8\"/><path d=\"M3 20c.8-3.8 3.6-6 7-6s6.2 2.2 7 6\"/>"
                  "<path d=\"M19 7v6M16 10h6\"/>");
}

KitIcon KitIcon::group() {
    return stroke(
        "group",
        "<circle cx=\"9\" cy=\"8.5\" r=\"3.3\"/><path d=\"M2.5 19.5c.7-3.4 3.3-5.5 6.5-5.5s5.8 2.1 6.5 5.5\"/>"
        "<path d=\"M15.5 5.5a3.2 3.2 0 0 1 0 6.2M17.5 14.3c2.1.7 3.5 2.6 4 5.2\"/>");
}

KitIcon KitIcon::trash() {
    return stroke("trash", "<path d=\"M4 7h16M9 7V4h6v3M6 7l1 14h10l1-14\"/><path d=\"M10 11v6M14 11v6\"/>");
}

// The same curve trick as in eyeCompact, mostly in relative steps: a control point that equals the
// end point makes the corners at x = 2 and x = 22 sharp.
KitIcon KitIcon::eye() {
    return stroke(
        "eye", "<path d=\"M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12Z\"/><circle cx=\"12\" cy=\"12\" r=\"3\"/>");
}

// The slash leans the other way than in eyeOffCompact. Both the outline and the slash keep their
// look when turned by 180 degrees: the upper piece ends at (17.1, 6.6) and the lower at (6.9,
// 17.4).
KitIcon KitIcon::eyeOff() {
    return stroke("eyeOff",
                  "<path d=\"M2 12s3.6-7 10-7c2 0 3.7.7 5.1 1.6M22 12s-3.6 7-10 7c-2 0-3.7-.7-5.1-1.6\"/>"
                  "<path d=\"M9.9 14.1a3 3 0 0 1 4.2-4.2M3 21L21 3\"/>");
}

// The camera's outline is left open at the upper right, from (13, 6) to (21, 12), and the plus
// stands in that gap.
KitIcon KitIcon::addPhoto() {
    return stroke("addPhoto",
                  "<path d=\"M3 8.5h4l1.8-2.5H13M21 12v7H3V8.5\"/><circle cx=\"11\" cy=\"13.2\" r=\"3.2\"/>"
                  "<path d=\"M19 3v6M16 6h6\"/>");
}

KitIcon KitIcon::account() {
    return stroke("account",
                  "<circle cx=\"12\" cy=\"12\" r=\"9\"/><circle cx=\"12\" cy=\"10\" r=\"3\"/>"
                  "<path d=\"M6.5 18.5c1.2-2.2 3.1-3.3 5.5-3.3s4.3 1.1 5.5 3.3\"/>");
}

// The lower rim and the middle band sag by 2.8, the vertical radius of the ellipse on top. Keep
// the three equal, or the layers stop looking parallel.
KitIcon KitIcon::database() {
    return stroke("database",
                  "<ellipse cx=\"12\" cy=\"5.5\" rx=\"8\" ry=\"2.8\"/>"
                  "<path d=\"M4 5.5v13c0 1.5 3.6 2.8 8 2.8s8-1.3 8-2.8v-13M4 12c0 1.5 3.6 2.8 8 2.8s8-1.3 8-2.8\"/>");
}

// The cloud is open at the bottom between x = 7 and 17.5, so that the arrow's shaft can pass
// without crossing a line.
KitIcon KitIcon::backup() {
    return stroke("backup",
                  "<path d=\"M7 18a5 5 0 0 1-.6-9.96A6 6 0 0 1 18 8a4.5 4.5 0 0 1-.5 10\"/>"
                  "<path d=\"M12 20v-8M9 14.5l3-3 3 3\"/>");
}

// The sweep flag 0 runs this arc anticlockwise from (4, 12), under the dial and round to (6.4,
// 6.3), close to a circle of radius 8 about the centre.
KitIcon KitIcon::restore() {
    return stroke("restore",
                  "<path d=\"M4 12a8 8 0 1 0 2.4-5.7\"/><path d=\"M4 4v4.5h4.5\"/><path d=\"M12 8v4.5l3 2\"/>");
}

KitIcon KitIcon::history() {
    return stroke("history", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3.5 2\"/>");
}

// The two rings run from y = 3 to 7 and so straddle the frame's top edge at y = 5.
KitIcon KitIcon::calendar() {
    return stroke(
        "calendar",
        "<rect x=\"3.5\" y=\"5\" width=\"17\" height=\"15.5\" rx=\"2\"/><path d=\"M3.5 10h17M8 3v4M16 3v4\"/>");
}

KitIcon KitIcon::clock() {
    return stroke("clock", "<circle cx=\"12\" cy=\"12\" r=\"8.5\"/><path d=\"M12 7.5V12l3 1.8\"/>");
}

KitIcon KitIcon::storage() {
    return stroke("storage",
                  "<rect x=\"3\" y=\"4\" width=\"18\" height=\"7\" rx=\"1.5\"/><rect x=\"3\" y=\"13\" width=\"18\" "
                  "height=\"7\" rx=\"1.5\"/>",
                  "<circle cx=\"7\" cy=\"7.5\" r=\"1.1\" fill=\"currentColor\"/><circle cx=\"7\" cy=\"16.5\" r=\"1.1\" "
                  "fill=\"currentColor\"/>");
}

// One `c` carries both lower curves: the numbers after the first curve are read as a second one.
// They meet in the point at (12, 21).
KitIcon KitIcon::shieldOff() {
    return stroke("shieldOff",
                  "<path d=\"M12 3l7.5 3v5.5c0 4.6-3.2 8.2-7.5 9.5-4.3-1.3-7.5-4.9-7.5-9.5V6Z\"/>"
                  "<path d=\"M9 9l6 6M15 9l-6 6\"/>");
}

KitIcon KitIcon::closeDay() {
    return stroke("closeDay",
                  "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3.2 1.9\"/><path d=\"M3 3l18 18\"/>");
}

KitIcon KitIcon::report() {
    return stroke("report",
                  "<path d=\"M6 3h9l4 4v14H6Z\"/><path d=\"M14.5 3v4.5H19\"/><path d=\"M9 17v-3M12 17v-5M15 17v-2\"/>");
}

KitIcon KitIcon::addBox() {
    return stroke("addBox",
                  "<rect x=\"3.5\" y=\"3.5\" width=\"17\" height=\"17\" rx=\"3\"/><path d=\"M12 8v8M8 12h8\"/>");
}

// The line across the lid joins the midpoints of two opposite edges: (8, 6) lies halfway between
// (4, 8) and (12, 4), and (16, 10) halfway between (12, 12) and (20, 8).
KitIcon KitIcon::product() {
    return stroke("product", "<path d=\"M4 8l8-4 8 4v8l-8 4-8-4Z\"/><path d=\"M4 8l8 4 8-4M12 12v8M8 6l8 4\"/>");
}

KitIcon KitIcon::barcode() {
    return stroke("barcode",
                  "<path d=\"M3 7V4h3M18 4h3v3M21 17v3h-3M6 20H3v-3\"/>"
                  "<path d=\"M7 8v8M10 8v8M13 8v8M16 8v8\"/>");
}

KitIcon KitIcon::price() {
    return stroke("price", "<path d=\"M3.5 12.5V4h8.5l8.5 8.5-8.5 8.5Z\"/>", "<circle cx=\"8\" cy=\"8.5\" r=\"1.6\"/>");
}

KitIcon KitIcon::minStock() {
    return stroke("minStock", "<path d=\"M4 20h16\"/><path d=\"M7 16V9M12 16V5M17 16v-4\"/><path d=\"M4 12.5h16\"/>");
}

// The circle has radius 3.5 around (16.5, 16.5), so it fills the same cell of 7 by 7, from 13 to
// 20, that a fourth square would.
KitIcon KitIcon::category() {
    return stroke("category",
                  "<rect x=\"4\" y=\"4\" width=\"7\" height=\"7\" rx=\"1.5\"/><rect x=\"13\" y=\"4\" width=\"7\" "
                  "height=\"7\" rx=\"1.5\"/><rect x=\"4\" y=\"13\" width=\"7\" height=\"7\" rx=\"1.5\"/>"
                  "<circle cx=\"16.5\" cy=\"16.5\" r=\"3.5\"/>");
}

// Both columns end at y = 20.5 with a gap of 3 between tiles: 8 + 3 + 6 on the left and 5 + 3 + 9
// on the right both make 17. Resize the tiles of a column together.
KitIcon KitIcon::dashboard() {
    return stroke("dashboard",
                  "<rect x=\"3.5\" y=\"3.5\" width=\"7\" height=\"8\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"3.5\" width=\"7\" height=\"5\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"11.5\" width=\"7\" height=\"9\" rx=\"1.5\"/>"
                  "<rect x=\"3.5\" y=\"14.5\" width=\"7\" height=\"6\" rx=\"1.5\"/>");
}

// Draws the same shape as receipt; the last step of the edge is merely written as an absolute
// point. The icons still compare as different and are cached separately, since name and body
// differ.
KitIcon KitIcon::invoices() {
    return stroke("invoices",
                  "<path d=\"M6 3h12v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5L6 21Z\"/>"
                  "<path d=\"M9 8h6M9 12h6M9 16h3\"/>");
}

// The layers are 4.25 apart. For the lower two just the front edges are drawn, since complete
// diamonds would show through the one on top.
KitIcon KitIcon::stockSummary() {
    return stroke("stockSummary",
                  "<path d=\"M12 3.5l8.5 4.25L12 12 3.5 7.75Z\"/>"
                  "<path d=\"M3.5 12L12 16.25 20.5 12\"/><path d=\"M3.5 16.25L12 20.5l8.5-4.25\"/>");
}

KitIcon KitIcon::reports() {
    return stroke("reports", "<path d=\"M4 20.5h16\"/><path d=\"M7 17v-5M12 17V7M17 17v-8\"/>");
}

// Uses the frame of calendar and adds the marks for days, so a change to that frame has to be made
// in both.
KitIcon KitIcon::sessions() {
    return stroke("sessions",
                  "<rect x=\"3.5\" y=\"5\" width=\"17\" height=\"15.5\" rx=\"2\"/>"
                  "<path d=\"M3.5 10h17M8 3v4M16 3v4\"/><path d=\"M8 14h2M12 14h2M8 17h2\"/>");
}

KitIcon KitIcon::menu() { return stroke("menu", "<path d=\"M4 6.5h16M4 12h16M4 17.5h16\"/>"); }

KitIcon KitIcon::chevronStart() { return stroke("chevronStart", "<path d=\"M14.5 6l-6 6 6 6\"/>"); }

KitIcon KitIcon::chevronEnd() { return stroke("chevronEnd", "<path d=\"M9.5 6l6 6-6 6\"/>"); }

// The scallops are 5.3, 5.4 and 5.3 wide, which adds up to the 16 between x = 4 and x = 20. The
// space before the closing quote keeps two arc numbers apart when the literals are joined.
KitIcon KitIcon::emblem() {
    return stroke("emblem",
                  "<path d=\"M4 10.5L5.5 4h13L20 10.5\"/><path d=\"M4 10.5a2.7 2.7 0 0 0 5.3 0 2.7 2.7 0 0 0 5.4 0 "
                  "2.7 2.7 0 0 0 5.3 0\"/><path d=\"M5.5 13v7.5h13V13\"/><path d=\"M10 20.5v-4.5h4v4.5\"/>");
}

// The three arcs share nearly one centre, close to (12, 19.3), and the dot sits beside it at y =
// 19. Their highest points are near 5.3, 9.7 and 14.3, about 4.5 apart, which makes the bands look
// even.
KitIcon KitIcon::network() {
    return stroke("network",
                  "<path d=\"M2.5 9a14 14 0 0 1 19 0\"/><path d=\"M5.5 12.3a9.5 9.5 0 0 1 13 0\"/>"
                  "<path d=\"M8.7 15.5a5 5 0 0 1 6.6 0\"/>",
                  "<circle cx=\"12\" cy=\"19\" r=\"1.4\" fill=\"currentColor\"/>");
}

// Two halves related by a half turn, as in refresh, but with the sweep flag at 1, so these arrows
// run clockwise.
KitIcon KitIcon::sync() {
    return stroke("sync",
                  "<path d=\"M19.5 12a7.5 7.5 0 0 1-13 5.1\"/><path d=\"M4.5 12a7.5 7.5 0 0 1 13-5.1\"/>"
                  "<path d=\"M17.5 3v4h-4M6.5 21v-4h4\"/>");
}

// The eight teeth run from about 6.8 to 9.2 from the centre. The slanted ones get there with steps
// of 1.7 both ways, since 1.7 times the square root of 2 is about 2.4.
KitIcon KitIcon::settingsCompact() {
    return stroke("settingsCompact",
                  "<circle cx=\"12\" cy=\"12\" r=\"3\"/>"
                  "<path d=\"M12 2.8v2.4M12 18.8v2.4M2.8 12h2.4M18.8 12h2.4M5.5 5.5l1.7 1.7M16.8 16.8l1.7 1.7"
                  "M5.5 18.5l1.7-1.7M16.8 7.2l1.7-1.7\"/>"
                  "<circle cx=\"12\" cy=\"12\" r=\"6.5\"/>");
}

// The coin stack at the back is a full outline and the other is drawn in pieces, leaving out
// stretches where lines would cross the first.
KitIcon KitIcon::coins() {
    return stroke(
        "coins",
        "<ellipse cx=\"10\" cy=\"7\" rx=\"6\" ry=\"2.8\"/>"
        "<path d=\"M4 7v4.5c0 1.5 2.7 2.8 6 2.8s6-1.3 6-2.8V7\"/>"
        "<path d=\"M8 16.6c.6.2 1.3.3 2 .3M14 12.3c3.4.1 6 1.3 6 2.8v2.6c0 1.5-2.7 2.8-6 2.8s-6-1.3-6-2.8v-2.6\"/>");
}

// The drawing of product moved down by half a unit.
KitIcon KitIcon::box() {
    return stroke("box",
                  "<path d=\"M4 8.5L12 4.5l8 4v8L12 20.5l-8-4Z\"/><path d=\"M4 8.5L12 12.5l8-4M12 12.5v8\"/>"
                  "<path d=\"M8 6.5l8 4\"/>");
}

// The arc of rotate with a smaller arrowhead: its arms are 4 long instead of 4.5.
KitIcon KitIcon::restock() {
    return stroke("restock", "<path d=\"M19.5 12a7.5 7.5 0 1 1-2.2-5.3\"/><path d=\"M19.5 4.5v4h-4\"/>");
}

KitIcon KitIcon::refund() {
    // A receipt with an arrow going back along it.
    return stroke("refund",
                  "<path d=\"M6 3.5h12v17l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5-2 1.5Z\"/>"
                  "<path d=\"M15 10.5H9.5\"/><path d=\"M11.5 8l-2.5 2.5 2.5 2.5\"/>");
}

KitIcon KitIcon::emptyBox() {
    return stroke("emptyBox",
                  "<path d=\"M3.5 9.5h17l-1.5 10h-14Z\"/><path d=\"M3.5 9.5L7 4.5h10l3.5 5\"/>"
                  "<path d=\"M9.5 13.5h5\"/>");
}

// The line ends exactly in the corner of the arrowhead: 3 + 6 + 4 + 8 = 21 across and 7 + 6 - 4 +
// 8 = 17 down. Changing one step moves the end out of that corner.
KitIcon KitIcon::trendDown() {
    return stroke("trendDown", "<path d=\"M3 7l6 6 4-4 8 8\"/><path d=\"M21 11.5V17h-5.5\"/>");
}

// The bar's ends lie about 8.49 from the centre, practically on the ring of radius 8.5, so they
// merge with it.
KitIcon KitIcon::blocked() {
    return stroke("blocked", "<circle cx=\"12\" cy=\"12\" r=\"8.5\"/><path d=\"M6 6l12 12\"/>");
}

KitIcon KitIcon::tag() {
    return stroke("tag", "<path d=\"M4 4.5h7.5l8.5 8.5-7 7-8.5-8.5Z\"/>",
                  "<circle cx=\"8.3\" cy=\"8.8\" r=\"1.4\" fill=\"currentColor\"/>");
}

// The second tick has a stub of 1 unit in place of its short leg, so it reads as standing behind
// the first.
KitIcon KitIcon::doneAll() {
    return stroke("doneAll", "<path d=\"M2.5 12.5l4 4L15 8\"/><path d=\"M11 16.5l1 0L21.5 8\"/>");
}

// The neck is 3.6 wide here, against 4 in filter and 3 in filterSlim, and its slanted end is lower
// on the right, not on the left.
KitIcon KitIcon::filterNarrow() { return stroke("filterNarrow", "<path d=\"M4 5h16l-6.2 7.4V19l-3.6-1.8v-4.8Z\"/>"); }

KitIcon KitIcon::trashNarrow() {
    return stroke("trashNarrow",
                  "<path d=\"M4.5 7h15M9.5 7V4.5h5V7M6.5 7l1 12.5h9l1-12.5\"/><path d=\"M10.5 11v5M13.5 11v5\"/>");
}

// The layout of grid with a corner radius of 1.5 instead of 1.
KitIcon KitIcon::gridRounded() {
    return stroke("gridRounded",
                  "<rect x=\"4\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"4\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                  "<rect x=\"4\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>"
                  "<rect x=\"13.5\" y=\"13.5\" width=\"6.5\" height=\"6.5\" rx=\"1.5\"/>");
}

KitIcon KitIcon::money() {
    return stroke("money",
                  "<rect x=\"3\" y=\"6\" width=\"18\" height=\"12\" rx=\"2\"/><circle cx=\"12\" cy=\"12\" r=\"2.5\"/>"
                  "<path d=\"M6.5 9.5v0M17.5 14.5v0\"/>");
}

// The upper bun is half an ellipse, 8 wide to each side and 5 high. In the lower one the bottom
// edge is 15 - 2 - 2 = 11 long, after both rounded corners.
KitIcon KitIcon::fastFood() {
    return stroke("fastFood",
                  "<path d=\"M4 11a8 5 0 0 1 16 0Z\"/><path d=\"M3.5 14h17\"/>"
                  "<path d=\"M4.5 17h15v1a2 2 0 0 1-2 2h-11a2 2 0 0 1-2-2Z\"/>");
}

// The column line starts at the header's lower edge, y = 9.5, so the header stays undivided, and
// ends on the frame at 19.5.
KitIcon KitIcon::tableView() {
    return stroke("tableView",
                  "<rect x=\"3.5\" y=\"4.5\" width=\"17\" height=\"15\" rx=\"2\"/>"
                  "<path d=\"M3.5 9.5h17M3.5 14.5h17M9.5 9.5v10\"/>");
}

KitIcon KitIcon::categoryShapes() {
    return stroke("categoryShapes",
                  "<path d=\"M12 3.5l4.5 7.5h-9Z\"/><circle cx=\"17\" cy=\"17\" r=\"3.5\"/>"
                  "<rect x=\"3.5\" y=\"13.5\" width=\"7\" height=\"7\" rx=\"1\"/>");
}

KitIcon KitIcon::addPhotoFramed() {
    return stroke("addPhotoFramed",
                  "<path d=\"M20 13v5a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2h3l1.5-2h3\"/>"
                  "<circle cx=\"12\" cy=\"13\" r=\"3.5\"/><path d=\"M19 3v5M16.5 5.5h5\"/>");
}

KitIcon KitIcon::plus() { return stroke("plus", "<path d=\"M12 5v14M5 12h14\"/>"); }

KitIcon KitIcon::trendingUp() {
    return stroke("trendingUp", "<path d=\"M3.5 17l6-6 4 4 7-7.5\"/><path d=\"M15 7.5h5.5V13\"/>");
}

KitIcon KitIcon::arrowUp() { return stroke("arrowUp", "<path d=\"M12 19.5v-15\"/><path d=\"M6 10.5l6-6 6 6\"/>"); }

KitIcon KitIcon::arrowDown() { return stroke("arrowDown", "<path d=\"M12 4.5v15\"/><path d=\"M6 13.5l6 6 6-6\"/>"); }

// Each arrow is the other turned by 180 degrees about the centre, so the pair stays balanced if
// both change together.
KitIcon KitIcon::sort() {
    return stroke("sort",
                  "<path d=\"M7 4.5v15M3.5 16l3.5 3.5 3.5-3.5\"/><path d=\"M17 19.5v-15M13.5 8L17 4.5 20.5 8\"/>");
}

KitIcon KitIcon::chart() {
    return stroke("chart",
                  "<rect x=\"3.5\" y=\"3.5\" width=\"17\" height=\"17\" rx=\"2.5\"/>"
                  "<path d=\"M8 16v-4M12 16V8M16 16v-6\"/>");
}

KitIcon KitIcon::historyArrow() {
    return stroke("historyArrow",
                  "<path d=\"M3.5 12a8.5 8.5 0 1 0 2.5-6\"/><path d=\"M3.5 4v4.5H8\"/>"
                  "<path d=\"M12 7.5V12l3 2\"/>");
}

// The flap starts and ends on the wallet's top edge at y = 6, which completes its shape.
KitIcon KitIcon::walletFlap() {
    return stroke("walletFlap",
                  "<rect x=\"3.5\" y=\"6\" width=\"17\" height=\"13\" rx=\"2\"/>"
                  "<path d=\"M16 12.5h1.5\"/><path d=\"M6 6l9-2.5 1 2.5\"/>");
}

KitIcon KitIcon::filterSlim() { return stroke("filterSlim", "<path d=\"M4 5h16l-6.5 7.5V19l-3-1.5v-5Z\"/>"); }

// The product categories' pictures on the sales page.
KitIcon KitIcon::starter() {
    // The bowl is a half circle: the arc spans 18 with radius 9. A smaller radius could not reach
    // both ends, and SVG would scale it up until it did, so the radius alone cannot make the bowl
    // shallower.
    return stroke("starter",
                  "<path d=\"M3 13h18a9 9 0 0 1-18 0Z\"/><path d=\"M9 9c0-2 1.5-2 1.5-4M14 9c0-2 "
                  "1.5-2 1.5-4\"/>");
}

KitIcon KitIcon::salad() {
    return stroke("salad",
                  "<path d=\"M3 12h18a9 9 0 0 1-18 0Z\"/><path d=\"M8 12c0-3 2-5 5-5M12 12c.5-2.5 "
                  "2.5-4 5-4\"/>");
}

KitIcon KitIcon::grill() {
    return stroke("grill",
                  "<path d=\"M4 10h16a8 8 0 0 1-16 0Z\"/><path d=\"M8 18l-2 3M16 18l2 3M9 6c0-1.5 "
                  "1-1.5 1-3M14 6c0-1.5 1-1.5 1-3\"/>");
}

// The liquid's surface fits the slanting glass: at y = 9 the left side has moved in by 1.5 x 5 /
// 16, about 0.5, hence the start at x = 6.5.
KitIcon KitIcon::drink() {
    return stroke("drink", "<path d=\"M6 4h12l-1.5 16h-9Z\"/><path d=\"M6.5 9h11M14 4l2-2\"/>");
}

// The dome of radius 5.5 stands on y = 11, so its top is at 5.5, where the stem begins.
KitIcon KitIcon::dessert() {
    return stroke("dessert",
                  "<path d=\"M7 11h10l-2 10H9Z\"/><path d=\"M6.5 11a5.5 5.5 0 0 1 11 0\"/>"
                  "<path d=\"M12 5.5V3\"/>");
}

KitIcon KitIcon::checkboxTicked() {
    return stroke("checkboxTicked",
                  "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/>"
                  "<path d=\"M8 12.2l2.8 2.8L16.5 9\"/>");
}

// Has the same frame as checkboxTicked, so the box does not jump when one replaces the other. Keep
// the two rects equal.
KitIcon KitIcon::checkboxEmpty() {
    return stroke("checkboxEmpty", "<rect x=\"4\" y=\"4\" width=\"16\" height=\"16\" rx=\"3\"/>");
}

KitIcon KitIcon::markUnread() {
    return stroke("markUnread", "<path d=\"M4 6.5h16v11H4Z\"/><path d=\"M4 7l8 6 8-6\"/>");
}

KitIcon KitIcon::markRead() {
    return stroke("markRead", "<path d=\"M4 10.5l8-5.5 8 5.5v8.5H4Z\"/><path d=\"M4 10.5l8 5.5 8-5.5\"/>");
}

// The body is open at the bottom between x = 7 and 17, where the printed sheet comes out, so no
// line crosses the paper.
KitIcon KitIcon::print() {
    return stroke("print",
                  "<path d=\"M7 8V3.5h10V8\"/>"
                  "<path d=\"M7 17H4.5A1.5 1.5 0 0 1 3 15.5v-6A1.5 1.5 0 0 1 4.5 8h15"
                  "A1.5 1.5 0 0 1 21 9.5v6a1.5 1.5 0 0 1-1.5 1.5H17\"/>"
                  "<path d=\"M7 13.5h10v7H7Z\"/>");
}

// The right half is mirrored on the left about x = 12: the tip at (20.5, 9.7) answers to (3.5,
// 9.7). The final z draws the last edge back to the top.
KitIcon KitIcon::star() {
    return stroke("star", "<path d=\"M12 3.5l2.6 5.4 5.9.8-4.3 4.1 1 5.8L12 16.8l-5.2 2.8 1-5.8-4.3-4.1 5.9-.8z\"/>");
}

KitIcon KitIcon::lineChart() {
    return stroke("lineChart", "<path d=\"M3.5 3.5v17h17\"/><path d=\"M7 15l4-4.5 3 3 5.5-6\"/>");
}

// The connecting lines start and end on the rings, not at their centres: 2.2 across and 1.2 down
// is about 2.5, the radius. Lines between the centres would show inside the unfilled circles.
KitIcon KitIcon::share() {
    return stroke("share",
                  "<circle cx=\"18\" cy=\"5.5\" r=\"2.5\"/>"
                  "<circle cx=\"6\" cy=\"12\" r=\"2.5\"/>"
                  "<circle cx=\"18\" cy=\"18.5\" r=\"2.5\"/>"
                  "<path d=\"M8.2 10.8l7.6-4.1M8.2 13.2l7.6 4.1\"/>");
}

// Each star has eight edges, seven written out and the last drawn by Z. The steps of a star must
// cancel out, or that last edge comes out crooked.
KitIcon KitIcon::sparkle() {
    return stroke("sparkle",
                  "<path d=\"M12 3l1.8 5.2L19 10l-5.2 1.8L12 17l-1.8-5.2L5 10l5.2-1.8Z\"/>"
                  "<path d=\"M18.5 15.5l.7 1.8 1.8.7-1.8.7-.7 1.8-.7-1.8-1.8-.7 1.8-.7Z\"/>");
}

KitIcon KitIcon::bank() {
    return stroke("bank",
                  "<path d=\"M3.5 9.5L12 4l8.5 5.5Z\"/><path d=\"M5.5 10v7M10 10v7M14 10v7M18.5 10v7\"/>"
                  "<path d=\"M3.5 20h17\"/>");
}

// The clip hangs from the card's top edge: it starts and ends at y = 3.5, so moving that edge
// means moving the clip.
KitIcon KitIcon::badge() {
    return stroke("badge",
                  "<path d=\"M6 3.5h12a1 1 0 0 1 1 1v15a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1v-15a1 1 0 0 1 1-1Z\"/>"
                  "<circle cx=\"12\" cy=\"10\" r=\"2.5\"/><path d=\"M8 17c.8-2 2.2-3 4-3s3.2 1 4 3\"/>"
                  "<path d=\"M10 3.5v2h4v-2\"/>");
}

// Z draws the cut corner from (18.5, 8) to (14, 3.5), and the fold joins the same two points. The
// bowl of the D must come out as tall as its stem: 1.6 + 0.8 + 1.6 = 4, from y = 12.5 to 16.5.
KitIcon KitIcon::pdfFile() {
    return stroke(
        "pdfFile",
        "<path d=\"M14 3.5H7a1.5 1.5 0 0 0-1.5 1.5v14A1.5 1.5 0 0 0 7 20.5h10a1.5 1.5 0 0 0 1.5-1.5V8Z\"/>"
        "<path d=\"M14 3.5V8h4.5\"/><path d=\"M8.5 16.5v-4h1.5a1.2 1.2 0 0 1 0 2.4H8.5\"/>"
        "<path d=\"M13 12.5v4\"/><path d=\"M13 12.5h.8a1.6 1.6 0 0 1 1.6 1.6v.8a1.6 1.6 0 0 1-1.6 1.6H13\"/>");
}
