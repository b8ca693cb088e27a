#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QPainter;

// The splash's pictures: its logo read and its artwork drawn at the panel's
// size. On a cold start these cost the first frame tens of milliseconds, so
// the start has them made on a thread of its own while the window and the
// services are being set up. A picture asked for before it is made is waited
// for; one that was never prepared, or was prepared for another size, is made
// where it is asked for. Either way it is the same picture.
namespace SplashPictures {

// Starts making the logo of the language the splash opens in (Arabic or not)
// and the artwork for a splash that fills `splashSize`. Called once, on the
// UI thread, before the splash is made.
void prepare(const QSize& splashSize, bool isArabic);

// Waits for what was made ahead and lets go of whatever was not handed over:
// a later prepare makes the pictures again (from those kept by the last one).
void letGo();

// The logo file at `path` read as PNG, premultiplied when it has an alpha
// channel (null when it cannot be read).
QImage logo(const QString& path);

// The artwork drawn to cover `panelSize` (enlarged by 2 %); null when the
// picture cannot be read or the size is empty.
QImage artwork(const QSize& panelSize);

// The artwork column's first frame (the column at `t` 0 in the language the
// start prepared for), composed ahead, handed over once: null when it was not
// made, or made for another size, moment or language.
QImage firstFrame(const QSize& panelSize, double t, bool isArabic);

// The artwork column drawn over `size`: its ground, `picture` moved `shift`
// px along the row, and its shades.
void paintArtworkPanel(QPainter& p, const QSize& size, const QImage& picture, double shift, bool isArabic);

// The waves' height at the bottom of the brand column.
constexpr int kWavesHeight = 220;

// The bottom `wavesSize` of the brand column's first frame (its ground and the
// waves at `t` 0 in the language the start prepared for), composed ahead and
// handed over once: null when it was not made, or made for another size,
// moment or language.
QImage wavesFirstFrame(const QSize& wavesSize, double t, bool isArabic);

// The brand column's ground, one pixel wide and `height` high: its gradient
// runs from top to bottom, so each row is one colour.
QImage groundRows(int height);

// The picture's shift along the row at the ambient moment `t`.
double pictureShift(double t, bool isArabic);

// Whether the artwork's file can be read as a picture.
bool artworkReadable();

QString artworkPath();
QString arabicLogoPath();
QString englishLogoPath();

// The artwork column's size in a splash of `splashSize`: the brand column
// takes 35 % of the width at the reading start.
QSize artworkPanelSize(const QSize& splashSize);
int brandPanelWidth(int splashWidth);

}  // namespace SplashPictures
