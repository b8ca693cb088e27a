/*
 * Prints through a CUPS scheduler started for the test and compares what its backend received with
 * what was sent. The receipt goes through PrintingService, so the choice of a printer and the
 * handling of errors are covered along with CupsPrintService itself. The installed print service
 * is shared by the process, so the tests set it back to null after use.
 */
#include "core/services/printing/cups_print_service.h"
#include "core/services/printing/printing_service.h"
#include "shared/documents/invoice_pdf_service.h"

#include "support/cups_test_server.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cups_test::CupsServer;
using cups_test::waitFor;

TEST(CupsPrinting, ReceiptArrivesAtTheNamedQueueByteForByteWithItsTitle) {
    CupsServer server;
    const QString why = server.start();
    // A machine without a usable scheduler skips the test instead of failing it.
    if (!why.isEmpty()) GTEST_SKIP() << "no CUPS scheduler for this test: " << why.toStdString();

    auto cups = std::make_shared<CupsPrintService>(server.socket());
    const QList<PrinterInfo> printers = cups->listPrinters();
    ASSERT_EQ(printers.size(), 1);
    EXPECT_EQ(printers[0].name, QStringLiteral("TalloraTest"));
    EXPECT_FALSE(printers[0].id.isEmpty());

    InvoiceData data;
    data.invoiceNumber = QStringLiteral("SINV-2503-00042");
    data.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    data.lines = {InvoiceLine::make(QStringLiteral("Latte"), 14, 2)};
    data.total = 28;
    DocumentStore store;
    store.name = QStringLiteral("Tallora Cafe");
    store.vat = QStringLiteral("300000000000003");
    const QByteArray receipt = InvoicePdfService::receiptDocument(data, 80, store).toPdf();

    PrintingService::setPrintService(cups);
    // A configured printer that is gone sends the job to the first listed one.
    const bool printed =
        PrintingService::directPrint(receipt, QStringLiteral("Receipt SINV-2503-00042"), QStringLiteral("Old Printer"));
    // Reset before the first assertion on the result, since a failed ASSERT leaves the test at
    // once and would keep this service installed.
    PrintingService::setPrintService(nullptr);
    ASSERT_TRUE(printed);

    const QString job = server.outFolder() + QStringLiteral("/job.pdf");
    // directPrint can return before the scheduler has run the job, so the file is waited for.
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(job); }, 30000)) << "the job never reached the backend";
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), receipt);
    QFile title(server.outFolder() + QStringLiteral("/title.txt"));
    ASSERT_TRUE(title.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(title.readAll()), QStringLiteral("Receipt SINV-2503-00042"));
}

TEST(CupsPrinting, UnreachableSchedulerIsAFailureNotAPrint) {
    QTemporaryDir dir;
    // The path lies in a fresh, empty folder, so no scheduler can be listening there.
    auto cups = std::make_shared<CupsPrintService>(dir.path() + QStringLiteral("/no-such.sock"));
    EXPECT_THROW(cups->listPrinters(), PrintError);
    PrintingService::setPrintService(cups);
    // The PrintError seen above does not leave directPrint; the caller gets false, with or without
    // a printer name.
    EXPECT_FALSE(
        PrintingService::directPrint(QByteArray("%PDF"), QStringLiteral("Receipt 1"), QStringLiteral("Front")));
    EXPECT_FALSE(PrintingService::directPrint(QByteArray("%PDF"), QStringLiteral("Receipt 1")));
    PrintingService::setPrintService(nullptr);
}
