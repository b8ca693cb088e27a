/*
 * Checks how printed documents choose their text direction, label language and fonts, and which
 * store settings they are drawn with. The direction and label cases call plain functions, while
 * the font and settings cases go through static state: the font asset paths and the store loader.
 * That state outlives a test, so whichever test or fixture changes it puts it back with empty
 * values. The last fixture points the loader at a real repository, so that a missing row and a
 * failing read can both be produced in the database.
 */
#include "core/services/pdf/pdf_fonts.h"
#include "core/services/pdf/pdf_i18n.h"
#include "shared/documents/document_store.h"
#include "shared/documents/invoice_pdf_service.h"
#include "core/utils/money.h"

#include "shared/store/store_info_repository.h"
#include "support/test_persistence.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

// Takes one UTF-16 unit, so it reaches only code points up to 0xFFFF, which covers all those used
// below.
QString ch(char16_t code) { return QString(QChar(code)); }

}  // namespace

TEST(PdfTextDir, ArabicLetterAnywhereMakesTheTextRightToLeft) {
    struct Case {
        QString text;
        Qt::LayoutDirection expected;
    };
    // Each Arabic block is probed at its first and last code point. The mixed strings show that
    // one Arabic letter after Latin text is enough, so the rule is "anywhere", not "first letter".
    const std::vector<Case> cases{
        {QString(), Qt::LeftToRight},
        {QStringLiteral("Invoice No 12, (total) 15.00%"), Qt::LeftToRight},
        {QStringLiteral("SINV-2503-00001"), Qt::LeftToRight},
        {QStringLiteral("abc 12 ") + ch(0x0628) + QStringLiteral(" xyz"), Qt::RightToLeft},
        {ch(0x0600), Qt::RightToLeft},
        {ch(0x06FF), Qt::RightToLeft},
        {ch(0x0750), Qt::RightToLeft},
        {ch(0x077F), Qt::RightToLeft},
        {ch(0x08A0), Qt::RightToLeft},
        {ch(0x08FF), Qt::RightToLeft},
        {QStringLiteral("x") + ch(0xFB50), Qt::RightToLeft},
        {ch(0xFDFF), Qt::RightToLeft},
        {ch(0xFE70), Qt::RightToLeft},
        {QStringLiteral("text") + ch(0xFEFF), Qt::RightToLeft},  // the byte-order mark sits in the last block
        // Just outside the ranges.
        {ch(0x05FF) + ch(0x0700) + ch(0x0780) + ch(0x089F) + ch(0xFB4F) + ch(0xFE6F) + ch(0xFF00), Qt::LeftToRight},
        {Money::kRiyalSign + QStringLiteral(" 12.00"), Qt::LeftToRight},
    };
    // The neighbours of the blocks are joined in one string, so a single one taken for Arabic
    // would turn the whole case right to left.
    for (const Case& c : cases) EXPECT_EQ(pdfTextDir(c.text), c.expected) << c.text.toStdString();
    // The style passed in is a default one, so the direction has to come from the text itself.
    EXPECT_EQ(pdfText(ch(0x0628), pdf::TextStyle{}).direction, Qt::RightToLeft);
}

TEST(PdfLabel, PicksOneLanguageOrBothArabicFirst) {
    // Both lines isolated, so each keeps its own order on a page of either direction.
    const QString fsi = ch(0x2068), pdi = ch(0x2069);
    // The third argument asks for both languages and wins over the fourth, which chooses Arabic or
    // English only when a single one is printed.
    EXPECT_EQ(pdfLabel("عربي", "English", true, true), fsi + "عربي" + pdi + "\n" + fsi + "English" + pdi);
    EXPECT_EQ(pdfLabel("عربي", "English", true, false), fsi + "عربي" + pdi + "\n" + fsi + "English" + pdi);
    // A single language comes back bare, without isolates or a line break.
    EXPECT_EQ(pdfLabel("عربي", "English", false, true), QStringLiteral("عربي"));
    EXPECT_EQ(pdfLabel("عربي", "English", false, false), QStringLiteral("English"));
    // An empty Arabic part is kept as an empty first line.
    EXPECT_EQ(pdfLabel("", "English", true, true), "\n" + fsi + "English" + pdi);
    // Isolating nothing gives nothing, not a pair of marks, which is why the empty Arabic line
    // above holds only its line break.
    EXPECT_EQ(pdfIsolate(QString()), QString());
}

TEST(PdfLabel, IsolatedValuesKeepTheirOrderOnARightToLeftLine) {
    // Laid out as a document lays out an Arabic label: the digit groups of
    // the number read left to right, in the order they were written.
    const QString value = QStringLiteral("+966 50 123 4567");
    // Without the isolate the spaces between the digit groups would take the direction of the
    // Arabic line, and the groups would run from right to left: 4567 first, +966 last.
    const QString text = QStringLiteral("هاتف: ") + pdfIsolate(value);
    const pdf::TextBlock block(pdfText(text, pdf::TextStyle{PdfFonts::font(9)}), 400);
    const qsizetype start = text.indexOf(value);
    // Starts below zero so that a first group at the very left edge still passes.
    double previous = -1;
    for (const QString& group : value.split(QLatin1Char(' '))) {
        // The search starts at the number, and no group occurs inside an earlier one, so each
        // lookup finds its own group.
        const auto at = block.characterPosition(static_cast<int>(text.indexOf(group, start)), 400);
        ASSERT_TRUE(at);
        EXPECT_GT(at->x(), previous) << group.toStdString();
        previous = at->x();
    }
    // And the label stays at the right, where the line starts.
    EXPECT_GT(block.characterPosition(0, 400)->x(), previous);
}

TEST(DocumentLanguage, InvoiceLanguageAndInterfaceLanguageGiveTheFlags) {
    struct Case {
        QString invoiceLanguage;
        QString uiLanguage;
        bool arabic;
        bool bilingual;
    };
    // A fixed language wins over the interface: "en" under an Arabic interface still prints
    // English. "follow" takes the interface language, and an empty setting under an Arabic
    // interface gives Arabic too.
    const std::vector<Case> cases{
        {"en", "ar", false, false},    {"ar", "en", true, false},      {"both", "en", true, true},
        {"follow", "ar", true, false}, {"follow", "en", false, false}, {"", "ar", true, false},
        {"fr", "en", false, false},
    };
    for (const Case& c : cases) {
        DocumentStore store;
        store.invoiceLanguage = c.invoiceLanguage;
        store.language = c.uiLanguage;
        EXPECT_EQ(store.printInArabic(), c.arabic)
            << c.invoiceLanguage.toStdString() << "/" << c.uiLanguage.toStdString();
        EXPECT_EQ(store.printBilingual(), c.bilingual) << c.invoiceLanguage.toStdString();
    }
}

TEST(DocumentStoreDefault, UsedWhenTheSettingsCannotBeRead) {
    // loadStore has no way to report this failure to its caller; it answers with a default store
    // instead.
    InvoicePdfService::setStoreLoader([]() -> Result<DocumentStore> { return fail(CacheFailure("disk error")); });
    const DocumentStore store = InvoicePdfService::loadStore();
    // Put back before the checks, since the loader is static and would otherwise serve the tests
    // that follow.
    InvoicePdfService::setStoreLoader({});
    EXPECT_EQ(store.name, QStringLiteral("Tallora"));
    EXPECT_DOUBLE_EQ(store.vatRate, 0.15);
    EXPECT_TRUE(store.printInArabic());
    EXPECT_FALSE(store.printBilingual());
    EXPECT_TRUE(store.vat.isEmpty());
}

class PdfFontsTest : public ::testing::Test {
protected:
    // Empty paths select the standard assets again, in the order regular, bold, riyal.
    void TearDown() override { PdfFonts::setAssets({}, {}, {}); }
};

TEST_F(PdfFontsTest, DocumentFontsFallBackToTheRiyalFont) {
    EXPECT_EQ(PdfFonts::fallback(), QStringList{QStringLiteral("saudi_riyal")});
    const QFont bold = PdfFonts::font(12, true);
    // The bold font names the regular family and differs by weight alone; the riyal font comes
    // second, for glyphs the first family lacks.
    EXPECT_EQ(bold.families(), (QStringList{PdfFonts::regularFamily(), QStringLiteral("saudi_riyal")}));
    EXPECT_EQ(bold.weight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(bold.pointSizeF(), 12);
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("saudi_riyal")));
    // QFontInfo tells which font was really matched, so a silent substitute for the requested
    // family would show here.
    EXPECT_EQ(QFontInfo(PdfFonts::font(9)).family(), QStringLiteral("Almarai"));
}

TEST_F(PdfFontsTest, MissingBoldFaceIsReplacedByTheRegularOneSilently) {
    PdfFonts::setAssets({}, QStringLiteral("fonts/missing-bold.ttf"), {});
    EXPECT_NO_THROW(PdfFonts::font(10, true));
    EXPECT_FALSE(PdfFonts::hasBoldFace());
    EXPECT_EQ(PdfFonts::boldFamily(), PdfFonts::regularFamily());
    // Not thickened by the rasteriser either: the regular face as it is.
    EXPECT_EQ(PdfFonts::font(10, true).weight(), QFont::Normal);
    InvoiceData data;
    data.total = 10;
    // A document that asks for bold text must still come out when only the bold face is missing.
    EXPECT_FALSE(InvoicePdfService::receiptDocument(data, 80, DocumentStore{}).toPdf().isEmpty());
}

TEST_F(PdfFontsTest, MissingRegularOrRiyalFontFailsTheDocument) {
    InvoiceData data;
    data.total = 10;
    PdfFonts::setAssets(QStringLiteral("fonts/missing-regular.ttf"), {}, {});
    EXPECT_THROW(PdfFonts::regularFamily(), PdfFontError);
    EXPECT_THROW(InvoicePdfService::buildReceipt(data, 80), PdfFontError);
    EXPECT_THROW(InvoicePdfService::buildA4(data), PdfFontError);

    // This call also restores the regular font, so the exceptions below come from the riyal font
    // alone.
    PdfFonts::setAssets({}, {}, QStringLiteral("fonts/missing-riyal.ttf"));
    EXPECT_THROW(PdfFonts::fallback(), PdfFontError);
    EXPECT_THROW(InvoicePdfService::buildReceipt(data, 58), PdfFontError);
}

class DocumentStoreFromSettings : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        // The loader holds a pointer to this fixture and reads the repository on each call.
        InvoicePdfService::setStoreLoader([this] { return m_repository.getStoreInfo(); });
    }
    void TearDown() override {
        // Must be reset before the fixture goes away, as the loader would then point at a
        // destroyed repository.
        InvoicePdfService::setStoreLoader({});
        PersistenceTest::TearDown();
    }

    StoreInfoRepository m_repository{storeAccess()};
};

TEST_F(DocumentStoreFromSettings, DocumentsReadTheSavedSettingsAndFallBackWhenTheyCannot) {
    StoreInfo saved;
    saved.name = QStringLiteral("Corner Cafe");
    saved.vat = QStringLiteral("300000000000003");
    saved.invoiceLanguage = QStringLiteral("both");
    ASSERT_TRUE(m_repository.saveStoreInfo(saved));
    // Each loadStore reads again: the three calls in this test see three states of the table
    // without the loader being set anew.
    const DocumentStore store = InvoicePdfService::loadStore();
    EXPECT_EQ(store.name, QStringLiteral("Corner Cafe"));
    EXPECT_TRUE(store.printBilingual());

    // A settings row that is merely missing is created with its own
    // defaults (an empty name); only a failing read gives "Tallora".
    db().execute(QStringLiteral("DELETE FROM store_settings"));
    EXPECT_EQ(InvoicePdfService::loadStore().name, QString());
    db().execute(QStringLiteral("DROP TABLE store_settings"));
    EXPECT_EQ(InvoicePdfService::loadStore().name, QStringLiteral("Tallora"));
}
