#pragma once

#include "shared/sale_record/debit_credit_note.h"
#include "features/notes/state/debit_credit_note_state.h"

#include <QWidget>

#include <functional>

class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The second tab of the invoices page: the issued debit and credit notes,
// newest first, each with its print button.
class NotesTab final : public QWidget {
    Q_OBJECT
public:
    explicit NotesTab(std::function<void(const DebitCreditNote&)> onPrint, QWidget* parent = nullptr);

    void setState(const DebitCreditNoteState& state);

    bool showsLoading() const;
    bool showsEmpty() const;
    QLabel* emptyLabel() const { return m_emptyText; }
    // The cards shown, in list order.
    QList<QWidget*> cards() const;

    // "+ " for a debit, "- " for a credit, before the amount: both are stored positive.
    static QString amountText(const DebitCreditNote& note);
    static QString titleText(const DebitCreditNote& note, bool ar);

private:
    QWidget* card(const DebitCreditNote& note);
    void rebuild();

    std::function<void(const DebitCreditNote&)> m_onPrint;
    DebitCreditNoteState m_state;
    QStackedWidget* m_stack;
    QWidget* m_loading;
    QLabel* m_emptyText;
    QWidget* m_listHost;
    QVBoxLayout* m_listLayout;
};
