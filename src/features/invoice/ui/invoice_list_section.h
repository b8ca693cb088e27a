#pragma once

#include "features/invoice/state/invoice_state.h"
#include "features/invoice/ui/invoice_card.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QStackedWidget;

// The spinner of a list being read, centred, with `caption` (when given) under it.
QWidget* makeListLoadingView(QWidget* parent, QLabel* caption = nullptr);

// The painted list of invoice cards: only the cards in view are drawn, and
// nearing the end of what was read asks for the next page. While a read
// runs it draws the busy bar and its caption in place of the cards.
class InvoiceListView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kGap = 10;
    static constexpr int kEndRoom = 24;

    explicit InvoiceListView(QWidget* parent = nullptr);

    // `hasMore`: the store holds further documents for these criteria.
    void setSales(QList<Sale> sales, bool hasMore, bool isManager);
    const QList<Sale>& sales() const { return m_sales; }
    bool isManager() const { return m_manager; }
    // The busy bar and `caption` under it instead of the cards, while a read runs.
    void setLoading(bool loading, const QString& caption = QString());
    bool isLoading() const { return m_loading; }
    bool compact() const;

    // A card's place in viewport coordinates.
    QRect cardRect(int row) const;
    // Where a card's button sits; empty when the card has none.
    QRect actionRect(int row, InvoiceCard::Action action) const;
    int rowAt(const QPoint& viewportPoint) const;
    void scrollToRow(int row);

signals:
    // A tap on a card outside its buttons.
    void opened(int row);
    void actionTriggered(int row, InvoiceCard::Action action);
    // The view came near the end of the cards read.
    void nearEnd();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void paintBusy(QPainter& painter);
    QRect busyBarRect() const;
    QFont captionFont() const;
    int cardHeight() const { return InvoiceCard::height(compact()); }
    int contentHeight() const;
    void updateScrollRange();
    void askForMoreWhenNearEnd();
    std::optional<InvoiceCard::Action> actionAt(int row, const QPoint& point) const;
    void setHover(int row, std::optional<InvoiceCard::Action> action);

    QList<Sale> m_sales;
    bool m_hasMore = false;
    bool m_manager = false;
    int m_hoverRow = -1;
    std::optional<InvoiceCard::Action> m_hoverAction;
    int m_pressRow = -1;
    std::optional<InvoiceCard::Action> m_pressAction;
    bool m_loading = false;
    QString m_caption;
    // Never shown: the busy bar is drawn as this bar would draw itself, with
    // its style and palette. Showing and hiding a widget of its own at each
    // read asked the display server where the pointer was, twice a read.
    QProgressBar* m_busyBar = nullptr;
    // Never shown either: the caption's letters and colour, as styled.
    QLabel* m_busyCaption = nullptr;
    // What the style's busy-bar animation ticks, alive while a read runs:
    // its going stops the animation.
    QObject* m_busyTick = nullptr;
};

// The invoices tab below the filter bar: a loading view while the list is
// being read, an empty view when nothing matches, the cards otherwise.
class InvoiceListSection final : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceListSection(QWidget* parent = nullptr);

    void setState(const InvoiceState& state, bool isManager);
    InvoiceListView* listView();
    bool showsLoading() const;
    bool showsEmpty() const;
    QString emptyTitle() const;

signals:
    void openRequested(const Sale& sale);
    void actionRequested(const Sale& sale, InvoiceCard::Action action);
    void moreWanted();

private:
    void retranslate();
    QString loadingCaption() const;
    QWidget* emptyView();

    QStackedWidget* m_stack;
    // Until the page's first read starts the list is blank: "no invoices"
    // before anything was read would be a claim about the store nobody
    // checked.
    bool m_readStarted = false;
    // Made the first time nothing matches: most visits never show it, and
    // its icon and styled labels cost the turns that make and show the page.
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyHint = nullptr;
    InvoiceListView* m_list;
    bool m_period = false;
};
