// The sales screen's building blocks on their own: product grid, cart rows
// with the price editor, held-orders panel and payment dialog.
#include "core/locale/localization.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/theme/ui/theme_applier.h"
#include "core/ui/components/gradient_icon_button.h"
#include "core/utils/money.h"
#include "features/sales/ui/cart_section.h"
#include "features/sales/ui/edit_price_dialog.h"
#include "features/sales/ui/order_dialogs.h"
#include "features/sales/ui/payment_dialog.h"
#include "features/sales/ui/pending_orders_panel.h"
#include "features/sales/ui/pos_product_grid.h"
#include "features/sales/ui/sales_category_bar.h"
#include "support/modal_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextCursor>
#include <QPushButton>
#include <QWindow>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include <functional>

namespace {

// The price is fixed at 10 and both names come from the code, so two products made with the same
// arguments draw the same tile. Stock at or under the minimum makes a low-stock product.
Product product(const QString& code, int stock, int minimum, std::optional<QString> image = std::nullopt) {
    Product p;
    p.name = QStringLiteral("Item ") + code;
    p.name_ar = QStringLiteral("صنف ") + code;
    p.barcode = code;
    p.price = 10;
    p.quantity = stock;
    p.minQuantity = minimum;
    p.imagePath = image;
    return p;
}

// The name serves as the id as well. Without a minimum price the key is left out instead of being
// stored as null, which lets a test check what a row assumes when it is absent. The constant 9
// under quantity differs from qty, so a total built from the wrong key would show: 12.5 × 3 is
// 37.5, not 112.5.
CartLine line(const QString& name, double price, int qty, std::optional<double> minPrice, const QVariant& image = {}) {
    CartLine l;
    l.insert(CartLineKey::id, name);
    l.insert(CartLineKey::name, name);
    l.insert(CartLineKey::price, price);
    l.insert(CartLineKey::qty, qty);
    l.insert(CartLineKey::quantity, 9);
    if (minPrice) l.insert(CartLineKey::minPrice, *minPrice);
    l.insert(CartLineKey::imagePath, image);
    return l;
}

// The application read in `language` from now on.
void readIn(const QString& language) {
    // The language goes first because the theme call takes no language of its own and works from
    // the current one.
    Localization::instance().setLanguageCode(language);
    ThemeApplier::applyCurrentLanguage();
}

// A window with a page of its own at `pageAt` on it, on the screen.
struct PageWindow {
    // The page is made before the window is shown, so it appears together with it. Using &window
    // here depends on window being declared before page, as members are built in the order of
    // their declaration.
    explicit PageWindow(const QRect& pageAt) : page(new QWidget(&window)) {
        window.resize(1024, 768);
        page->setGeometry(pageAt);
        window.show();
    }
    QWidget window;
    // Owned by the window through Qt's parent link, so it must not be deleted separately.
    QWidget* page;
};

using StripOf = std::function<QRect(const PosProductGrid&)>;
// A change made to a grid, or to the products it is then given.
using GridChange = std::function<void(PosProductGrid&, QList<Product>&)>;

}  // namespace

// Qt Test runs the private slots in order, and a slot ending in _data supplies the rows for the
// slot of the same name. Language and theme are global to the process, so a test that changes them
// puts English back through a scope guard, which also runs when a failed check returns early.
class SalesWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. The texts compared further down are English, so they depend
    // on this starting point.
    void initTestCase() {
        Localization::instance().setLanguageCode(QStringLiteral("en"));
        ThemeApplier::apply(AppTheme::themeForLocale(QStringLiteral("en")));
    }

    // The widths sit on both sides of each step: 751 gives five columns and 750 three, 501 gives
    // three and 500 two. Moving a step by a single pixel fails one of the rows.
    void gridColumnsFollowItsWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("751") << 751 << 5;
        QTest::newRow("750") << 750 << 3;
        QTest::newRow("501") << 501 << 3;
        QTest::newRow("500") << 500 << 2;
        QTest::newRow("320") << 320 << 2;
    }
    void gridColumnsFollowItsWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        PosProductGrid grid;
        QList<Product> products;
        // Twelve products fill at least two rows even at five columns, so the tile at index
        // `columns` exists and starts the second row.
        for (int i = 0; i < 12; ++i) products << product(QString::number(i), 5, 1);
        grid.setProducts(products);
        grid.resize(width, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.columnCount(), columns);
        // The last tile of the first row and the first of the second.
        QCOMPARE(grid.tileRect(columns - 1).top(), grid.tileRect(0).top());
        // Strictly below, because QRect::bottom() is the last row of pixels that still belongs to
        // the tile.
        QVERIFY(grid.tileRect(columns).top() > grid.tileRect(0).bottom());
        const QRect tile = grid.tileRect(0);
        // Tile sides are whole pixels, so their ratio can miss the wanted aspect slightly; the
        // tolerance allows for that rounding.
        QVERIFY(std::abs(tile.width() / double(tile.height()) - PosProductGrid::kTileAspect) < 0.02);
        // QRect::right() is the last pixel inside the tile, hence the extra 1. With one tile
        // ending at pixel 107 and the next starting at 116, the gap is 116 − 107 − 1 = 8 pixels.
        // One pixel more is accepted, since a width rarely divides evenly among the columns.
        const int gap = grid.tileRect(1).left() - grid.tileRect(0).right() - 1;
        QVERIFY2(gap >= PosProductGrid::kSpacing && gap <= PosProductGrid::kSpacing + 1, "8 apart, to the pixel");
    }

    void gridTapsOnlySellableTiles() {
        PosProductGrid grid;
        QTemporaryDir dir;
        // filePath() only puts the name together and nothing is written there, so the path points
        // at a file that does not exist.
        const QString gone = dir.filePath(QStringLiteral("removed.png"));
        // Three stock cases: none at all, exactly on the minimum, and below zero but above its
        // minimum. The last shows that selling depends on there being stock, not on how the stock
        // compares with the minimum.
        grid.setProducts({product(QStringLiteral("out"), 0, 0), product(QStringLiteral("low"), 5, 5, gone),
                          product(QStringLiteral("negative"), -2, -3)});
        QStringList tapped;
        grid.setOnProductTap([&tapped](const Product& p) { tapped << p.barcode; });
        grid.resize(600, 500);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Clicks go to the viewport because a scroll area receives its mouse events there, and
        // tileRect() is in the same coordinates.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.tileRect(i).center());
        QCOMPARE(tapped, QStringList{QStringLiteral("low")});
        QVERIFY(!grid.showsPicture(1));  // the removed file: placeholder icon
        // A point halfway across the gap between the first two tiles belongs to neither, which
        // indexAt() reports as -1.
        QCOMPARE(grid.indexAt(QPoint(grid.tileRect(0).right() + PosProductGrid::kSpacing / 2, 10)), -1);
    }

    void gridKeepsOnlyTileSizedPictures() {
        // Camera-sized photos: the grid may decode them, never keep them.
        QTemporaryDir dir;
        // Each photo takes 2400 × 1800 × 4 = 17,280,000 bytes once decoded, far more than a tile,
        // so keeping even one at full size would break the limit checked below. The hues lie 50
        // degrees apart, which gives every product its own colour.
        QList<Product> products;
        for (int i = 0; i < 6; ++i) {
            QImage photo(2400, 1800, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(i * 50, 200, 200));
            const QString file = dir.filePath(QStringLiteral("photo%1.png").arg(i));
            QVERIFY(photo.save(file));
            products << product(QString::number(i), 5, 1, file);
        }
        PosProductGrid grid;
        grid.setProducts(products);
        grid.resize(800, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Grabbing the viewport makes it paint at once, so the pictures have been loaded and
        // scaled before the checks that follow.
        const QImage painted = grid.viewport()->grab().toImage();
        QVERIFY(grid.showsPicture(0));
        // The tile shows the photo's colour, so it was really painted.
        const QPoint inPicture = grid.tileRect(0).topLeft() + QPoint(30, 30);
        QCOMPARE(painted.pixelColor(inPicture).rgb(), QColor::fromHsv(0, 200, 200).rgb());
        // Four bytes a pixel, with the device pixel ratio applied to both sides. A tile of 150 by
        // 200 on a screen of ratio 2 comes to 150 × 200 × 4 × 2 × 2 = 480,000 bytes.
        const qint64 tileBytes = qint64(grid.tileRect(0).width()) * grid.tileRect(0).height() * 4 *
                                 grid.devicePixelRatioF() * grid.devicePixelRatioF();
        // Checked first, because a grid that kept no pictures would meet the upper limit as well.
        QVERIFY(grid.keptPictureBytes() > 0);
        QVERIFY2(grid.keptPictureBytes() <= products.size() * tileBytes,
                 qPrintable(QString::number(grid.keptPictureBytes())));

        // A new tile size replaces the copies instead of adding to them.
        grid.resize(500, 600);
        // Painted only for its effect: the copies are renewed when tiles are drawn at their new
        // size.
        grid.viewport()->grab();
        // The limit is worked out again from tileRect(), since the new width changes the columns
        // and with them the tile size. Copies held in both sizes would count against this one
        // limit.
        const qint64 smallTileBytes = qint64(grid.tileRect(0).width()) * grid.tileRect(0).height() * 4 *
                                      grid.devicePixelRatioF() * grid.devicePixelRatioF();
        QVERIFY(grid.keptPictureBytes() <= products.size() * smallTileBytes);
    }

    // A dialog closing above the grid or a toast sliding over it has only a
    // strip of it drawn again: each strip must come out as a whole repaint
    // draws it, the edges and shadows of the tiles around it included.
    void gridDrawsAStripAsAWholeRepaintDoes_data() {
        // The strip is a function and not a rectangle because the tile positions are known only
        // once the grid has been given its size and direction.
        QTest::addColumn<StripOf>("strip");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        const int gap = PosProductGrid::kSpacing;
        QTest::addRow("the shadow under a tile") << StripOf([](const PosProductGrid& grid) {
            const QRect tile = grid.tileRect(0);
            // bottom() + 1 is the first row of pixels under the tile, so the strip holds shadow
            // and page but nothing of the card itself.
            return QRect(tile.left(), tile.bottom() + 1, 40, 3);
        }) << Qt::LeftToRight;
        QTest::addRow("the gap between two tiles") << StripOf([gap](const PosProductGrid& grid) {
            const QRect tile = grid.tileRect(0);
            return QRect(tile.right() + 1, tile.top() + 20, gap, 30);
        }) << Qt::LeftToRight;
        QTest::addRow("a corner of four tiles, right to left") << StripOf([gap](const PosProductGrid& grid) {
            // The second tile of the second row has neighbours above and to its left. The square
            // starts 2 pixels beyond the gap and ends 2 pixels into this tile, so with a gap of 8
            // it is 12 by 12 and touches the corners of four tiles.
            const QRect tile = grid.tileRect(grid.columnCount() + 1);
            return QRect(tile.left() - gap - 2, tile.top() - gap - 2, gap + 4, gap + 4);
        }) << Qt::RightToLeft;
        QTest::addRow("a toast's width across a row, right to left") << StripOf([](const PosProductGrid& grid) {
            // Starts 30 pixels down the first row, so it cuts through tiles instead of following
            // their edges, and crosses several of them at once.
            return QRect(grid.viewport()->width() - 360, grid.tileRect(0).top() + 30, 360, 90);
        }) << Qt::RightToLeft;
    }
    void gridDrawsAStripAsAWholeRepaintDoes() {
        QFETCH(StripOf, strip);
        QFETCH(Qt::LayoutDirection, direction);
        PosProductGrid grid;
        grid.setLayoutDirection(direction);
        // Stock and minimum repeat every three tiles: 0 of 1 is sold out, 5 of 5 is low, 5 of 1 is
        // plain. Wherever the strip falls, different looks stand side by side.
        QList<Product> products;
        // Low and empty stock: their badges and their dimmed cards too.
        for (int i = 0; i < 15; ++i) products << product(QString::number(i), i % 3 == 0 ? 0 : 5, i % 3 == 1 ? 5 : 1);
        grid.setProducts(products);
        grid.resize(800, 700);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QWidget* viewport = grid.viewport();
        const QRect area = strip(grid);

        const QImage whole = viewport->grab().toImage();
        // Same size, format and pixel ratio as the full picture, so the two can be compared pixel
        // for pixel without conversion.
        QImage redrawn(whole.size(), whole.format());
        redrawn.setDevicePixelRatio(whole.devicePixelRatio());
        redrawn.fill(Qt::transparent);
        // The region limits painting to the strip, and the offset puts it at its own place in the
        // image. Without the offset it would land in the top-left corner and the comparison would
        // look at empty pixels.
        viewport->render(&redrawn, area.topLeft(), QRegion(area));
        const double ratio = whole.devicePixelRatio();
        // Images are cut in device pixels. With a ratio of 1.5, a strip from 3 with a width of 3
        // covers 4.5 to 9, which is widened outwards to 4 to 9 so that no touched pixel is left
        // out.
        const QRect pixels = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect();
        QCOMPARE(redrawn.copy(pixels), whole.copy(pixels));
    }

    // A grid that has drawn its tiles once, then changed, shows what a
    // grid drawing the changed tiles for the first time shows.
    void gridRedrawnAfterAChangeMatchesAFreshOne_data() {
        // A change works either on the product list or on the grid itself. The test passes the
        // list to the grid afterwards in both cases, so an entry that edits products need not do
        // so.
        QTest::addColumn<GridChange>("change");
        QTest::addRow("a tile's stock") << GridChange(
            [](PosProductGrid&, QList<Product>& products) { products[1].quantity = 4; });
        QTest::addRow("a tile's price") << GridChange(
            [](PosProductGrid&, QList<Product>& products) { products[2].price = 12.5; });
        QTest::addRow("a tile's name") << GridChange(
            [](PosProductGrid&, QList<Product>& products) { products[4].name = QStringLiteral("Renamed"); });
        QTest::addRow("the language") << GridChange(
            [](PosProductGrid&, QList<Product>&) { Localization::instance().setLanguageCode(QStringLiteral("ar")); });
        QTest::addRow("the direction") << GridChange(
            [](PosProductGrid& grid, QList<Product>&) { grid.setLayoutDirection(Qt::RightToLeft); });
        QTest::addRow("the size") << GridChange([](PosProductGrid& grid, QList<Product>&) { grid.resize(700, 600); });
    }
    void gridRedrawnAfterAChangeMatchesAFreshOne() {
        QFETCH(GridChange, change);
        const auto english = qScopeGuard([] { Localization::instance().setLanguageCode(QStringLiteral("en")); });
        QList<Product> products;
        // Product 3 is sold out and the others have 5 + i in stock. Products 1, 4 and 7 get a
        // minimum of 8: 6 and then 8 still need a low-stock badge under an at-or-below rule, while
        // 12 does not. The tiles being changed therefore stand among different looks.
        for (int i = 0; i < 10; ++i) products << product(QString::number(i), i == 3 ? 0 : 5 + i, i % 3 == 1 ? 8 : 1);
        PosProductGrid grid;
        grid.setProducts(products);
        grid.resize(800, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        (void)grid.viewport()->grab();
        change(grid, products);
        // Given again even when the list is unchanged, so the language, direction and size rows
        // also go through the path where a grid might reuse tiles it has already drawn.
        grid.setProducts(products);
        QApplication::processEvents();
        const QImage redrawn = grid.viewport()->grab().toImage();

        PosProductGrid fresh;
        // Direction and size are copied from the changed grid, and the language is still the
        // changed one, so one comparison serves every kind of change.
        fresh.setLayoutDirection(grid.layoutDirection());
        fresh.setProducts(products);
        fresh.resize(grid.size());
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        QCOMPARE(redrawn, fresh.viewport()->grab().toImage());
    }

    // Each tile's card (its shadow, white and edge) comes out as the card
    // drawn in place would, whatever the tile's size and place: the columns'
    // rounding gives tiles of two widths.
    void gridLaysDownEachCardAsDrawnInPlace() {
        QList<Product> products;
        for (int i = 0; i < 6; ++i) products << product(QString::number(i), 5, 1);
        PosProductGrid grid;
        grid.setProducts(products);
        // A width that does not divide evenly among the columns, which the check on the number of
        // widths at the end depends on.
        grid.resize(805, 600);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const qreal ratio = grid.devicePixelRatioF();
        QImage drawn(grid.viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        // Empty render flags leave out the window background and the children. The image then
        // holds just what the viewport paints itself, over transparency, so alpha can be compared
        // too.
        grid.viewport()->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());

        QSet<int> widths;
        for (int index = 0; index < grid.columnCount(); ++index) {
            const QRect tile = grid.tileRect(index);
            widths << tile.width();
            // A fresh transparent image for each tile keeps the reference card free of its
            // neighbours' shadows.
            QImage inPlace(drawn.size(), drawn.format());
            inPlace.setDevicePixelRatio(ratio);
            inPlace.fill(Qt::transparent);
            QPainter painter(&inPlace);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath card;
            card.addRoundedRect(QRectF(tile), 12, 12);
            // The shadow is the card's own shape in faint black, moved 1.5 pixels down. It has to
            // be painted before the white, which covers everything but the part showing below the
            // card.
            painter.fillPath(card.translated(0, 1.5), QColor(0, 0, 0, 18));
            painter.fillPath(card, Qt::white);
            painter.setPen(QPen(QColor(Palette::kBorder), 1));
            painter.drawPath(card);
            painter.end();
            // The ring from outside the shadow to where the tile's inside starts.
            const QRect outer = tile.adjusted(-3, -3, 3, 4);
            const QRect inner = tile.adjusted(5, 5, -5, -5);
            for (int y = outer.top(); y <= outer.bottom(); ++y)
                for (int x = outer.left(); x <= outer.right(); ++x) {
                    // The inside holds the picture, text and badges, which the reference card does
                    // not draw. For a tile of 150 by 200 this skips the middle 140 by 190 and
                    // leaves a band around the edge.
                    if (inner.contains(x, y)) continue;
                    // Points are scaled to device pixels, since the image was created at the
                    // screen's ratio.
                    const QRgb got = drawn.pixel(QPoint(x, y) * ratio);
                    const QRgb want = inPlace.pixel(QPoint(x, y) * ratio);
                    // Laid down as one picture, the shadow's edge may round a level apart.
                    const bool near =
                        std::abs(qRed(got) - qRed(want)) <= 1 && std::abs(qGreen(got) - qGreen(want)) <= 1 &&
                        std::abs(qBlue(got) - qBlue(want)) <= 1 && std::abs(qAlpha(got) - qAlpha(want)) <= 1;
                    QVERIFY2(near, qPrintable(QStringLiteral("tile %1 at %2,%3: %4 drawn, %5 in place")
                                                  .arg(index)
                                                  .arg(x - tile.left())
                                                  .arg(y - tile.top())
                                                  .arg(got, 8, 16)
                                                  .arg(want, 8, 16)));
                }
        }
        // Guards the setup as well as the result: if the tiles came out equally wide, the loop
        // would have tried a single card size and proved much less.
        QCOMPARE(widths.size(), 2);
    }

    void gridMirrorsRightToLeft() {
        PosProductGrid grid;
        grid.setLayoutDirection(Qt::RightToLeft);
        grid.setProducts({product(QStringLiteral("a"), 5, 1), product(QStringLiteral("b"), 5, 1)});
        grid.resize(800, 500);
        // The first product sits furthest right. The grid is never shown here, so positions must
        // be available from its size alone.
        QVERIFY(grid.tileRect(0).left() > grid.tileRect(1).left());
        // Looking up the centre of a tile has to lead back to the same tile, so hit testing is
        // mirrored together with the drawing.
        QCOMPARE(grid.indexAt(grid.tileRect(0).center()), 0);
    }

    // Each frame of the grid's fade shows the grid as drawn at full strength,
    // laid down at that frame's opacity, and the fade ends on the grid as it
    // looks when it never faded.
    void gridFadesInAsItsWholeStrengthLook() {
        // The grid alone, over nothing: what it lays over the page.
        const auto drawn = [](PosProductGrid& grid) {
            const qreal ratio = grid.devicePixelRatioF();
            QImage image(grid.viewport()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            grid.viewport()->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
            return image;
        };
        QList<Product> products;
        // The two cycles, of four for stock and three for the minimum, overlap into different
        // looks: product 0 has 0 of 1, product 1 has 6 of 8, product 2 has 6 of 1 and product 4
        // has 0 of 8.
        for (int i = 0; i < 12; ++i) products << product(QString::number(i), i % 4 == 0 ? 0 : 6, i % 3 == 1 ? 8 : 1);
        PosProductGrid still;
        still.setProducts(products);
        still.resize(800, 600);
        still.show();
        QVERIFY(QTest::qWaitForWindowExposed(&still));
        const QImage full = drawn(still);

        PosProductGrid grid;
        grid.setProducts(products);
        grid.resize(still.size());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.fadeIn(800);
        // The fade is found as a child object of the grid and paused, so the test moves its time
        // by hand and does not depend on how fast the machine draws.
        auto* fade = grid.findChild<QVariantAnimation*>();
        QVERIFY(fade);
        fade->pause();
        // 800 has to come last: reaching the full duration ends the animation, and the two checks
        // after the loop look at that finished state.
        for (const int ms : {200, 400, 600, 800}) {
            fade->setCurrentTime(ms);
            QImage expected(full.size(), full.format());
            expected.setDevicePixelRatio(full.devicePixelRatio());
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            // The opacity is read from the grid instead of being worked out from the time, so the
            // test holds for any easing curve.
            painter.setOpacity(grid.contentOpacity());
            painter.drawImage(QPoint(0, 0), full);
            painter.end();
            QCOMPARE(drawn(grid), expected);
        }
        QCOMPARE(grid.contentOpacity(), 1.0);
        QCOMPARE(grid.viewport()->grab().toImage(), still.viewport()->grab().toImage());
    }

    // What changes while the grid fades shows in the next frame: the
    // picture the fade lays down is not the grid as it was.
    void gridShowsAChangeMadeWhileItFades_data() {
        QTest::addColumn<GridChange>("change");
        // Each change leaves the grid and the list with the same products, as the same function is
        // later applied to a second grid with its own list.
        QTest::addRow("new products") << GridChange([](PosProductGrid& grid, QList<Product>& products) {
            products[0].quantity = 0;
            products[1].name = QStringLiteral("Renamed");
            grid.setProducts(products);
        });
        QTest::addRow("more products") << GridChange([](PosProductGrid& grid, QList<Product>& products) {
            const QList<Product> more{product(QStringLiteral("more"), 5, 1)};
            // The list grows along with appendProducts(), which is given the new product alone and
            // not the whole list.
            products += more;
            grid.appendProducts(more);
        });
        QTest::addRow("scrolled") << GridChange([](PosProductGrid& grid, QList<Product>&) {
            grid.verticalScrollBar()->setValue(grid.tileRect(0).height());
        });
        QTest::addRow("a tile pressed") << GridChange([](PosProductGrid& grid, QList<Product>&) {
            // Pressed without a release, so the tile is still in its pressed look when the picture
            // is taken.
            QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, grid.tileRect(2).center());
        });
        QTest::addRow("the direction") << GridChange(
            [](PosProductGrid& grid, QList<Product>&) { grid.setLayoutDirection(Qt::RightToLeft); });
        QTest::addRow("the size") << GridChange([](PosProductGrid& grid, QList<Product>&) { grid.resize(600, 500); });
    }
    void gridShowsAChangeMadeWhileItFades() {
        QFETCH(GridChange, change);
        QList<Product> products;
        // A row and a half in view, the added tile in the last place of it.
        for (int i = 0; i < 14; ++i) products << product(QString::number(i), 5 + i, 1);
        // One grid changed half way through its fade, the other changed
        // before its fade began.
        const auto halfFaded = [](PosProductGrid& grid) {
            // Stops the fade at 400 of 800 milliseconds. Paused there, both grids are drawn at the
            // same moment of their fades however long the steps in between take.
            grid.fadeIn(800);
            auto* fade = grid.findChild<QVariantAnimation*>();
            fade->pause();
            fade->setCurrentTime(400);
        };
        // Returns the result of the wait instead of checking it here, because QVERIFY inside a
        // lambda would leave only the lambda and let the test run on.
        const auto shown = [&products](PosProductGrid& grid) {
            grid.setProducts(products);
            grid.resize(800, 450);
            grid.show();
            return QTest::qWaitForWindowExposed(&grid);
        };
        PosProductGrid grid;
        QVERIFY(shown(grid));
        halfFaded(grid);
        (void)grid.viewport()->grab();
        // Each grid gets its own copy of the list; otherwise the change would reach the second
        // grid twice, and "more products" would add its tile two times.
        QList<Product> changedProducts = products;
        change(grid, changedProducts);
        QApplication::processEvents();
        const QImage changed = grid.viewport()->grab().toImage();

        PosProductGrid fresh;
        QVERIFY(shown(fresh));
        QList<Product> freshProducts = products;
        change(fresh, freshProducts);
        halfFaded(fresh);
        // Compared ahead of the pictures, so that a difference in the images cannot come from the
        // fades standing at different strengths.
        QCOMPARE(fresh.contentOpacity(), grid.contentOpacity());
        QCOMPARE(changed, fresh.viewport()->grab().toImage());
    }

    void categoryChipsKeepTheirWidthAndTheBarScrolls() {
        SalesCategoryBar bar;
        // Six names do not fit into 320 pixels at their natural width, so the bar has to choose
        // between squeezing the chips and scrolling.
        bar.resize(320, bar.height());
        const QStringList names = {QStringLiteral("All"),        QStringLiteral("Broast & Fries"),
                                   QStringLiteral("Drinks"),     QStringLiteral("Burger & Sauce"),
                                   QStringLiteral("Hot Coffee"), QStringLiteral("Desserts")};
        bar.setCategories(names, {});
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The chips may appear some time after the bar is shown, so their number is waited for
        // instead of being read once.
        QTRY_COMPARE_WITH_TIMEOUT(bar.chips().size(), names.size(), 5000);
        // The size hint is the width a chip asks for its own text, so the check follows the font
        // in use and names the chip that fails.
        for (SalesCategoryChip* chip : bar.chips())
            QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->labelText()));
        // A scroll range above zero means the row of chips is wider than the bar.
        QVERIFY(bar.horizontalScrollBar()->maximum() > 0);
    }

    void emptyCartShowsTheEmptyView() {
        CartSection cart;
        cart.show();
        // Nothing has been passed to setLines(), so a new cart must start in its empty state by
        // itself.
        QVERIFY(cart.showsEmptyState());
        QCOMPARE(cart.countText(), QStringLiteral("(0)"));
        QCOMPARE(cart.titleText(), QStringLiteral("Cart"));
    }

    void cartRowsShowTheirLineAndCallBackWithTheirPosition() {
        CartSection cart;
        QStringList calls;
        // The callbacks are taken by position: remove, add, take one off, then set the price. Each
        // writes its own word, so two of them swapped would show in the recorded list.
        cart.setCallbacks({[&](int i) { calls << QStringLiteral("remove %1").arg(i); },
                           [&](int i) { calls << QStringLiteral("add %1").arg(i); },
                           [&](int i) { calls << QStringLiteral("take %1").arg(i); },
                           [&](int i, double p) { calls << QStringLiteral("price %1 %2").arg(i).arg(p); }});
        // The first line lacks a minimum price and names a picture that does not exist; the second
        // has a minimum of 8 for the price editor below.
        cart.setLines({line(QStringLiteral("Tea"), 12.5, 3, std::nullopt, QStringLiteral("/no/such/file.png")),
                       line(QStringLiteral("Cake"), 9, 1, 8)});
        cart.show();
        QCOMPARE(cart.countText(), QStringLiteral("(2)"));
        QCOMPARE(cart.rowCount(), 2);
        // The row shows the line's total and not the price of one: 12.5 × 3 = 37.5.
        QCOMPARE(cart.row(0)->lineTotalText(), Money::format(37.5));
        QVERIFY(!cart.row(0)->showsPicture());
        QCOMPARE(cart.row(0)->minPrice(), 0.0);  // no "minPrice": any price of 0 or more
        QTest::mouseClick(cart.row(1)->plusButton(), Qt::LeftButton);
        QTest::mouseClick(cart.row(1)->minusButton(), Qt::LeftButton);
        // Deleting only calls back. Row 1 is clicked again further down, so the cart drops no line
        // until it is given new ones.
        QTest::mouseClick(cart.row(0)->deleteButton(), Qt::LeftButton);
        QCOMPARE(calls, (QStringList{QStringLiteral("add 1"), QStringLiteral("take 1"), QStringLiteral("remove 0")}));

        // Set up before the click that opens the editor, because the steps have to run while the
        // modal editor is open.
        whenModalOpens([](QWidget* modal) {
            auto* editor = qobject_cast<EditPriceDialog*>(modal);
            QVERIFY(editor);
            QCOMPARE(editor->field()->text(), QStringLiteral("9.00"));
            QCOMPARE(editor->minimumLabel()->text(), QStringLiteral("Min price: ") + Money::format(8));
            // One hundredth under the minimum of 8. The editor must stay open and give the reason
            // instead of raising the price by itself.
            editor->field()->setText(QStringLiteral("7.99"));
            editor->saveButton()->click();
            QVERIFY(editor->isVisible());
            QVERIFY(editor->messageBar()->isVisible());
            QCOMPARE(editor->messageBar()->text(), QStringLiteral("Price must be ≥ ") + Money::format(8));
            // An empty field is refused too, so clearing the price does not save it as zero.
            editor->field()->clear();
            editor->saveButton()->click();
            QVERIFY(editor->isVisible());
            // Exactly the minimum is accepted, so the lower bound is inclusive.
            editor->field()->setText(QStringLiteral("8"));
            editor->saveButton()->click();
            QVERIFY(!editor->isVisible());
        });
        QTest::mouseClick(cart.row(1)->lineTotalLabel(), Qt::LeftButton);
        // Waited for, since the callback may arrive after the click has returned. A double of 8.0
        // is written as "8" by arg(), which is why no decimals appear in the expected text.
        QTRY_COMPARE(calls.last(), QStringLiteral("price 1 8"));
    }

    // On first show the cart fades in from the panel's white and grows to its
    // size; a tap meanwhile still reaches the row under the finger.
    void cartFadesInFromWhiteAndTakesTapsMeanwhile() {
        // The white of the side panel it stands on.
        const auto whitePanel = [](QWidget& panel) {
            // A copy of the panel's palette with one colour changed. The background fill has to be
            // switched on as well, or the panel would not paint that white itself.
            QPalette white = panel.palette();
            white.setColor(QPalette::Window, Qt::white);
            panel.setPalette(white);
            panel.setAutoFillBackground(true);
            panel.resize(360, 420);
        };
        QWidget panel;
        whitePanel(panel);
        auto* cart = new CartSection(&panel);
        cart->setGeometry(panel.rect());
        QStringList calls;
        cart->setCallbacks({{}, [&](int i) { calls << QStringLiteral("add %1").arg(i); }, {}, {}});
        cart->setLines({line(QStringLiteral("Tea"), 12.5, 3, std::nullopt)});
        // How much is drawn darker than the white, over the whole panel.
        const auto ink = [](const QImage& drawn) {
            const QImage image = drawn.convertToFormat(QImage::Format_RGB32);
            // White adds nothing and black adds 255 for each pixel, so ten black pixels count
            // 2550. The sum grows with the strength of the drawing, which makes an early frame
            // comparable with a finished one.
            qint64 total = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) total += 255 - qGray(image.pixel(x, y));
            return total;
        };
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Early in the fade the cart is mostly the panel's white.
        const qint64 early = ink(panel.grab().toImage());
        QToolButton* plus = cart->row(0)->plusButton();
        // Sent to the window and not to the button, so Qt has to find the widget under the
        // pointer. Anything laid over the row during the fade would catch the tap, which a click
        // sent directly to the button would not reveal.
        QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, plus->mapTo(&panel, plus->rect().center()));
        QCOMPARE(calls, QStringList{QStringLiteral("add 0")});
        // Once the fade has run its course the cart is drawn as one that never
        // faded.
        QWidget stillPanel;
        whitePanel(stillPanel);
        auto* still = new CartSection(&stillPanel);
        still->setGeometry(stillPanel.rect());
        still->setLines({line(QStringLiteral("Tea"), 12.5, 3, std::nullopt)});
        // This panel is grabbed without being shown, and the fade belongs to the first show, so
        // the picture is the cart at full strength.
        const QImage settled = stillPanel.grab().toImage();
        // Less than half the finished amount of drawing shows that the first frame really was
        // taken early in the fade.
        QVERIFY2(early < ink(settled) / 2, qPrintable(QStringLiteral("%1 of %2").arg(early).arg(ink(settled))));
        // The animation being gone from the cart's children marks the end of the fade.
        QTRY_VERIFY_WITH_TIMEOUT(!cart->findChild<QVariantAnimation*>(), 3000);
        // The pointer off the button, whose look follows it.
        QTest::mouseMove(panel.windowHandle(), QPoint(panel.width() / 2, panel.height() - 4));
        // Repeated until it matches, because the button takes a moment to leave its hovered look.
        QTRY_COMPARE(panel.grab().toImage(), settled);
        QTest::mouseClick(panel.windowHandle(), Qt::LeftButton, {}, plus->mapTo(&panel, plus->rect().center()));
        QCOMPARE(calls.size(), 2);
    }

    // The cart is shown again on every change of the sale; a row is made
    // again only when something it shows or keeps changed.
    void cartRowsAreMadeAgainOnlyForAChangedLine_data() {
        QTest::addColumn<CartLine>("changed");
        QTest::addColumn<bool>("madeAgain");
        // Must stay equal to the first line the test puts into the cart, otherwise even the "same"
        // row would count as a change.
        const CartLine tea = line(QStringLiteral("Tea"), 12.5, 3, 10, QStringLiteral("/no/such/tea.png"));
        QTest::newRow("same") << tea << false;
        // Works on a copy of the tea line with one key replaced, so each row of the table differs
        // from the original in a single value.
        const auto with = [&tea](const QString& key, const QVariant& value) {
            CartLine l = tea;
            l.insert(key, value);
            return l;
        };
        QTest::newRow("name") << with(CartLineKey::name, QStringLiteral("Green tea")) << true;
        // A hundredth is enough: a price compared after coarse rounding would wrongly keep the old
        // row.
        QTest::newRow("price") << with(CartLineKey::price, 12.51) << true;
        QTest::newRow("qty") << with(CartLineKey::qty, 4) << true;
        QTest::newRow("min price") << with(CartLineKey::minPrice, 11) << true;
        QTest::newRow("picture") << with(CartLineKey::imagePath, QStringLiteral("/no/such/cup.png")) << true;
        // The key stays in the line and holds a null value, which is how line() stores a missing
        // picture.
        QTest::newRow("no picture") << with(CartLineKey::imagePath, QVariant()) << true;
    }
    void cartRowsAreMadeAgainOnlyForAChangedLine() {
        QFETCH(CartLine, changed);
        QFETCH(bool, madeAgain);
        CartSection cart;
        const CartLine cake = line(QStringLiteral("Cake"), 9, 1, 8);
        cart.setLines({line(QStringLiteral("Tea"), 12.5, 3, 10, QStringLiteral("/no/such/tea.png")), cake});
        cart.show();
        // QPointer becomes null when its object is destroyed, so a row that was thrown away can be
        // recognised without touching freed memory.
        const QPointer<CartItemRow> first = cart.row(0);
        const QPointer<CartItemRow> second = cart.row(1);
        cart.setLines({changed, cake});
        // Objects released with deleteLater() live on until their delete event is handled. Sending
        // those events now makes a replaced row really disappear before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(cart.rowCount(), 2);
        // Both parts are needed. A new row could be given the address of the deleted one, so
        // comparing addresses alone might miss a replacement; the null pointer catches that case.
        QCOMPARE(first.isNull() || cart.row(0) != first.data(), madeAgain);
        // The cake did not change, so its row has to be the very same object in each row of the
        // table.
        QCOMPARE(cart.row(1), second.data());
        QCOMPARE(cart.row(0)->nameText(), changed.value(CartLineKey::name).toString());
        // Worked out from the changed line, so it follows the table: the row with qty 4 expects
        // 12.5 × 4 = 50.
        QCOMPARE(cart.row(0)->lineTotalText(), Money::format(cartLinePrice(changed) * cartLineQty(changed)));
        QCOMPARE(cart.row(0)->minPrice(), cartLineMinPrice(changed));
        // A scanned line comes at the end: the rows above stay, and each
        // row's buttons still call back with its place.
        QList<int> added;
        // Set while the rows already exist, so rows kept from before must use the new callbacks as
        // well.
        cart.setCallbacks({{}, [&added](int i) { added << i; }, {}, {}});
        const QPointer<CartItemRow> firstNow = cart.row(0);
        cart.setLines({changed, cake, line(QStringLiteral("Soup"), 4, 1, std::nullopt)});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(cart.rowCount(), 3);
        QCOMPARE(cart.row(0), firstNow.data());
        QCOMPARE(cart.row(1), second.data());
        // Kept and new rows are pressed in turn; each must report the place it has now, giving 0,
        // 1, 2.
        for (int i = 0; i < 3; ++i) cart.row(i)->plusButton()->click();
        QCOMPARE(added, (QList<int>{0, 1, 2}));
        // Laid out as a cart given these lines at once.
        CartSection fresh;
        fresh.setLines({changed, cake, line(QStringLiteral("Soup"), 4, 1, std::nullopt)});
        // Given the same size, since the rows' geometry follows from the width of the cart.
        fresh.resize(cart.size());
        fresh.show();
        QTRY_VERIFY(cart.row(2)->isVisible() && fresh.row(2)->isVisible());
        for (int i = 0; i < 3; ++i) QTRY_COMPARE(cart.row(i)->geometry(), fresh.row(i)->geometry());
        // The last line taken off: its row goes, and nothing else of the list.
        cart.setLines({changed, cake});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(cart.rowCount(), 2);
        QCOMPARE(cart.row(1), second.data());
        // Counts the row objects themselves, so a removed row that was merely hidden would still
        // be found.
        QCOMPARE(cart.findChildren<CartItemRow*>().size(), 2);
        // The two rows and one further layout item. A larger count would mean that something
        // belonging to the removed line stayed behind.
        QCOMPARE(cart.row(0)->parentWidget()->layout()->count(), 3);
        // Emptied, the cart shows its empty view whatever it showed before.
        cart.setLines({});
        QVERIFY(cart.showsEmptyState());
        QCOMPARE(cart.rowCount(), 0);
    }

    // The cart's lines are parted by a one-pixel rule of the border colour
    // across the whole list: between two lines, never above the first or
    // below the last, and every line drawn alike whatever its place. A line
    // scanned in or taken off leaves the rules as a cart given its lines at
    // once has them.
    void cartLinesArePartedByOneRuleEach() {
        const CartLine tea = line(QStringLiteral("Tea"), 12.5, 3, std::nullopt);
        // The rows of y where the whole width is the border colour, and the
        // bands between them.
        struct Ruled {
            // Positions of the full-width border rows, counted in pixels from the top of the list.
            QList<int> rules;
            QList<QImage> bands;
        };
        const auto ruled = [](QWidget* list, int listed) {
            const QImage image = list->grab().toImage().convertToFormat(QImage::Format_RGB32);
            Ruled found;
            for (int y = 0; y < image.height(); ++y) {
                bool rule = true;
                // Stops at the first pixel of another colour, so a single interruption is enough
                // to disqualify a row of pixels.
                for (int x = 0; x < image.width() && rule; ++x)
                    rule = image.pixel(x, y) == QColor::fromRgba(Palette::kBorder).rgb();
                if (rule) found.rules << y;
            }
            int top = 0;
            for (int i = 0; i <= found.rules.size() && i < listed; ++i) {
                // The last line has no rule below it, so it is taken to be as high as the first.
                // With rules at 60 and 121, the bands are 0–59, 61–120 and 122–181, each 60 high.
                // With a single line there is no first band to measure, so its band is empty, and
                // nothing is compared with it.
                const int bottom = i < found.rules.size() ? found.rules[i] : top + found.bands.value(0).height();
                found.bands << image.copy(0, top, image.width(), bottom - top);
                if (i < found.rules.size()) top = found.rules[i] + 1;
            }
            return found;
        };
        const auto check = [&](CartSection& cart, int listed) {
            QTRY_VERIFY(cart.row(listed - 1)->isVisible());
            QWidget* list = cart.row(0)->parentWidget();
            const Ruled found = ruled(list, listed);
            // The list below the last line holds no rule either.
            QCOMPARE(found.rules.size(), listed - 1);
            // A rule at 0 would be a line drawn above the first row.
            if (listed > 1) QVERIFY(found.rules[0] > 0);
            // The lines are equal in content, so their bands must match pixel for pixel. A row
            // that drew its own border, or left room for one, would differ by its place.
            for (int i = 1; i < listed; ++i) QCOMPARE(found.bands[i], found.bands[0]);
        };
        CartSection cart;
        cart.resize(340, 480);
        cart.setLines({tea});
        cart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cart));
        // While the cart fades in, the rules are mixed with the background and would not have the
        // exact border colour searched for.
        QTRY_VERIFY_WITH_TIMEOUT(!cart.findChild<QVariantAnimation*>(), 3000);
        check(cart, 1);
        // The same line three times: a cart matches its lines by place here, as their ids do not
        // tell them apart.
        cart.setLines({tea, tea, tea});
        check(cart, 3);
        cart.setLines({tea, tea});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        check(cart, 2);
        // A changed first line is made again in its place: still no rule above it.
        cart.setLines({line(QStringLiteral("Tea"), 12.5, 4, std::nullopt), tea});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(cart.row(0)->isVisible());
        QCOMPARE(ruled(cart.row(0)->parentWidget(), 2).rules.size(), 1);
    }

    void priceEditorTakesDigitsAndTwoDecimalsOnly() {
        EditPriceDialog editor(10, 0);
        editor.show();
        editor.field()->clear();
        // The keys arrive one at a time: the minus sign and the letter are refused, 12.34 is built
        // up, and the 5 is dropped as a third decimal.
        QTest::keyClicks(editor.field(), QStringLiteral("-1a2.345"));
        QCOMPARE(editor.field()->text(), QStringLiteral("12.34"));
        // A scanner's Enter must not save a code as a price.
        QTest::keyClick(editor.field(), Qt::Key_Return);
        QVERIFY(editor.isVisible());
        // Closing with Cancel leaves acceptedPrice() empty, even though the field holds a valid
        // price.
        editor.cancelButton()->click();
        QVERIFY(!editor.acceptedPrice());
    }

    void pendingOrdersBarRowsAndToggle() {
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
        SavedOrder dineIn = SavedOrder::fromCart({}, QStringLiteral("Sara"), 2, true, std::nullopt, 2, std::nullopt, 5);
        // Written directly over the empty cart's lines. Two at 12.5 and one at 3 make 28, and the
        // order's discount of 2 brings it to 26. The item text counts units, 2 + 1 = 3, and not
        // lines.
        dineIn.linesJson = QStringLiteral("[{\"price\":12.5,\"qty\":2},{\"price\":3.0,\"qty\":1}]");
        // A minute short of an hour, while the other order is a minute past it, so the ages fall
        // on both sides of the step from minutes to hours.
        dineIn.heldAt = now.addSecs(-59 * 60);
        SavedOrder takeAway =
            SavedOrder::fromCart({}, QStringLiteral("Sara"), 1, false, std::nullopt, 0, std::nullopt, 4);
        // Held with a table number of 4 even though it is not a dine-in order, so the badge must
        // depend on the kind of order and not on a number being there.
        takeAway.linesJson = QStringLiteral("[{\"price\":5.0,\"qty\":1}]");
        takeAway.heldAt = now.addSecs(-61 * 60);

        PendingOrdersPanel panel;
        QList<SavedOrder> resumed;
        QList<SavedOrder> deleted;
        int settled = 0;
        panel.setCallbacks({[&] { ++settled; }, [&](const SavedOrder& o) { resumed << o; },
                            [&](const SavedOrder& o) { deleted << o; }});
        // The current time is passed in, which makes the ages the same on every run.
        panel.setOrders({dineIn, takeAway}, now);
        panel.show();
        QCOMPARE(panel.countText(), QStringLiteral("2"));
        QCOMPARE(panel.barText(), QStringLiteral("2 pending order(s)"));
        QCOMPARE(panel.barTotalText(), Money::format(31));  // 28 − 2, and 5
        QCOMPARE(panel.processAllText(), QStringLiteral("Process All Orders  •  ") + Money::format(31));
        QVERIFY(!panel.isExpanded());
        QVERIFY(!panel.body()->isVisible());

        QTest::mouseClick(panel.bar(), Qt::LeftButton);
        // The state flips with the click, while the body and the arrow follow through an
        // animation; those are therefore waited for.
        QVERIFY(panel.isExpanded());
        QTRY_VERIFY(panel.body()->isVisible());
        // Half a turn, so the arrow points the other way while the panel is open.
        QTRY_COMPARE(panel.arrowTurn(), 0.5);
        QCOMPARE(panel.rowCount(), 2);
        QVERIFY(panel.row(0)->showsTableBadge());
        QCOMPARE(panel.row(0)->tableText(), QStringLiteral("5"));
        QCOMPARE(panel.row(0)->itemsText(), QStringLiteral("3 items"));
        QCOMPARE(panel.row(0)->ageText(), QStringLiteral("59 m  ago"));
        QCOMPARE(panel.row(0)->totalText(), Money::format(26));
        QVERIFY2(!panel.row(1)->showsTableBadge(), "take-away, though a table is stored");
        QCOMPARE(panel.row(1)->ageText(), QStringLiteral("1 h  ago"));
        QCOMPARE(panel.row(0)->resumeButton()->toolTip(), QStringLiteral("Resume Order"));
        QCOMPARE(panel.row(1)->deleteButton()->toolTip(), QStringLiteral("Delete Order"));

        // The row's buttons only report. The second row is still there for the next click, as the
        // panel changes its list only through setOrders().
        QTest::mouseClick(panel.row(0)->resumeButton(), Qt::LeftButton);
        QTest::mouseClick(panel.row(1)->deleteButton(), Qt::LeftButton);
        QTest::mouseClick(panel.processAllButton(), Qt::LeftButton, {}, panel.processAllButton()->rect().center());
        QCOMPARE(resumed.size(), 1);
        // Compared by id, because both orders carry the same customer name.
        QCOMPARE(resumed.first().id, dineIn.id);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().id, takeAway.id);
        QCOMPARE(settled, 1);

        QTest::mouseClick(panel.bar(), Qt::LeftButton);
        QVERIFY(!panel.isExpanded());
        QTRY_VERIFY(!panel.body()->isVisible());
        QTRY_COMPARE(panel.arrowTurn(), 0.0);
    }

    void heldRowsAreMadeAgainOnlyForAChangedLook_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void heldRowsAreMadeAgainOnlyForAChangedLook() {
        QFETCH(QString, language);
        const auto english = qScopeGuard([] {
            Localization::instance().setLanguageCode(QStringLiteral("en"));
            ThemeApplier::apply(AppTheme::themeForLocale(QStringLiteral("en")));
        });
        Localization::instance().setLanguageCode(language);
        ThemeApplier::apply(AppTheme::themeForLocale(language));
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0));
        // Builds an order with a fixed id and an age in whole minutes, so that two lists can hold
        // the same order and differ in a single point.
        const auto order = [&now](const QString& id, bool dineIn, int table, const QString& lines, int minutesAgo) {
            SavedOrder o =
                SavedOrder::fromCart({}, QStringLiteral("Sara"), 1, dineIn, std::nullopt, 0, std::nullopt, table);
            o.id = id;
            o.linesJson = lines;
            o.heldAt = now.addSecs(-minutesAgo * 60);
            return o;
        };
        const SavedOrder tea = order(QStringLiteral("1"), true, 5, QStringLiteral("[{\"price\":2.5,\"qty\":2}]"), 3);
        // At 61 minutes the age is shown in hours, so a few minutes more do not change its text.
        const SavedOrder cake = order(QStringLiteral("2"), false, 0, QStringLiteral("[{\"price\":9,\"qty\":1}]"), 61);
        PendingOrdersPanel panel;
        QList<SavedOrder> resumed;
        QList<SavedOrder> deleted;
        panel.setCallbacks(
            {[] {}, [&](const SavedOrder& o) { resumed << o; }, [&](const SavedOrder& o) { deleted << o; }});
        // The panel is opened after this, because rows inside a closed body would not become
        // visible.
        panel.setOrders({tea, cake}, now);
        panel.show();
        QTest::mouseClick(panel.bar(), Qt::LeftButton);
        QTRY_VERIFY(panel.body()->isVisible());
        const QPointer<PendingOrderRow> teaRow = panel.row(0);
        const QPointer<PendingOrderRow> cakeRow = panel.row(1);

        // A newly held order comes first; the others keep their rows below it.
        const SavedOrder soup = order(QStringLiteral("3"), true, 7, QStringLiteral("[{\"price\":4,\"qty\":1}]"), 0);
        // Placed in front, so both earlier orders move down one place. Rows matched by place alone
        // would be rebuilt here.
        panel.setOrders({soup, tea, cake}, now);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(panel.rowCount(), 3);
        QCOMPARE(panel.row(1), teaRow.data());
        QCOMPARE(panel.row(2), cakeRow.data());
        QCOMPARE(panel.row(0)->tableText(), QStringLiteral("7"));
        QTRY_VERIFY(panel.row(0)->isVisible());
        // Keeping a row object is not enough; it also has to be moved below the new one in the
        // layout.
        QTRY_VERIFY(panel.row(0)->y() < panel.row(1)->y() && panel.row(1)->y() < panel.row(2)->y());

        // A tap reaches the order now at the row's place, in its latest copy.
        SavedOrder noted = tea;
        // The note is not part of what a row shows, so the row stays as it is. The order behind it
        // must still be exchanged, or Resume would hand back the copy without the note.
        noted.note = QStringLiteral("no sugar");
        panel.setOrders({soup, noted, cake}, now);
        QCOMPARE(panel.row(1), teaRow.data());
        QTest::mouseClick(panel.row(1)->resumeButton(), Qt::LeftButton);
        QTest::mouseClick(panel.row(2)->deleteButton(), Qt::LeftButton);
        QCOMPARE(resumed.size(), 1);
        QCOMPARE(resumed.first().note, noted.note);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.first().id, cake.id);

        // Two minutes on: the tea's age shows anew, the cake's hour is the same.
        panel.setOrders({soup, noted, cake}, now.addSecs(120));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(teaRow.isNull());
        QCOMPARE(panel.row(1)->ageText(), PendingOrderRow::lookOf(noted, now.addSecs(120)).age);
        // The number comes first in both languages, so this holds without spelling out the unit.
        QVERIFY(panel.row(1)->ageText().startsWith(QStringLiteral("5 ")));
        QCOMPARE(panel.row(2), cakeRow.data());

        // A settled order's row goes.
        panel.setOrders({soup, noted}, now.addSecs(120));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(panel.rowCount(), 2);
        QVERIFY(cakeRow.isNull());

        // Laid out and drawn as in a panel given the last list at once (the
        // button below may show the pointer over it).
        panel.setOrders({soup, noted, cake}, now.addSecs(120));
        PendingOrdersPanel fresh;
        fresh.setOrders({soup, noted, cake}, now.addSecs(120));
        fresh.show();
        fresh.toggle();
        fresh.resize(panel.size());
        // The body carries a graphics effect while it opens. Waiting until it is gone on both
        // panels keeps half-faded rows out of the comparison.
        QTRY_VERIFY(fresh.body()->isVisible() && !fresh.body()->graphicsEffect());
        QTRY_VERIFY(!panel.body()->graphicsEffect());
        QCOMPARE(fresh.rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(panel.row(i)->isVisible());
            QCOMPARE(panel.row(i)->geometry(), fresh.row(i)->geometry());
            QCOMPARE(panel.row(i)->grab().toImage(), fresh.row(i)->grab().toImage());
        }
    }

    void aNoteStandsOnTheSideItsWritingStartsFrom() {
        const auto english = qScopeGuard([] {
            Localization::instance().setLanguageCode(QStringLiteral("en"));
            ThemeApplier::apply(AppTheme::themeForLocale(QStringLiteral("en")));
        });
        Localization::instance().setLanguageCode(QStringLiteral("ar"));
        ThemeApplier::apply(AppTheme::themeForLocale(QStringLiteral("ar")));
        NoteDialog dialog(std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QPlainTextEdit* field = dialog.field();
        const int middle = field->viewport()->width() / 2;
        // The empty note's hint, on the right of the Arabic page.
        QImage hint(field->viewport()->size(), QImage::Format_RGB32);
        field->viewport()->render(&hint);
        int left = 0;
        int right = 0;
        for (int y = 0; y < hint.height(); ++y)
            for (int x = 0; x < hint.width(); ++x)
                if (qGray(hint.pixel(x, y)) < 200) (x < middle ? left : right) += 1;
        QVERIFY2(right > 0 && left == 0, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));

        // Typed Arabic starts at the right edge, typed English at the left.
        const auto startX = [field] { return field->cursorRect(QTextCursor(field->document())).x(); };
        // Typed on an Arabic keyboard layout: each key carries its letter.
        for (const QChar letter : QStringLiteral("بدون بصل")) {
            // keyClicks() turns characters into Latin key codes, which does not work for Arabic
            // letters. The events are therefore made by hand, with the letter as their text.
            QKeyEvent press(QEvent::KeyPress, letter.unicode(), Qt::NoModifier, QString(letter));
            QApplication::sendEvent(field, &press);
        }
        QVERIFY2(startX() > middle, qPrintable(QString::number(startX())));
        // Emptied first, so the direction follows from the next text alone.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("no onions"));
        QVERIFY2(startX() < middle, qPrintable(QString::number(startX())));
    }

    void paymentDialogShowsEveryQuickAmountWhole() {
        // 31.00 offers five amounts: more than one row of chips.
        PaymentDialog dialog(31, 0, 0.15);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QList<QPushButton*> chips = dialog.quickAmountChips();
        QVERIFY(chips.size() >= 5);
        QTRY_VERIFY_WITH_TIMEOUT(chips.last()->isVisible(), 5000);
        QTest::qWait(300);  // the cash block's fade and the chip rows settle
        for (QPushButton* chip : chips) {
            const QRect onDialog(chip->mapTo(&dialog, QPoint(0, 0)), chip->size());
            // The visible region shrinks when a parent clips the chip, which its position alone
            // would not show. The next check covers a chip lying partly outside the dialog.
            QVERIFY2(chip->visibleRegion().boundingRect() == chip->rect(), qPrintable(chip->text()));
            QVERIFY2(dialog.rect().contains(onDialog), qPrintable(chip->text()));
        }
    }

    void paymentDialogCashFlow() {
        PaymentDialog dialog(60, 0, 0.15);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.orderTotalValue()->text(), Money::format(60));
        QVERIFY(dialog.tile(PaymentMethod::cash)->isSelected());
        QVERIFY(dialog.cashBlock()->isVisible());
        QCOMPARE(dialog.receivedField()->placeholderText(), Money::format(60));
        // An empty field does not count as the exact amount. The total is only a hint there, so
        // cash cannot be confirmed yet, but no shortage is reported either.
        QVERIFY(!dialog.confirmButton()->isActionEnabled());
        QVERIFY(!dialog.insufficientLabel()->isVisible());
        QVERIFY(!dialog.summary()->isVisible());

        // The letter is refused, leaving 50. That is less than 60, so now the shortage is shown as
        // well.
        QTest::keyClicks(dialog.receivedField(), QStringLiteral("5x0"));
        QCOMPARE(dialog.receivedField()->text(), QStringLiteral("50"));
        QVERIFY(!dialog.confirmButton()->isActionEnabled());
        QVERIFY(dialog.insufficientLabel()->isVisible());
        QCOMPARE(dialog.insufficientLabel()->text(), QStringLiteral("Insufficient amount"));

        QList<QPushButton*> chips = dialog.quickAmountChips();
        QStringList chipTexts;
        for (QPushButton* chip : chips) chipTexts << chip->text();
        // The exact total comes first, followed by a round amount above it.
        QCOMPARE(chipTexts, (QStringList{Money::format(60), Money::format(100)}));
        chips.last()->click();
        QCOMPARE(dialog.receivedField()->text(), QStringLiteral("100.00"));
        // 100 received against 60 due leaves 40 to hand back.
        QCOMPARE(dialog.changeValue()->text(), Money::format(40));
        QVERIFY(dialog.confirmButton()->isActionEnabled());
        QVERIFY(!dialog.insufficientLabel()->isVisible());
        QCOMPARE(dialog.confirmButton()->label(), QStringLiteral("Confirm Payment  ") + Money::format(60));

        // Going to card and back empties the received amount, so cash has to be entered again
        // before Confirm works.
        dialog.chooseMethod(PaymentMethod::card);
        QVERIFY(!dialog.cashBlock()->isVisible());
        dialog.chooseMethod(PaymentMethod::cash);
        QVERIFY(dialog.receivedField()->text().isEmpty());
        QVERIFY(!dialog.confirmButton()->isActionEnabled());

        dialog.chooseMethod(PaymentMethod::mada);
        QTest::mouseClick(dialog.confirmButton(), Qt::LeftButton);
        // The result holds the method, the discount and the amount due. Paying by mada needs no
        // received amount.
        QCOMPARE(dialog.result(), (PaymentResult{PaymentMethod::mada, 0, 60}));
        // Written as plain text, so a change to the constant's value fails here even though the
        // comparison above would still pass.
        QCOMPARE(dialog.result(), std::optional<PaymentResult>(PaymentResult{QStringLiteral("mada"), 0, 60}));
    }

    // Confirm takes the focus from the dialog as it is pressed, and a press
    // draws at once: the rest of the dialog, unchanged, is not drawn again.
    void paymentDialogPressOnConfirmDrawsOnlyTheButton() {
        PaymentDialog dialog(60, 0, 0.15);
        dialog.show();
        // Waits for the window to be active and not merely exposed, since the test depends on
        // which widget has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Fills in the first quick amount, without which Confirm would be disabled and a press
        // would do nothing.
        dialog.tapQuickAmount(0);
        GradientIconButton* confirm = dialog.confirmButton();
        QVERIFY(confirm->isActionEnabled());
        QTest::qWait(400);  // the button's fade-in and the cash block's
        QVERIFY(dialog.hasFocus());

        struct Paints final : QObject {
            QList<QObject*> painted;
            // Installed on the application, the filter sees the events of every widget. Returning
            // false lets them through, so it records painting without changing it.
            bool eventFilter(QObject* watched, QEvent* event) override {
                if (event->type() == QEvent::Paint) painted << watched;
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        QTest::mousePress(confirm, Qt::LeftButton, {}, confirm->rect().center());
        // Removed straight after the press, with no event loop turn in between. What was recorded
        // is therefore what the press itself painted.
        qApp->removeEventFilter(&paints);
        QVERIFY(confirm->hasFocus());
        QVERIFY(paints.painted.contains(confirm));
        // The dialog is allowed because its background lies under the button and is drawn again
        // with it.
        for (QObject* painted : paints.painted)
            QVERIFY2(painted == confirm || painted == &dialog, painted->metaObject()->className());
        QTest::mouseRelease(confirm, Qt::LeftButton, {}, confirm->rect().center());
        QVERIFY(dialog.result().has_value());
    }

    void paymentDialogConfirmStaysWhereItIsWhateverTheMethod() {
        QList<QPoint> confirmAt;
        whenModalOpens([&confirmAt](QWidget* modal) {
            auto* dialog = qobject_cast<PaymentDialog*>(modal);
            QVERIFY(dialog);
            const auto settle = [] { QTest::qWait(400); };  // the cross-fade and the layout
            settle();
            // Taken in screen coordinates, so it would also notice the whole dialog moving or
            // changing its height around its centre.
            confirmAt << dialog->confirmButton()->mapToGlobal(QPoint(0, 0));
            // Ends on cash, the method the dialog opens with, so the way back to the cash block is
            // measured too.
            for (const QString& method : {PaymentMethod::mada, PaymentMethod::card, PaymentMethod::cash}) {
                QTest::mouseClick(dialog->tile(method), Qt::LeftButton);
                settle();
                confirmAt << dialog->confirmButton()->mapToGlobal(QPoint(0, 0));
            }
            dialog->cancelButton()->click();
        });
        bool closed = false;
        showPaymentMethodDialog(nullptr, 0, 50, 0.15,
                                [&closed](const std::optional<PaymentResult>&) { closed = true; });
        QTRY_VERIFY(closed);
        // One position from opening and one for each method. Fewer would mean that the steps
        // stopped early, because a failed check inside them leaves only the lambda.
        QCOMPARE(confirmAt.size(), 4);
        for (const QPoint& at : confirmAt) QCOMPARE(at, confirmAt.first());
    }

    // Placed before it shows: a dialog moved once on the screen takes the
    // picture of what lies beneath it a second time in the turn that opens
    // it. It still lands where a dialog shown plainly does: centred on its
    // parent's window, not on the parent.
    void paymentDialogOpensWhereItStays_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void paymentDialogOpensWhereItStays() {
        QFETCH(QString, language);
        const auto english = qScopeGuard([] { readIn(QStringLiteral("en")); });
        readIn(language);
        // The page lies off centre on purpose: its middle is at 812, 404 and the window's at 512,
        // 384. A dialog centred on the page would end up in a clearly different place.
        PageWindow shown(QRect(600, 40, 424, 728));
        QWidget* page = shown.page;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));

        QPoint plainAt;
        {
            // Shown directly to find the expected position. The enclosing block destroys it before
            // the counting starts, so its own moves are not included.
            PaymentDialog plain(50, 0, 0.15, page);
            plain.show();
            QVERIFY(QTest::qWaitForWindowExposed(&plain));
            plainAt = plain.pos();
        }

        struct MovesOnScreen final : QObject {
            int count = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                // Moves made while the dialog is still hidden are fine and not counted; only those
                // after it became visible would be seen on the screen.
                if (event->type() == QEvent::Move && qobject_cast<PaymentDialog*>(watched) &&
                    static_cast<QWidget*>(watched)->isVisible())
                    ++count;
                return false;
            }
        } moves;
        qApp->installEventFilter(&moves);
        QPoint openedAt;
        whenModalOpens([&openedAt](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            openedAt = modal->pos();
            qobject_cast<PaymentDialog*>(modal)->cancelButton()->click();
        });
        bool closed = false;
        showPaymentMethodDialog(page, 0, 50, 0.15, [&closed](const std::optional<PaymentResult>&) { closed = true; });
        QTRY_VERIFY(closed);
        qApp->removeEventFilter(&moves);
        QCOMPARE(openedAt, plainAt);
        QCOMPARE(moves.count, 0);
    }

    // Confirmed, the kept dialog lets the window behind take taps again and
    // holds it off once more at the next payment, sale after sale: its
    // window stops being modal only while it hides.
    void aConfirmedPaymentLetsTheWindowGoAndBlocksItAtTheNext() {
        PageWindow shown(QRect(0, 0, 1024, 768));
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        auto* behind = new QPushButton(QStringLiteral("Behind"), shown.page);
        behind->setGeometry(10, 10, 120, 40);
        behind->show();
        int taps = 0;
        connect(behind, &QPushButton::clicked, behind, [&taps] { ++taps; });
        const auto tapBehind = [&] {
            // Sent through the window, where Qt holds input back while a modal dialog is open. A
            // click sent directly to the button would get past that.
            QTest::mouseClick(shown.window.windowHandle(), Qt::LeftButton, {},
                              behind->mapTo(&shown.window, behind->rect().center()));
        };
        // Twice, because the second round uses a dialog that has already been hidden once.
        for (int sale = 0; sale < 2; ++sale) {
            QPointer<PaymentDialog> opened;
            whenModalOpens([&](QWidget* modal) {
                opened = qobject_cast<PaymentDialog*>(modal);
                QVERIFY(opened && opened->windowHandle()->isModal());
                // Made while the dialog is open, so it has to be lost. If it came through, the
                // count checked after closing would be one too high.
                tapBehind();
                opened->chooseMethod(PaymentMethod::card);
                QTest::mouseClick(opened->confirmButton(), Qt::LeftButton);
            });
            bool closed = false;
            showPaymentMethodDialog(shown.page, 0, 40, 0.15,
                                    [&closed](const std::optional<PaymentResult>& paid) { closed = paid.has_value(); });
            QTRY_VERIFY(closed);
            // Holds the taps from earlier rounds only: 0 after the first payment and 1 after the
            // second.
            QCOMPARE(taps, sale);
            // The pointer is still set, so the dialog was hidden and not deleted when it closed.
            QVERIFY(opened && !opened->isVisible());
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
            // Modal again although hidden, so the next opening blocks the window from the moment
            // it shows.
            QVERIFY(opened->windowHandle()->isModal());
            tapBehind();
            QTRY_COMPARE(taps, sale + 1);
        }
    }

    // The page's dialog is opened for payment after payment: each opening
    // shows the new order as a new dialog would, whatever the last one chose,
    // typed or read in.
    void paymentDialogOpensAfreshForEachPayment() {
        const auto english = qScopeGuard([] { readIn(QStringLiteral("en")); });
        PageWindow shown(QRect(0, 0, 1024, 768));
        QWidget* page = shown.page;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        // Opens the dialog for one payment, runs the given steps inside it and returns the answer.
        // An empty answer can mean that it was cancelled or that it did not close within five
        // seconds.
        const auto pay = [page](double discount, double total, const std::function<void(PaymentDialog*)>& act) {
            std::optional<PaymentResult> answer;
            bool closed = false;
            whenModalOpens([&act](QWidget* modal) {
                auto* dialog = qobject_cast<PaymentDialog*>(modal);
                QVERIFY(dialog);
                act(dialog);
            });
            showPaymentMethodDialog(page, discount, total, 0.15, [&](std::optional<PaymentResult> result) {
                answer = result;
                closed = true;
            });
            // qWaitFor() is used because the QTRY macros leave a function without a value, which a
            // lambda returning one cannot do.
            if (!QTest::qWaitFor([&closed] { return closed; }, 5000)) return std::optional<PaymentResult>();
            return answer;
        };

        // The first: a card, a discount typed and some cash typed before.
        const auto first = pay(0, 60, [](PaymentDialog* dialog) {
            QTest::keyClicks(dialog->receivedField(), QStringLiteral("20"));
            QTest::keyClicks(dialog->discountField(), QStringLiteral("5"));
            dialog->chooseMethod(PaymentMethod::card);
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        // The typed discount of 5 takes 60 down to 55. The 20 typed as cash plays no part once
        // card is chosen.
        QCOMPARE(first, std::optional<PaymentResult>(PaymentResult{PaymentMethod::card, 5, 55}));

        const auto second = pay(2, 80, [](PaymentDialog* dialog) {
            // The answer of the payment before must be gone already when the dialog opens.
            QVERIFY(!dialog->result().has_value());
            QCOMPARE(dialog->orderTotalValue()->text(), Money::format(80));
            QVERIFY(dialog->tile(PaymentMethod::cash)->isSelected());
            QVERIFY(!dialog->tile(PaymentMethod::card)->isSelected());
            QCOMPARE(dialog->discountField()->text(), QStringLiteral("2.00"));
            QVERIFY(dialog->receivedField()->text().isEmpty());
            QCOMPARE(dialog->receivedField()->placeholderText(), Money::format(78));
            QVERIFY(dialog->cashBlock()->isVisible());
            // A fade left over from the switch to card would keep an effect on the cash block.
            QVERIFY(!dialog->cashBlock()->graphicsEffect());
            QVERIFY(dialog->summary()->isVisible());
            // 80 less the discount of 2. The hint, the total, the button and the first chip all
            // have to use this amount and not 80.
            QCOMPARE(dialog->totalValue()->text(), Money::format(78));
            QVERIFY(!dialog->insufficientLabel()->isVisible());
            QVERIFY(!dialog->confirmButton()->isActionEnabled());
            QCOMPARE(dialog->confirmButton()->label(), QStringLiteral("Confirm Payment  ") + Money::format(78));
            QStringList chips;
            for (QPushButton* chip : dialog->quickAmountChips()) chips << chip->text();
            QCOMPARE(chips, (QStringList{Money::format(78), Money::format(80), Money::format(100)}));
            QTest::keyClicks(dialog->receivedField(), QStringLiteral("100"));
            // 100 received less 78 due gives 22.
            QCOMPARE(dialog->changeValue()->text(), Money::format(22));
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        });
        QCOMPARE(second, std::optional<PaymentResult>(PaymentResult{PaymentMethod::cash, 2, 78}));

        // Closed without paying, it answers nothing and opens again as well.
        QCOMPARE(pay(0, 10, [](PaymentDialog* dialog) { dialog->cancelButton()->click(); }), std::nullopt);

        // The language changed between two payments: the next speaks the new one.
        readIn(QStringLiteral("ar"));
        // The expected title is written out in Arabic, because the dialog kept from the earlier
        // payments was built in English and has to be given its texts again.
        pay(0, 10, [](PaymentDialog* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("طريقة الدفع"));
            QCOMPARE(dialog->tile(PaymentMethod::cash)->labelText(), paymentMethodOptions().first().label.ar);
            QCOMPARE(dialog->layoutDirection(), Qt::RightToLeft);
            dialog->cancelButton()->click();
        });
    }

    void paymentDialogDiscountSummary() {
        PaymentDialog dialog(120, 5, 0.15);
        dialog.show();
        QCOMPARE(dialog.discountField()->text(), QStringLiteral("5.00"));
        QVERIFY(dialog.summary()->isVisible());
        dialog.discountField()->setText(QStringLiteral("5"));
        // The total is 120 − 5 = 115 with the tax already inside it: 115 / 1.15 = 100 before tax,
        // which leaves 15 as tax.
        QCOMPARE(dialog.totalValue()->text(), Money::format(115));
        QCOMPARE(dialog.taxLabel()->text(), QStringLiteral("Tax (15%)"));
        QCOMPARE(dialog.taxValue()->text(), Money::format(15));
        QCOMPARE(dialog.subtotalValue()->text(), Money::format(100));
        QCOMPARE(dialog.discountValue()->text(), QStringLiteral("- ") + Money::format(5));
        // A discount above the total stops at zero and does not make the amount negative.
        dialog.discountField()->setText(QStringLiteral("150"));
        QCOMPARE(dialog.totalValue()->text(), Money::format(0));
        QVERIFY2(dialog.confirmButton()->isActionEnabled(), "cash with nothing to collect");
        dialog.discountField()->clear();
        // The summary belongs to a discount, so an emptied field hides it.
        QVERIFY(!dialog.summary()->isVisible());
    }

    void paymentDialogClosesOnlyByItsButtons() {
        for (int way = 0; way < 2; ++way) {
            // Starts with a value, so the check at the end passes only if the callback really
            // delivered an empty answer.
            std::optional<PaymentResult> result = PaymentResult{};
            whenModalOpens([way](QWidget* modal) {
                auto* dialog = qobject_cast<PaymentDialog*>(modal);
                QVERIFY(dialog);
                // With card chosen, Confirm is enabled. Enter would therefore be able to complete
                // the payment if the dialog reacted to it.
                dialog->chooseMethod(PaymentMethod::card);  // could be confirmed
                // Keys go to the widget that has the focus, as they would from a keyboard or
                // scanner, and to the dialog itself if none has it.
                for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, key);
                QVERIFY(dialog->isVisible());
                // The first round leaves by Cancel and the second by the close button; both have
                // to answer without a payment.
                if (way == 0) dialog->cancelButton()->click();
                else dialog->closeButton()->click();
            });
            bool closed = false;
            showPaymentMethodDialog(nullptr, 0, 50, 0.15, [&](std::optional<PaymentResult> answer) {
                result = answer;
                closed = true;
            });
            QTRY_VERIFY(closed);
            QVERIFY(!result.has_value());
        }
    }
};

// Creates the QApplication that widgets need and runs the slots. The generated moc code is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(SalesWidgetsTest)
#include "sales_widgets_test.moc"
