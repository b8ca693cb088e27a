#pragma once

#include "core/error/failure.h"
#include "core/services/pdf/pdf_document.h"
#include "shared/business_day/daily_report.h"
#include "shared/business_day/session.h"
#include "shared/store/store_info.h"

#include <QWidget>

#include <functional>
#include <optional>

class PdfPreviewView;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The daily report on screen. As a full page (at the close of a day) it has
// its own bar with Print, Share and Excel and, with a day given, a card of
// the day's times; with `logoutOnClose` leaving it signs the user out to the
// login screen, with nothing to return to. Embedded (in the day history) it
// is the document alone with its own Print and Share buttons.
class DailyReportPreviewScreen final : public QWidget {
    Q_OBJECT
public:
    enum class WidthClass { compact, medium, wide };

    struct Dependencies {
        // The store settings the documents print; read anew for each document.
        std::function<Result<StoreInfo>()> loadStore;
        // Signs the current user out and shows the login screen alone.
        std::function<void()> logoutToLogin;
    };

    DailyReportPreviewScreen(DailyReport report, std::optional<Session> session, bool embedded, bool logoutOnClose,
                             Dependencies dependencies, QWidget* parent = nullptr);

    const DailyReport& report() const { return m_report; }
    const std::optional<Session>& session() const { return m_session; }
    bool embedded() const { return m_embedded; }
    bool logoutOnClose() const { return m_logoutOnClose; }

    static WidthClass widthClassFor(int windowWidth);
    static double pageWidthFor(WidthClass widthClass);
    static double dpiFor(WidthClass widthClass);
    WidthClass widthClass() const { return m_class; }

    // "daily_report_2026-03-05.pdf" and ".xlsx".
    QString pdfFileName() const;
    QString excelFileName() const;

    PdfPreviewView* previewView() const { return m_view; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* shareButton() const { return m_share; }
    QToolButton* excelButton() const { return m_excel; }
    QWidget* detailsCard() const { return m_details; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* dateLabel() const { return m_date; }

public slots:
    // The back arrow: a plain close, or with `logoutOnClose` the sign-out.
    void leave();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static QString _formatDate(const QDateTime& date);
    // The document as shown, printed and shared. Throws when it cannot be built.
    pdf::Document _buildDocument() const;
    void _handlePrint();
    void _handleShare();
    void _handleExportExcel();
    QWidget* buildAppBar();
    QWidget* buildDetailsCard();
    QWidget* buildEmbeddedActions();
    int windowWidth() const;
    void updateWidthClass();
    QString printJobName() const;

    const DailyReport m_report;
    const std::optional<Session> m_session;
    const bool m_embedded;
    const bool m_logoutOnClose;
    Dependencies m_deps;
    WidthClass m_class = WidthClass::wide;
    bool m_left = false;

    PdfPreviewView* m_view = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    QWidget* m_details = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_share = nullptr;
    QToolButton* m_excel = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_date = nullptr;
};
