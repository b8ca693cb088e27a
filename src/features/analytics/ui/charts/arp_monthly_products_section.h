#pragma once

#include "features/analytics/data/arp_repository.h"
#include "features/analytics/ui/charts/arp_chart_kit.h"

#include <QFuture>
#include <QList>

#include <memory>
#include <optional>

class QHBoxLayout;
class QThreadPool;

// "Top Selling Products of the Month": a chip per month of the period and
// the chosen month's ten best sellers. Unlike the other panels it reads its
// own figures, one month at a time, off the UI thread.
class ArpMonthlyProductsSection final : public ArpCard {
    Q_OBJECT
public:
    using MonthRead = QFuture<Result<ArpRepository::Products>>;
    // A month's read started before the panel was made.
    struct StartedRead {
        QString month;
        MonthRead read;
    };
    struct Dependencies {
        std::shared_ptr<ArpRepository> repository;
        // Where the reads run (the page's own pool): the application's shared pool when none.
        QThreadPool* pool = nullptr;
        // The newest month's read, when the page has started it already: the
        // panel's first selection waits on it rather than reading again.
        std::optional<StartedRead> started;
    };

    // Starts the read of `month`'s best sellers where the panel would.
    static MonthRead readMonth(const Dependencies& dependencies, const QString& month);

    // A read still running when the panel goes runs to its end on its own:
    // it holds the reader, and the pool's owner waits for it, not the UI
    // thread here.
    ArpMonthlyProductsSection(Dependencies dependencies, ArpAmounts<QString> monthlySales, bool isArabic,
                              QWidget* parent = nullptr);

    // Figures of a new analytics load: selects and loads the newest month.
    void setMonthlySales(ArpAmounts<QString> monthlySales);
    const ArpAmounts<QString>& monthlySales() const { return m_monthlySales; }

    // Selects the month at once and loads its products; the list follows
    // when the read ends. Also reloads the month already selected.
    void loadProducts(const QString& month);

    const std::optional<QString>& selectedMonth() const { return m_selected; }
    const QList<ProductPerformanceModel>& products() const { return m_products; }
    bool isLoading() const { return m_loading; }

signals:
    // A read ended, whatever its outcome.
    void productsLoaded();

private:
    void rebuild();
    void rebuildChips();

    Dependencies m_deps;
    ArpAmounts<QString> m_monthlySales;
    bool m_arabic;
    std::optional<QString> m_selected;
    QList<ProductPerformanceModel> m_products;
    bool m_loading = false;
    // Only the newest request may change the list: an older month's
    // answer arriving late is dropped.
    quint64 m_request = 0;
    QWidget* m_chips = nullptr;
    QHBoxLayout* m_chipRow = nullptr;
    QWidget* m_content = nullptr;
};
