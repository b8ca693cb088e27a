/*
 * Checks how PrintingService picks between a named printer, the first listed one and the print
 * dialog, and how it reports failures. The fixture installs a FakePrintService, the tests call
 * directPrint, and the fake then tells which path was taken and with what data. A job goes to a
 * printer when one is listed; the dialog opens when there is neither a printer nor a name.
 */
#include "core/services/printing/printing_service.h"
#include "fake_print_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

class PrintingServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_fake = std::make_shared<FakePrintService>();
        PrintingService::setPrintService(m_fake);
    }
    // The service is installed for the whole process, so it is removed before another test runs.
    void TearDown() override { PrintingService::setPrintService(nullptr); }

    std::shared_ptr<FakePrintService> m_fake;
};

const QByteArray kPdf("%PDF-1.4 receipt bytes");

}  // namespace

TEST_F(PrintingServiceTest, NamedPrinterMatchesExactlyOrTheFirstListedTakesTheJob) {
    struct Case {
        QStringList installed;
        std::optional<QString> wanted;
        QString printedOn;  // empty: nothing printed
        bool result;
    };
    const QStringList two{QStringLiteral("Front"), QStringLiteral("Kitchen")};
    const std::vector<Case> cases{
        {two, QStringLiteral("Kitchen"), QStringLiteral("Kitchen"), true},
        {two, QStringLiteral("kitchen"), QStringLiteral("Front"), true},   // letter case differs
        {two, QStringLiteral("Kitchen "), QStringLiteral("Front"), true},  // trailing blank
        {two, QStringLiteral("Bar"), QStringLiteral("Front"), true},       // not installed (any more)
        {two, std::nullopt, QStringLiteral("Front"), true},
        {two, QString(), QStringLiteral("Front"), true},
        {{}, QStringLiteral("Kitchen"), QString(), false},  // a configured printer on a machine without any
    };
    for (const Case& c : cases) {
        // Installs a fresh fake for each row, on top of the one the framework made. Otherwise jobs
        // of earlier rows would still be in the list, and the check for exactly one job would fail
        // from the second row on.
        SetUp();
        m_fake->printers = printersNamed(c.installed);
        const std::string what = c.wanted.value_or(QStringLiteral("<none>")).toStdString();
        EXPECT_EQ(PrintingService::directPrint(kPdf, QStringLiteral("Receipt SINV-2503-00001"), c.wanted), c.result)
            << what;
        // Holds for the row without printers too: a name was asked for, so the result is false and
        // no dialog opens.
        EXPECT_TRUE(m_fake->dialogs.isEmpty()) << what;
        if (c.printedOn.isEmpty()) {
            EXPECT_TRUE(m_fake->jobs.isEmpty()) << what;
            continue;
        }
        // An ASSERT, because the lines below index the first job.
        ASSERT_EQ(m_fake->jobs.size(), 1) << what;
        EXPECT_EQ(m_fake->jobs[0].printer, c.printedOn) << what;
        EXPECT_EQ(m_fake->jobs[0].jobName, QStringLiteral("Receipt SINV-2503-00001"));
        EXPECT_EQ(m_fake->jobs[0].pdf, kPdf);
    }
}

TEST_F(PrintingServiceTest, NoPrinterAndNoNameOpensTheDialogAndReportsWhatTheUserDid) {
    m_fake->dialogPrints = true;
    EXPECT_TRUE(PrintingService::directPrint(kPdf, QStringLiteral("Kitchen #17"), std::nullopt));
    EXPECT_EQ(m_fake->dialogs, QList<QString>{QStringLiteral("Kitchen #17")});
    ASSERT_TRUE(m_fake->dialogDocument);
    EXPECT_EQ(m_fake->dialogDocument->pdf, kPdf);

    // A cancelled dialog printed nothing, so it is not reported as printed.
    m_fake->dialogPrints = false;
    // An empty name counts as no name, just like nullopt above, so the dialog opens again.
    EXPECT_FALSE(PrintingService::directPrint(kPdf, QStringLiteral("Kitchen #18"), QString()));
    EXPECT_EQ(m_fake->dialogs.size(), 2);
    EXPECT_TRUE(m_fake->jobs.isEmpty());
}

TEST_F(PrintingServiceTest, DialogGetsThePageDescriptionToPaintOnThePrinter) {
    pdf::Document document;
    document.pageSize = QSizeF(226.77, 300);
    document.pages.emplace_back();
    // No printers are set on the fake and no name is given, so the document takes the dialog path.
    EXPECT_TRUE(PrintingService::directPrint(document, QStringLiteral("Receipt X")));
    ASSERT_TRUE(m_fake->dialogDocument);
    ASSERT_TRUE(m_fake->dialogDocument->layout);
    EXPECT_EQ(m_fake->dialogDocument->layout->pageSize, document.pageSize);
    // The dialog gets the rendered PDF bytes as well as the layout.
    EXPECT_TRUE(m_fake->dialogDocument->pdf.startsWith("%PDF"));
}

TEST_F(PrintingServiceTest, PrintServiceErrorsGiveFalse) {
    m_fake->printers = printersNamed({QStringLiteral("Front")});
    m_fake->failListing = true;
    EXPECT_FALSE(PrintingService::directPrint(kPdf, QStringLiteral("Receipt 1"), QStringLiteral("Front")));
    EXPECT_FALSE(PrintingService::directPrint(kPdf, QStringLiteral("Receipt 1")));

    // Listing has to work again, or the print that is now meant to fail would not be reached.
    m_fake->failListing = false;
    m_fake->failPrinting = true;
    EXPECT_FALSE(PrintingService::directPrint(kPdf, QStringLiteral("Receipt 1"), QStringLiteral("Front")));
    EXPECT_FALSE(PrintingService::directPrint(kPdf, QStringLiteral("Receipt 1")));

    // With no printers and no name the job goes to the dialog, which is the third place an error
    // can come from.
    m_fake->printers.clear();
    m_fake->failDialog = true;
    EXPECT_FALSE(PrintingService::directPrint(kPdf, QStringLiteral("Receipt 1")));
    EXPECT_TRUE(m_fake->jobs.isEmpty());
}
