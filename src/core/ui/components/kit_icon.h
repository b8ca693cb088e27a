/*
 * Keeps a drawing as a name plus an SVG fragment and turns it into pixels in a colour chosen at
 * draw time. The static functions build the values: stroked() wraps outline paths in a group that
 * sets the line style, while fromSvgBody() takes a fragment as given. Drawing goes through svg(),
 * which puts the tint in place of `currentColor` and wraps the fragment into a whole document;
 * toIcon() gets there by calling paint() on a pixmap. Name and body together identify a drawing,
 * in comparisons and, with the body hashed, in the cache keys.
 */
#pragma once

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <QString>

// A one-colour line icon of the kit, drawn on a 24 x 24 grid and tinted when painted.
class KitIcon {
public:
    // Makes a null icon: its body is empty, so paint() returns before drawing.
    KitIcon() = default;

    // The catalogue (kit_icons.cpp).
    static KitIcon close();
    static KitIcon logout();
    static KitIcon checkCircle();
    static KitIcon info();
    static KitIcon warning();
    static KitIcon error();
    static KitIcon minimize();
    static KitIcon person();
    static KitIcon bell();
    static KitIcon inventory();
    static KitIcon check();
    static KitIcon arrowForward();
    static KitIcon pointOfSale();
    static KitIcon arrowBack();  // points to the reading start; mirror it for right-to-left
    static KitIcon chevronDown();
    static KitIcon chevronForward();  // points to the reading end; mirror it for right-to-left
    static KitIcon receipt();
    static KitIcon search();
    static KitIcon qrCode();
    static KitIcon barcodeScanner();
    static KitIcon mic();
    static KitIcon filter();
    static KitIcon cart();
    static KitIcon food();
    static KitIcon tableFilled();
    static KitIcon people();
    static KitIcon takeAway();
    static KitIcon dineIn();
    static KitIcon note();
    static KitIcon resume();
    static KitIcon cash();
    static KitIcon card();
    static KitIcon creditCard();
    static KitIcon grid();
    static KitIcon removeCircle();
    static KitIcon addCircle();
    static KitIcon trashShort();
    static KitIcon diningTable();
    static KitIcon lockKeyhole();
    static KitIcon eyeCompact();
    static KitIcon eyeOffCompact();
    static KitIcon rotate();
    static KitIcon storefront();
    static KitIcon phoneCompact();
    static KitIcon locationCompact();
    static KitIcon receiptZigzag();
    static KitIcon percentCompact();
    static KitIcon cameraCompact();
    static KitIcon globe();
    static KitIcon mail();
    static KitIcon copy();
    static KitIcon externalLink();
    static KitIcon headset();
    static KitIcon power();
    static KitIcon login();
    static KitIcon wallet();
    static KitIcon settings();
    static KitIcon store();
    static KitIcon edit();
    static KitIcon camera();
    static KitIcon phone();
    static KitIcon email();
    static KitIcon percent();
    static KitIcon location();
    static KitIcon printer();
    static KitIcon lock();
    static KitIcon refresh();
    static KitIcon personAdd();
    static KitIcon group();
    static KitIcon trash();
    static KitIcon eye();
    static KitIcon eyeOff();
    static KitIcon addPhoto();
    static KitIcon account();
    static KitIcon database();
    static KitIcon backup();
    static KitIcon restore();
    static KitIcon history();
    static KitIcon calendar();
    static KitIcon clock();
    static KitIcon storage();
    static KitIcon shieldOff();
    static KitIcon closeDay();
    static KitIcon report();
    static KitIcon addBox();
    static KitIcon product();
    static KitIcon barcode();
    static KitIcon price();
    static KitIcon minStock();
    static KitIcon category();
    static KitIcon dashboard();
    static KitIcon invoices();
    static KitIcon stockSummary();
    static KitIcon reports();
    static KitIcon sessions();
    static KitIcon menu();
    static KitIcon chevronStart();  // points to the reading start once mirrored for right-to-left
    static KitIcon chevronEnd();
    static KitIcon emblem();
    static KitIcon network();
    static KitIcon sync();
    static KitIcon settingsCompact();
    static KitIcon coins();
    static KitIcon box();
    static KitIcon restock();
    static KitIcon refund();
    static KitIcon emptyBox();
    static KitIcon trendDown();
    static KitIcon blocked();
    static KitIcon tag();
    static KitIcon doneAll();
    static KitIcon filterNarrow();
    static KitIcon trashNarrow();
    static KitIcon gridRounded();
    static KitIcon money();
    static KitIcon fastFood();
    static KitIcon tableView();
    static KitIcon categoryShapes();
    static KitIcon addPhotoFramed();
    static KitIcon plus();
    static KitIcon trendingUp();
    static KitIcon arrowUp();
    static KitIcon arrowDown();
    static KitIcon sort();
    static KitIcon chart();
    static KitIcon historyArrow();
    static KitIcon walletFlap();
    static KitIcon filterSlim();
    static KitIcon starter();
    static KitIcon salad();
    static KitIcon grill();
    static KitIcon drink();
    static KitIcon dessert();
    static KitIcon checkboxTicked();
    static KitIcon checkboxEmpty();
    static KitIcon markUnread();
    static KitIcon markRead();
    static KitIcon print();
    static KitIcon share();
    static KitIcon star();
    static KitIcon lineChart();
    static KitIcon sparkle();
    static KitIcon bank();
    static KitIcon badge();
    static KitIcon pdfFile();

    // Adds no line style, so the elements must bring their own fill or stroke. One with neither is
    // filled black, SVG's default, and ignores the tint.
    static KitIcon fromSvgBody(const QString& name, const QString& body) { return KitIcon(name, body); }
    // An icon in the kit's line style: `paths` stroked 2 px wide with round
    // ends, `extra` (filled dots and the like) drawn as given.
    static KitIcon stroked(const QString& name, const QString& paths, const QString& extra = {});

    bool isNull() const { return m_body.isEmpty(); }
    const QString& name() const { return m_name; }

    // Stretches the drawing to `rect`, so a rect that is not square distorts it; an empty one
    // draws nothing. Cached pixmaps have whole device pixels: a width of 15.5 at ratio 1.5 is
    // 23.25, rounded up to 24, and is then drawn 24 / 1.5 = 16 wide so that pixels map one to one.
    void paint(QPainter& painter, const QRectF& rect, const QColor& color) const;
    // Renders at twice `size` and marks the pixmap as ratio 2: size 24 gives 48 x 48 pixels shown
    // as 24. It works on a QPixmap, so call it on the GUI thread.
    QIcon toIcon(const QColor& color, int size = 24) const;
    // The alpha becomes the opacity of the outer group, since the hex colour name drops it: 128 of
    // 255 gives 0.502. Applied to the group as a whole, it keeps crossing strokes from showing
    // darker where they overlap.
    QByteArray svg(const QColor& color) const;

    // Two names with the same drawing still compare as different.
    bool operator==(const KitIcon& other) const { return m_name == other.m_name && m_body == other.m_body; }

private:
    KitIcon(QString name, QString body) : m_name(std::move(name)), m_body(std::move(body)) {}
    QString m_name;
    QString m_body;  // SVG elements that use the colour `currentColor`
};
