#pragma once

#include "features/invoice/state/invoice_state.h"
#include "features/invoice/ui/invoice_card.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

// The spinner of a list being read, centred, with `caption` (when given) under it.
QWidget* makeListLoadingView(QWidget* parent, QLabel* caption = nullptr);

// The painted list of invoice cards: only the cards in view are drawn, and
// nearing the end of what was read asks for the next page.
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
    void scrollContentsBy(int dx, int dy) override;

private:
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
    QWidget* loadingView();

    QStackedWidget* m_stack;
    QWidget* m_loading = nullptr;
    QLabel* m_loadingText = nullptr;
    // Shown until the page's first read starts: "no invoices" before anything
    // was read would be a claim about the store nobody checked.
    QWidget* m_unread;
    bool m_readStarted = false;
    QWidget* m_empty;
    QLabel* m_emptyTitle;
    QLabel* m_emptyHint;
    InvoiceListView* m_list = nullptr;
    bool m_period = false;
};
