#pragma once

#include "features/notes/domain/note_lines.h"
#include "features/notes/state/debit_credit_note_cubit.h"
#include "shared/store/store_info.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QButtonGroup;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class NotePickerModel;

// The page on which staff issue a debit or credit note against a stored
// sale. It borrows the invoices page's holder, so a saved note shows on the
// notes tab and a draft left by going back is there on the next visit.
class DebitCreditNoteFormScreen final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        DebitCreditNoteCubit* cubit = nullptr;
        // The loaded store settings, read at each use: its VAT rate prices the lines.
        std::function<std::optional<StoreInfo>()> storeInfo;
        // The signed-in user's display name and user name, the note's cashier.
        std::function<std::pair<QString, QString>()> cashier;
        // The sale to start with, as the invoice card hands it over.
        QString initialInvoiceId;
    };

    explicit DebitCreditNoteFormScreen(Dependencies dependencies, QWidget* parent = nullptr);
    ~DebitCreditNoteFormScreen() override;

    // What is on show, for the page's tests.
    QLineEdit* invoiceField() const { return m_invoice; }
    QListWidget* suggestionList() const { return m_suggestions; }
    QComboBox* picker() const { return m_picker; }
    QLineEdit* productSearchField() const { return m_productSearch; }
    QLineEdit* quantityField() const { return m_quantity; }
    QLineEdit* priceField() const { return m_price; }
    QComboBox* vatChoice() const { return m_vat; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* saveButton() const { return m_save; }
    QWidget* linesCard() const { return m_linesCard; }
    QString titleText() const;
    QStringList summaryTexts() const;  // net, VAT, grand total, new expected total
    QStringList lineTexts() const;     // one text per drafted line
    double vatRate() const { return m_vatChoice; }

signals:
    // Back pressed, or the note was saved: the page is to be closed.
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QHBoxLayout* buildTitleBar();
    QWidget* buildDetailsSection();
    QWidget* buildLinesSection();
    QWidget* buildSummarySection();
    void render(const DebitCreditNoteState& state);
    void renderPicker(const DebitCreditNoteState& state);
    void renderLines(const DebitCreditNoteState& state);
    void onState(const DebitCreditNoteState& state);
    void chooseType(const QString& type);
    void onProductSelected(const QString& key);
    void addItem();
    void clearEntry();
    void pickSuggestion(const QString& id);
    void showSuggestions(bool shown);
    double storeRate() const;
    bool arabic() const;
    void showError(const QString& message);

    Dependencies m_deps;
    DebitCreditNoteCubit& m_cubit;
    double m_vatChoice = 0.15;
    bool m_suggestionsShown = false;
    std::optional<QString> m_chosenKey;
    QString m_description;
    QString m_pickerSignature;

    QLabel* m_title = nullptr;
    QToolButton* m_back = nullptr;
    QButtonGroup* m_types = nullptr;
    QPushButton* m_creditButton = nullptr;
    QPushButton* m_debitButton = nullptr;
    QLineEdit* m_invoice = nullptr;
    QAction* m_clearInvoice = nullptr;
    QListWidget* m_suggestions = nullptr;
    QWidget* m_referencePanel = nullptr;
    QLabel* m_originalDate = nullptr;
    QLabel* m_originalTotal = nullptr;
    QWidget* m_linesCard = nullptr;
    QLineEdit* m_productSearch = nullptr;
    QComboBox* m_picker = nullptr;
    NotePickerModel* m_pickerModel = nullptr;
    QLineEdit* m_quantity = nullptr;
    QLineEdit* m_price = nullptr;
    QComboBox* m_vat = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_lines = nullptr;
    QVBoxLayout* m_linesLayout = nullptr;
    QLabel* m_net = nullptr;
    QLabel* m_vatTotal = nullptr;
    QLabel* m_grand = nullptr;
    QWidget* m_expectedRow = nullptr;
    QLabel* m_expected = nullptr;
    QPushButton* m_save = nullptr;
};
