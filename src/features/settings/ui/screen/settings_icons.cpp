/*
 * Holds the drawings of the settings icons as short SVG fragments and turns each into a KitIcon on
 * request. The icons drawn here go through stroke(), which passes their text to the kit's
 * stroked() maker; a few others simply forward to an icon the kit already has. Nothing is kept
 * between calls, so the functions can be called in any order.
 */
#include "features/settings/ui/screen/settings_icons.h"

namespace {

// Turns the plain C strings into QStrings for the kit. The text is read as Latin-1, so the
// fragments have to stay within that range. `extra` is for shapes that bring their own attributes,
// such as a fill, and is empty for a drawing made of lines alone.
KitIcon stroke(const char* name, const char* paths, const char* extra = "") {
    return KitIcon::stroked(QString::fromLatin1(name), QString::fromLatin1(paths), QString::fromLatin1(extra));
}

}  // namespace

namespace SettingsIcons {

// A hub, a ring and eight ticks. The ring has radius 6.8 around (12, 12), so its top is at y =
// 5.2, just where the upper tick from 2.8 down by 2.4 ends; changing the radius alone would part
// the ticks from the ring.
KitIcon settings() {
    return stroke("settings",
                  "<circle cx=\"12\" cy=\"12\" r=\"3\"/>"
                  "<path d=\"M12 2.8v2.4M12 18.8v2.4M4.9 4.9l1.7 1.7M17.4 17.4l1.7 1.7M2.8 12h2.4M18.8 12h2.4"
                  "M4.9 19.1l1.7-1.7M17.4 6.6l1.7-1.7\"/><circle cx=\"12\" cy=\"12\" r=\"6.8\"/>");
}

// The awning's lower edge is three half circles, each 6 wide, running from x = 3 over 9 and 15 to
// 21, which is the full width of the roof above it.
KitIcon store() {
    return stroke("store", "<path d=\"M4 10v10h16V10\"/><path d=\"M3 10l1.8-6h14.4L21 10Z\"/>"
                           "<path d=\"M3 10a3 3 0 0 0 6 0a3 3 0 0 0 6 0a3 3 0 0 0 6 0\"/><path d=\"M10 20v-5h4v5\"/>");
}

KitIcon edit() { return stroke("edit", "<path d=\"M4 20h4L19 9l-4-4L4 16Z\"/><path d=\"M13.5 6.5l4 4\"/>"); }

KitIcon camera() {
    return stroke("camera", "<path d=\"M3 8.5h4l1.8-2.5h6.4L17 8.5h4V19H3Z\"/><circle cx=\"12\" cy=\"13.2\" r=\"3.4\"/>");
}

KitIcon phone() {
    return stroke("phone", "<path d=\"M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a2 2 0 0 1-2 2A16 16 0 0 1 3 6a2 2 0 0 1 2-2Z\"/>");
}

KitIcon email() { return stroke("email", "<rect x=\"3\" y=\"5\" width=\"18\" height=\"14\" rx=\"2\"/><path d=\"M3.5 6l8.5 7 8.5-7\"/>"); }

// Forwards to the kit, so a change to the kit's receipt shows here too.
KitIcon receipt() { return KitIcon::receipt(); }

KitIcon percent() {
    return stroke("percent", "<path d=\"M19 5L5 19\"/><circle cx=\"7\" cy=\"7\" r=\"2.5\"/><circle cx=\"17\" cy=\"17\" r=\"2.5\"/>");
}

KitIcon location() {
    return stroke("location", "<path d=\"M12 21s-7-6.2-7-11.5a7 7 0 0 1 14 0C19 14.8 12 21 12 21Z\"/>"
                              "<circle cx=\"12\" cy=\"9.5\" r=\"2.5\"/>");
}

KitIcon printer() {
    return stroke("printer", "<path d=\"M7 8V3h10v5\"/><rect x=\"3\" y=\"8\" width=\"18\" height=\"9\" rx=\"2\"/>"
                             "<path d=\"M7 14h10v7H7Z\"/>");
}

KitIcon lock() {
    return stroke("lock", "<rect x=\"5\" y=\"10\" width=\"14\" height=\"11\" rx=\"2\"/><path d=\"M8 10V7a4 4 0 0 1 8 0v3\"/>");
}

// Two arcs with an arrow head each. The second half is the first turned by 180 degrees around (12,
// 12): the arc from (20, 11) to (5.4, 6.5) becomes the one from (4, 13) to (18.6, 17.5). Edit both
// halves together to keep that symmetry.
KitIcon refresh() {
    return stroke("refresh", "<path d=\"M20 11a8 8 0 0 0-14.6-4.5M4 13a8 8 0 0 0 14.6 4.5\"/>"
                             "<path d=\"M5 3v4h4M19 21v-4h-4\"/>");
}

KitIcon language() {
    return stroke("language", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M3 12h18M12 3c2.5 2.6 3.6 5.6 3.6 9s-1.1 6.4-3.6 9"
                              "M12 3c-2.5 2.6-3.6 5.6-3.6 9s1.1 6.4 3.6 9\"/>");
}

KitIcon chevronForward() { return KitIcon::chevronForward(); }

KitIcon arrowBack() { return KitIcon::arrowBack(); }

KitIcon personAdd() {
    return stroke("personAdd", "<circle cx=\"10\" cy=\"8.5\" r=\"3.8\"/><path d=\"M3 20c.8-3.8 3.6-6 7-6s6.2 2.2 7 6\"/>"
                               "<path d=\"M19 7v6M16 10h6\"/>");
}

KitIcon group() {
    return stroke("group", "<circle cx=\"9\" cy=\"8.5\" r=\"3.3\"/><path d=\"M2.5 19.5c.7-3.4 3.3-5.5 6.5-5.5s5.8 2.1 6.5 5.5\"/>"
                           "<path d=\"M15.5 5.5a3.2 3.2 0 0 1 0 6.2M17.5 14.3c2.1.7 3.5 2.6 4 5.2\"/>");
}

KitIcon trash() {
    return stroke("trash", "<path d=\"M4 7h16M9 7V4h6v3M6 7l1 14h10l1-14\"/><path d=\"M10 11v6M14 11v6\"/>");
}

KitIcon eye() {
    return stroke("eye", "<path d=\"M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12Z\"/><circle cx=\"12\" cy=\"12\" r=\"3\"/>");
}

// The outline is left open in two places, where the slash from (3, 21) to (21, 3) passes through
// it.
KitIcon eyeOff() {
    return stroke("eyeOff", "<path d=\"M2 12s3.6-7 10-7c2 0 3.7.7 5.1 1.6M22 12s-3.6 7-10 7c-2 0-3.7-.7-5.1-1.6\"/>"
                            "<path d=\"M9.9 14.1a3 3 0 0 1 4.2-4.2M3 21L21 3\"/>");
}

// The camera's outline stops at (13, 6) and starts again at (21, 12), which leaves the upper right
// corner free for the plus sign.
KitIcon addPhoto() {
    return stroke("addPhoto", "<path d=\"M3 8.5h4l1.8-2.5H13M21 12v7H3V8.5\"/><circle cx=\"11\" cy=\"13.2\" r=\"3.2\"/>"
                              "<path d=\"M19 3v6M16 6h6\"/>");
}

KitIcon account() {
    return stroke("account", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><circle cx=\"12\" cy=\"10\" r=\"3\"/>"
                             "<path d=\"M6.5 18.5c1.2-2.2 3.1-3.3 5.5-3.3s4.3 1.1 5.5 3.3\"/>");
}

// The sides run from y = 5.5 to 18.5, and the middle band starts at y = 12, halfway between them.
KitIcon database() {
    return stroke("database", "<ellipse cx=\"12\" cy=\"5.5\" rx=\"8\" ry=\"2.8\"/>"
                              "<path d=\"M4 5.5v13c0 1.5 3.6 2.8 8 2.8s8-1.3 8-2.8v-13M4 12c0 1.5 3.6 2.8 8 2.8s8-1.3 8-2.8\"/>");
}

KitIcon backup() {
    return stroke("backup", "<path d=\"M7 18a5 5 0 0 1-.6-9.96A6 6 0 0 1 18 8a4.5 4.5 0 0 1-.5 10\"/>"
                            "<path d=\"M12 20v-8M9 14.5l3-3 3 3\"/>");
}

KitIcon restore() {
    return stroke("restore", "<path d=\"M4 12a8 8 0 1 0 2.4-5.7\"/><path d=\"M4 4v4.5h4.5\"/><path d=\"M12 8v4.5l3 2\"/>");
}

KitIcon history() {
    return stroke("history", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3.5 2\"/>");
}

KitIcon calendar() {
    return stroke("calendar", "<rect x=\"3.5\" y=\"5\" width=\"17\" height=\"15.5\" rx=\"2\"/><path d=\"M3.5 10h17M8 3v4M16 3v4\"/>");
}

KitIcon clock() { return stroke("clock", "<circle cx=\"12\" cy=\"12\" r=\"8.5\"/><path d=\"M12 7.5V12l3 1.8\"/>"); }

// The two dots are filled, so they go in as `extra` with their own fill. Each sits at half the
// height of its box: 4 + 3.5 = 7.5 and 13 + 3.5 = 16.5.
KitIcon storage() {
    return stroke("storage", "<rect x=\"3\" y=\"4\" width=\"18\" height=\"7\" rx=\"1.5\"/><rect x=\"3\" y=\"13\" width=\"18\" height=\"7\" rx=\"1.5\"/>",
                  "<circle cx=\"7\" cy=\"7.5\" r=\"1.1\" fill=\"currentColor\"/><circle cx=\"7\" cy=\"16.5\" r=\"1.1\" fill=\"currentColor\"/>");
}

KitIcon shieldOff() {
    return stroke("shieldOff", "<path d=\"M12 3l7.5 3v5.5c0 4.6-3.2 8.2-7.5 9.5-4.3-1.3-7.5-4.9-7.5-9.5V6Z\"/>"
                               "<path d=\"M9 9l6 6M15 9l-6 6\"/>");
}

KitIcon closeDay() {
    return stroke("closeDay", "<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3.2 1.9\"/><path d=\"M3 3l18 18\"/>");
}

KitIcon report() {
    return stroke("report", "<path d=\"M6 3h9l4 4v14H6Z\"/><path d=\"M14.5 3v4.5H19\"/><path d=\"M9 17v-3M12 17v-5M15 17v-2\"/>");
}

}  // namespace SettingsIcons
