#include "shared/documents/invoice_pdf_service.h"

#include <QTimeZone>

#include <benchmark/benchmark.h>

namespace {

InvoiceData invoiceOf(int lines) {
    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5), QTimeZone(3 * 3600));
    data.cashierName = QStringLiteral("سارة");
    for (int i = 0; i < lines; ++i) {
        // Even lines are Latin and odd ones Arabic, so both scripts appear in the document.
        data.lines.append(InvoiceLine::make(
            i % 2 ? QStringLiteral("قهوة عربية %1").arg(i) : QStringLiteral("Latte %1").arg(i), 12.5 + i, i % 3 + 1));
        data.total += data.lines.last().total;
    }
    // Line prices include 15% VAT, so the tax is taken out of the total: 115 splits into 15 of VAT
    // and a subtotal of 100.
    data.vatAmount = data.total * 0.15 / 1.15;
    data.subtotal = data.total - data.vatAmount;
    return data;
}

void useStore() {
    InvoicePdfService::setStoreLoader([]() -> Result<DocumentStore> {
        DocumentStore store;
        store.name = QStringLiteral("مقهى تالورا");
        store.address = QStringLiteral("Olaya Street, Riyadh");
        store.phone = QStringLiteral("0501234567");
        store.vat = QStringLiteral("300000000000003");
        store.invoiceLanguage = QStringLiteral("both");
        return store;
    });
}

// What checkout waits for before the job goes to the cashier printer.
void BM_Receipt80mmTenLinesWithQr(benchmark::State& state) {
    useStore();
    const InvoiceData data = invoiceOf(10);
    for (auto _ : state) {
        QByteArray pdf = InvoicePdfService::buildReceipt80mm(data);
        benchmark::DoNotOptimize(pdf);
    }
    InvoicePdfService::setStoreLoader({});
}
BENCHMARK(BM_Receipt80mmTenLinesWithQr)->Unit(benchmark::kMillisecond);

void BM_A4InvoiceSixtyLines(benchmark::State& state) {
    useStore();
    const InvoiceData data = invoiceOf(60);
    for (auto _ : state) {
        QByteArray pdf = InvoicePdfService::buildA4(data);
        benchmark::DoNotOptimize(pdf);
    }
    InvoicePdfService::setStoreLoader({});
}
BENCHMARK(BM_A4InvoiceSixtyLines)->Unit(benchmark::kMillisecond);

}  // namespace
