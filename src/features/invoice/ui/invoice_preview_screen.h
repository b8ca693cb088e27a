#pragma once

#include <QByteArray>
#include <QWidget>

#include "core/services/pdf/pdf_document.h"
#include "shared/documents/invoice_data.h"
#include "shared/documents/paper_width.h"

class PdfPreviewView;
class PaperWidthSelector;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The preview of one invoice, pushed on the page stack by checkout and the
// invoice list: the roll receipt with a choice of 80 or 58 mm paper, or the
// A4 invoice. The user prints it through the print dialog, saves it as a
// PDF file, or goes back.
class InvoicePreviewScreen final : public QWidget {
    Q_OBJECT
public:
    // Width classes of the window.
    enum class ScreenClass { narrow, medium, wide };

    InvoicePreviewScreen(InvoiceData data, bool receiptMode, QWidget* parent = nullptr);
    // The page without an invoice yet, made ahead of the sale it will show;
    // setInvoice() gives it one.
    InvoicePreviewScreen(bool receiptMode, QWidget* parent = nullptr);
    ~InvoicePreviewScreen() override;

    // The invoice of a page made ahead, and its preview.
    void setInvoice(InvoiceData data);

    const InvoiceData& data() const { return m_data; }
    bool receiptMode() const { return m_receiptMode; }
    // The chosen roll width in mm: 80 on every opening.
    double paperWidth() const { return m_paperWidth; }
    // What choosing a width does: a new preview of the receipt at that width.
    void setPaperWidth(double widthMm);

    QString title() const;
    // "invoice_" + the invoice number + ".pdf"
    QString shareFileName() const;

    static ScreenClass screenClassFor(int windowWidth);
    ScreenClass screenClass() const;
    // The drawn page width in logical pixels at zoom 1 and the raster of the
    // preview for a window class.
    static double previewPageWidth(ScreenClass screenClass, bool receiptMode, double paperWidthMm);
    static double previewDpi(ScreenClass screenClass);

    PdfPreviewView* previewView() const { return m_view; }
    PaperWidthSelector* selector() const { return m_selector; }
    QToolButton* backButton() const { return m_back; }
    QToolButton* printButton() const { return m_print; }
    QToolButton* shareButton() const { return m_share; }
    QLabel* titleLabel() const { return m_title; }

public slots:
    // The back navigation: the page leaves the stack.
    void goBack();

signals:
    // The page is closed: by its back button, or removed with the stack.
    // Sent once.
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class InvoicePreviewTestAccess;
    // Print through the print dialog; toasts tell what came of it.
    void _handlePrint();
    // Save the PDF where the user chooses; toasts tell what came of it.
    void _handleShare();
    // Internal steps, reachable from tests.
    // The roll the receipt is laid out on: its width, and a margin of 5 mm
    // from 80 mm up, 3 mm below.
    PaperWidth _rollFormat() const { return PaperWidth{m_paperWidth}; }
    QByteArray _buildBytes() const { return _buildDocument().toPdf(); }
    // The page description shown, printed and shared. Throws when it cannot
    // be built (a font asset missing).
    pdf::Document _buildDocument() const;
    void buildPreview();
    void updatePreviewSize();
    void retranslate();
    QString jobName() const;

    InvoiceData m_data;
    const bool m_receiptMode;
    double m_paperWidth = PaperWidth::k80mm;
    bool m_closed = false;
    ScreenClass m_class = ScreenClass::wide;

    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_print = nullptr;
    QToolButton* m_share = nullptr;
    PaperWidthSelector* m_selector = nullptr;
    QVBoxLayout* m_body = nullptr;
    PdfPreviewView* m_view = nullptr;
};
