#pragma once

#include "core/ui/components/kit_icon.h"
#include "core/ui/components/pressable.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QHBoxLayout;

// The rest of a section made a piece per turn: steps to run in order, each
// on a turn of its own, so a year's page never holds the window for a whole
// section at once.
using ArpSteps = QList<std::function<void()>>;

// Pieces the analytics views share.
namespace ArpUi {

// The page's width classes, from the page's width.
enum class WidthClass { narrow, tablet, desktop };
WidthClass widthClassFor(int windowWidth);
// The side margin of the page and its cards: 32, 24 or 16.
int sideMargin(int windowWidth);
// The width the analytics page has for `widget`: the page's own width, which
// is the window less the side bar inside the main window, or the window's
// width where no page holds it.
int pageWidthOf(const QWidget* widget);

QLabel* label(const QString& text, double pixelSize, int weight, const QColor& color, QWidget* parent = nullptr);
// A card's header: an icon on a tinted tile, then the title.
QHBoxLayout* cardHeader(const KitIcon& icon, const QColor& color, const QString& title, double titleSize,
                        QWidget* parent);
// A text placed in the middle of a card when it has nothing to list.
QLabel* emptyText(const QString& text, QWidget* parent);
// A widget that scrolls sideways when its row is wider than the space.
QWidget* sideways(QWidget* content, QWidget* parent);
// Shows a widget just placed in a shown layout at the width it will have
// there. Shown at its size of before, its charts would be laid out once at
// that size and again when the layout comes round: a year's daily chart
// takes tens of milliseconds each time.
void showAtWidth(QWidget* widget, int width);
// The height `widget` takes at `width`.
int heightAtWidth(const QWidget* widget, int width);

}  // namespace ArpUi

// Rows of plain text cells laid out by a grid as labels would be, and drawn
// by this widget: as labels, a year's Top 10 was 40 widgets, each styled,
// measured and shown in the one turn that made its card.
class ArpTextRows final : public QWidget {
public:
    explicit ArpTextRows(QWidget* parent = nullptr);

    // A cell at `row` and `column` of this widget's own grid, `fixedWidth`
    // wide when above 0; placed and drawn as a label with that font, ink,
    // contents margins and alignment would be.
    void addCell(int row, int column, const QString& text, const QFont& font, const QColor& ink,
                 const QMargins& margins, Qt::Alignment alignment, int fixedWidth);
    QStringList cellTexts() const;
    // Where the cell added `index`th is, in this widget.
    QRect cellRect(qsizetype index) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Cell;
    // Owned by the grid, as its items.
    QList<Cell*> m_cells;
};

// A white card with rounded corners, a light border and a soft shadow.
class ArpPanel : public QWidget {
    Q_OBJECT
public:
    explicit ArpPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A rounded pill: a choice chip (filled while chosen) or an action chip.
class ArpChip final : public Pressable {
    Q_OBJECT
public:
    ArpChip(const QString& text, const KitIcon& icon, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setLabel(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    KitIcon m_icon;
    bool m_selected = false;
};

// A chip of the active filters: icon, label and a small round close button.
class ArpFilterChip final : public QWidget {
    Q_OBJECT
public:
    ArpFilterChip(const KitIcon& icon, const QString& text, QWidget* parent = nullptr);
    QString text() const;
    Pressable* closeButton() const { return m_close; }

signals:
    void removed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    Pressable* m_close;
};

// A small button of an icon and a label: tinted (outlined) or raised on a colour.
class ArpActionButton final : public Pressable {
    Q_OBJECT
public:
    enum class Look { tinted, raised };
    ArpActionButton(const QString& text, const KitIcon& icon, const QColor& color, Look look,
                    QWidget* parent = nullptr);
    void setLook(Look look);
    Look look() const { return m_look; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    KitIcon m_icon;
    QColor m_color;
    Look m_look;
};

// A rounded bar filled to a share of its length.
class ArpBar final : public QWidget {
    Q_OBJECT
public:
    ArpBar(double fill, const QColor& color, const QColor& track, int height, QWidget* parent = nullptr);
    double fill() const { return m_fill; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fill;
    QColor m_color;
    QColor m_track;
};

// Cards in equal columns, each as high as its width over `ratio`; the
// grid is as high as its rows and never scrolls by itself.
class ArpGrid final : public QWidget {
    Q_OBJECT
public:
    // The columns for the grid at `width`.
    using Columns = std::function<int(const QWidget* grid, int width)>;
    using Ratio = std::function<double(int columns)>;
    ArpGrid(Columns columns, Ratio ratio, int spacing, QWidget* parent = nullptr);
    void addCard(QWidget* card);
    const QList<QWidget*>& cards() const { return m_cards; }
    int columnCount() const { return m_columnCount; }
    double cardRatio() const { return m_ratio(m_columnCount); }
    void relayout();
    // Its height follows from the width it is given, so a section holding it
    // can be measured before it is laid out or shown.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    Columns m_columns;
    Ratio m_ratio;
    int m_spacing;
    int m_columnCount = 1;
    QList<QWidget*> m_cards;
};

// Widgets in a row that wraps onto new rows when the width runs out.
class ArpWrapRow final : public QWidget {
    Q_OBJECT
public:
    explicit ArpWrapRow(int gap, QWidget* parent = nullptr);
    void add(QWidget* widget);
    void clear();
    // Places the items again, after their sizes changed.
    void relayout();
    const QList<QWidget*>& items() const { return m_items; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return flow(width, false); }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int flow(int width, bool apply) const;
    int m_gap;
    QList<QWidget*> m_items;
};
