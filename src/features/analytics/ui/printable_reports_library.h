#pragma once

#include "core/ui/components/kit_icon.h"
#include "features/analytics/ui/arp_widgets.h"

#include <QList>
#include <QString>

#include <functional>

class ArpGrid;
class QVBoxLayout;

// The catalogue of printable reports, one category at a time. Each card's
// actions hand the report's title to the page, which decides what happens.
class PrintableReportsLibrary final : public ArpPanel {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString&)> onPreview;
        std::function<void(const QString&)> onPrint;
        std::function<void(const QString&)> onPdf;
        std::function<void(const QString&)> onExcel;
    };
    struct Report {
        QString title;
        QString desc;
    };
    struct Category {
        QString title;
        KitIcon icon;
        QList<Report> reports;
    };

    // With `steps`, the report cards are left there, one step each.
    PrintableReportsLibrary(bool isArabic, Actions actions, QWidget* parent = nullptr, ArpSteps* steps = nullptr);

    int selectedCategoryIndex() const { return m_selectedCategoryIndex; }
    QList<ArpChip*> categoryChips() const { return m_chips; }
    ArpGrid* grid() const { return m_grid; }

private:
    friend class PrintableReportsLibraryTestAccess;
    static QList<Category> _getReportCategories(bool isArabic);
    void selectCategory(int index);
    void showReports();
    // Starts the chosen category's grid and gives the steps that fill it.
    ArpSteps startReports();
    QWidget* _buildReportCard(const Report& report);

    bool m_isArabic;
    Actions m_actions;
    int m_selectedCategoryIndex = 0;
    QList<ArpChip*> m_chips;
    QVBoxLayout* m_column = nullptr;
    ArpGrid* m_grid = nullptr;
};
