#pragma once

#include <QString>

#include <memory>

struct AppServices;
class DebitCreditNoteCubit;
class DebitCreditNoteFormScreen;
class QObject;
class QWidget;

// The notes holder of one visit of the invoices page, over the application's
// note and sales repositories and a product repository of its own; a saved
// note is recorded in the open business day's activity log. It starts
// loading the notes at once.
std::unique_ptr<DebitCreditNoteCubit> makeDebitCreditNoteCubit(const AppServices& services, QObject* parent = nullptr);

// The note form over that holder, for a sale or none; it prices lines at the
// store's VAT rate, signs the note with the signed-in user and leaves the
// navigator's stack when done.
DebitCreditNoteFormScreen* makeDebitCreditNoteForm(AppServices& services, DebitCreditNoteCubit& cubit,
                                                   const QString& initialInvoiceId = {}, QWidget* parent = nullptr);
