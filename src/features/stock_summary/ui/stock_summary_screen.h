#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/stock_summary/state/stock_summary_cubit.h"
#include "features/stock_summary/state/stock_summary_view.h"
#include "core/theme/responsive_helper.h"

#include <QFrame>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

// One total of the valuation: icon, title with its explanation, the amount.
class StockSummaryCard final : public QFrame {
    Q_OBJECT
public:
    StockSummaryCard(const KitIcon& icon, QRgb accent, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& value, const QString& tooltip);
    QString titleText() const;
    QString valueText() const;
    QString tooltipText() const;

private:
    QLabel* m_title;
    QLabel* m_value;
    QLabel* m_info;
};

// The three cards: side by side when there is room, else one under another.
class SummaryCardsRow final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSideBySideAbove = Breakpoints::kStockSummaryCardsSideBySideAbove;

    explicit SummaryCardsRow(QWidget* parent = nullptr);
    StockSummaryCard* card(int index) const { return m_cards[index]; }
    bool sideBySide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_layout;
    StockSummaryCard* m_cards[3];
};

// The category and sort choices and the direction button: one line from
// 600 px, otherwise the category on a line of its own.
class StockFilterBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kOneLineFrom = Breakpoints::kMedium;

    explicit StockFilterBar(QWidget* parent = nullptr);
    // Gives a choice its icon size and its width by its contents. Each of
    // these makes the choice's list, a view with its scroll bars and styles,
    // that otherwise waits for the first opening: the page asks for it one
    // choice a turn.
    void sizeChoice(QComboBox* box);
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* sortBox() const { return m_sort; }
    QToolButton* directionButton() const { return m_direction; }
    bool oneLine() const { return m_oneLine; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool oneLine);

    QGridLayout* m_layout;
    QComboBox* m_category;
    QComboBox* m_sort;
    QToolButton* m_direction;
    bool m_oneLine = true;
};

// The stock valuation page: what the stock cost and is worth by category,
// as computed when the page was opened.
class StockSummaryScreen final : public QWidget {
    Q_OBJECT
public:
    explicit StockSummaryScreen(std::shared_ptr<StockSummaryCubit> cubit, QWidget* parent = nullptr);
    ~StockSummaryScreen() override;

    StockSortOption sortOption() const { return m_sortOption; }
    bool ascending() const { return m_ascending; }
    std::optional<QString> chosenCategory() const { return m_category; }
    // The rows in the table, in its order.
    QList<StockSummaryCategoryModel> rowsShown() const { return m_shown; }

    QTableWidget* table() const { return m_table; }
    SummaryCardsRow* cards() const { return m_cards; }
    StockFilterBar* filterBar() const { return m_filterBar; }
    QWidget* currentView() const;

private:
    // The figures' page is made in this many parts, on turns of their own
    // while the figures are read.
    static constexpr int kContentParts = 11;
    // Rows of the first figures made on one turn.
    static constexpr int kRowsPerTurn = 3;
    // The tallest band of the page drawn off screen on one turn.
    static constexpr int kBandHeight = 160;

    void render(const StockSummaryState& state);
    // Makes `view` the one on show.
    void showView(QWidget* view);
    void buildContentLater();
    // Makes the next part of the figures' page; false once none is left.
    bool buildContentPart();
    void buildHeading(QWidget* body, QVBoxLayout* layout);
    StockFilterBar* buildFilterBar(QWidget* body);
    QFrame* buildTableCard(QWidget* body);
    QTableWidget* buildTable(QFrame* tableCard);
    void applyTexts();
    void applyDirection();
    void fillTable();
    void startFill();
    void fillRowsFrom(int first, int render);
    void makeRow(int r);
    void drawHiddenFrom(int band, int render);
    void openDetails(int row);
    void chooseCategory(int index);
    void chooseSort(int index);
    void flipDirection();

    std::shared_ptr<StockSummaryCubit> m_cubit;
    QStackedWidget* m_stack;
    QWidget* m_blank;
    QWidget* m_loading;
    QLabel* m_error;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_body = nullptr;
    QFrame* m_tableCard = nullptr;
    int m_built = 0;
    bool m_building = false;
    int m_renders = 0;
    // The page's bands still to draw off screen before it shows, one after
    // another into one picture kept from visit to visit (see drawHiddenFrom).
    QList<QRect> m_hiddenBands;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    SummaryCardsRow* m_cards = nullptr;
    StockFilterBar* m_filterBar = nullptr;
    QTableWidget* m_table = nullptr;

    StockSummaryLoaded m_loaded;
    QList<StockSummaryCategoryModel> m_shown;
    StockSortOption m_sortOption = StockSortOption::totalCurrentValue;
    bool m_ascending = false;
    std::optional<QString> m_category;
};
