/*
 * Holds the line icons as SVG markup and turns each into a KitIcon under its own name through one
 * helper, while two icons come straight from the kit. The functions keep no state and depend on no
 * call order. Coordinates run from 0 to 24 with y pointing down.
 */
#include "features/auth/ui/login_icons.h"

namespace {
// `name` is read as Latin-1, and no two icons here share one. `extra` carries markup apart from
// the main paths; only lock() uses it.
KitIcon strokeIcon(const char* name, const QString& paths, const QString& extra = {}) {
    return KitIcon::stroked(QString::fromLatin1(name), paths, extra);
}
}  // namespace

namespace LoginIcons {

// The shackle starts and ends at y 10.5, the top edge of the body. The keyhole is filled rather
// than stroked, so it goes in as `extra`.
KitIcon lock() {
    return strokeIcon("lock", QStringLiteral("<rect x=\"5\" y=\"10.5\" width=\"14\" height=\"10\" rx=\"2\"/>"
                                             "<path d=\"M8 10.5V7.5a4 4 0 0 1 8 0v3\"/>"),
                      QStringLiteral("<circle cx=\"12\" cy=\"15.5\" r=\"1.3\" fill=\"currentColor\"/>"));
}

KitIcon eye() {
    return strokeIcon("eye", QStringLiteral("<path d=\"M2.5 12S6 5.5 12 5.5 21.5 12 21.5 12 18 18.5 12 18.5 2.5 12 "
                                            "2.5 12Z\"/><circle cx=\"12\" cy=\"12\" r=\"3\"/>"));
}

// Keeps the extent of eye(), 2.5 to 21.5 across, so swapping the two does not shift the drawing.
// The outline is left open where the slash passes, and only the lower left half of the pupil is
// drawn.
KitIcon eyeOff() {
    return strokeIcon("eyeOff",
                      QStringLiteral("<path d=\"M9.9 5.8A9.6 9.6 0 0 1 12 5.5c6 0 9.5 6.5 9.5 6.5a17 17 0 0 1-2.6 3.4\"/>"
                                     "<path d=\"M6.3 7.3C3.9 9 2.5 12 2.5 12s3.5 6.5 9.5 6.5a9.4 9.4 0 0 0 4.7-1.3\"/>"
                                     "<path d=\"M9.9 9.9a3 3 0 0 0 4.2 4.2M3 3l18 18\"/>"));
}

// A circle of radius 7.5 about the centre with an eighth left open at the upper right, where the
// arrow head sits.
KitIcon refresh() {
    return strokeIcon("refresh", QStringLiteral("<path d=\"M19.5 12a7.5 7.5 0 1 1-2.2-5.3\"/>"
                                                "<path d=\"M19.5 4.5v4.5H15\"/>"));
}

// The awning's lower edge is three arcs of width 6, which together span 18, from x 21 back to 3.
KitIcon store() {
    return strokeIcon("store", QStringLiteral("<path d=\"M4 9.5V20h16V9.5\"/>"
                                              "<path d=\"M3 9.5L5 4h14l2 5.5a3 3 0 0 1-6 0 3 3 0 0 1-6 0 3 3 0 0 "
                                              "1-6 0Z\"/><path d=\"M10 20v-5h4v5\"/>"));
}

// Adjacent literals join without a separator, so the space ending the first one matters: without
// it "4.5" and "1.5" would run together as "4.51.5".
KitIcon phone() {
    return strokeIcon("phone", QStringLiteral("<path d=\"M6.5 3.5h3l1.5 4.5-2 1.5a11 11 0 0 0 5.5 5.5l1.5-2 4.5 "
                                              "1.5v3a2 2 0 0 1-2 2A16 16 0 0 1 4.5 5.5a2 2 0 0 1 2-2Z\"/>"));
}

KitIcon location() {
    return strokeIcon("location", QStringLiteral("<path d=\"M12 21s-6.5-6-6.5-11a6.5 6.5 0 0 1 13 0c0 5-6.5 11-6.5 "
                                                 "11Z\"/><circle cx=\"12\" cy=\"10\" r=\"2.4\"/>"));
}

// The torn edge is four steps of 3 across, alternately 2 up and 2 down, covering the width of 12.
KitIcon receipt() {
    return strokeIcon("receipt", QStringLiteral("<path d=\"M6 3h12v18l-3-2-3 2-3-2-3 2Z\"/>"
                                                "<path d=\"M9 8h6M9 12h6M9 16h3\"/>"));
}

KitIcon percent() {
    return strokeIcon("percent", QStringLiteral("<path d=\"M18.5 5.5l-13 13\"/><circle cx=\"7\" cy=\"7\" r=\"2.3\"/>"
                                                "<circle cx=\"17\" cy=\"17\" r=\"2.3\"/>"));
}

KitIcon camera() {
    return strokeIcon("camera", QStringLiteral("<path d=\"M4 8h3l1.5-2.5h7L17 8h3v11H4Z\"/>"
                                               "<circle cx=\"12\" cy=\"13\" r=\"3.2\"/>"));
}

// The meridian bulges 3.5 to each side and meets the circle at y 3 and 21.
KitIcon globe() {
    return strokeIcon("globe", QStringLiteral("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M3 12h18\"/>"
                                              "<path d=\"M12 3c2.5 2.5 3.5 5.5 3.5 9s-1 6.5-3.5 9c-2.5-2.5-3.5-5.5-3.5-9"
                                              "s1-6.5 3.5-9Z\"/>"));
}

KitIcon chevronDown() { return KitIcon::chevronDown(); }

KitIcon mail() {
    return strokeIcon("mail", QStringLiteral("<rect x=\"3\" y=\"5.5\" width=\"18\" height=\"13\" rx=\"2\"/>"
                                             "<path d=\"M3.5 7l8.5 6 8.5-6\"/>"));
}

// The rear sheet is an open path that stops short of the front one, so no line shows through it.
KitIcon copy() {
    return strokeIcon("copy", QStringLiteral("<rect x=\"8.5\" y=\"8.5\" width=\"12\" height=\"12\" rx=\"2\"/>"
                                             "<path d=\"M15.5 5.5v-1a1.5 1.5 0 0 0-1.5-1.5H5a1.5 1.5 0 0 0-1.5 "
                                             "1.5v9A1.5 1.5 0 0 0 5 15h1\"/>"));
}

// The frame is open at its upper right corner to let the arrow out.
KitIcon externalLink() {
    return strokeIcon("externalLink", QStringLiteral("<path d=\"M14 4h6v6M20 4l-9 9\"/>"
                                                     "<path d=\"M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 "
                                                     "1-1h5\"/>"));
}

KitIcon headset() {
    return strokeIcon("headset", QStringLiteral("<path d=\"M4 14v-2a8 8 0 0 1 16 0v2\"/>"
                                                "<rect x=\"3.5\" y=\"13.5\" width=\"4\" height=\"6\" rx=\"1.5\"/>"
                                                "<rect x=\"16.5\" y=\"13.5\" width=\"4\" height=\"6\" rx=\"1.5\"/>"
                                                "<path d=\"M18.5 19.5c0 1-1.5 2-4.5 2h-1.5\"/>"));
}

// The large-arc flag sends the curve round the bottom, leaving a gap 10 wide at the top for the
// stem.
KitIcon power() {
    return strokeIcon("power", QStringLiteral("<path d=\"M12 3v8\"/><path d=\"M7 6.2a7.5 7.5 0 1 0 10 0\"/>"));
}

KitIcon login() {
    return strokeIcon("login", QStringLiteral("<path d=\"M14 4h4a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-4\"/>"
                                              "<path d=\"M10 8l4 4-4 4M14 12H4\"/>"));
}

// The outline ends at y 7.5, on the top edge it started from, which closes the flap.
KitIcon wallet() {
    return strokeIcon("wallet", QStringLiteral("<path d=\"M4 7.5h15a1 1 0 0 1 1 1V19a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V6a2 "
                                               "2 0 0 1 2-2h11v3.5\"/><path d=\"M16 13.5h1.5\"/>"));
}

KitIcon arrowBack() { return KitIcon::arrowBack(); }

}  // namespace LoginIcons
