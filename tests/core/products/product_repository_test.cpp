/*
 * Exercises ProductRepositoryImp on a real SQLite store: paged and searched reads, product saves,
 * restocks and deletes, category changes and the demo import. Tests mostly put rows in place with
 * seed() or raw SQL through db(), act through repo(), then check the result, the stored rows and
 * the change notices. The search tests use a plain LIKE query over the products table as the
 * reference, so an indexed search passes only if it gives the same page in the same order.
 * NoticeRecorder is created after the set-up writes whenever a test counts notices, so that only
 * the action under test is recorded.
 */
#include "features/products/data/product_repository_imp.h"
#include "core/data/sqlite/sql_text.h"
#include "product_test_support.h"
#include "support/test_persistence.h"
#include "support/demo_data_importer_test_access.h"

#include <QSet>

#include <functional>
#include <limits>
#include <vector>

namespace {

// The same word means "no narrowing" both as an availability and as a category, which is why it is
// passed twice in most reads below.
const QString kAll = ProductFilter::kAll;

// Fixture shared by the tests here. GoogleTest builds a new one for each test, so no test sees the
// rows or the repository of another.
class ProductRepositoryTest : public PersistenceTest {
protected:
    // The base set-up has to come first, before store() and tempPath() are used to build the
    // repository.
    void SetUp() override {
        PersistenceTest::SetUp();
        // The name sync reads the sample file; keep it away from the real one.
        DemoDataImporterTestAccess::resetNameSync();
        // Both demo data paths lie under the test's temporary directory and nothing here creates
        // them. The import test at the end depends on that: it expects the sample file to be
        // unreadable.
        m_repository = std::make_unique<ProductRepositoryImp>(
            store(), DemoDataLocations{tempPath(QStringLiteral("no_uploads")), tempPath(QStringLiteral("documents"))});
    }

    // Writes rows without going through saveProduct, so a test can store what a save refuses, such
    // as a stock of -2. One transaction covers the whole list, which keeps the large catalogues to
    // a single commit, and a failure part way leaves none of the list behind.
    void seed(const QList<Product>& products) {
        store().transaction([&](SqlOperations& tx) {
            for (const auto& product : products) insertProductRow(tx, product);
        });
    }

    // Reads one page of 50; number counts from zero, so number 2 starts at row 100. A failed read
    // is recorded as a test failure and comes back as an empty list. That record matters to
    // callers that expect an empty page, because the list alone would look right to them.
    QList<Product> page(const QString& availability, const QString& category, int number, const QString& search = {}) {
        auto result = repo().getProductsPaginated(availability, category, number, 50, search);
        // The check on result keeps error() from being called when there is a value. EXPECT is
        // used since ASSERT returns without a value and cannot stand in a function that returns a
        // list.
        EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message.toStdString());
        return result.value_or(QList<Product>{});
    }

    // The whole stored row, every column by name.
    QVariantMap storedRow(const QString& barcode) {
        const SqlRows rows = db().select(QStringLiteral("SELECT * FROM products WHERE id = ?"), {barcode});
        // A barcode without a row gives an empty map. Two such maps compare equal, so a before and
        // after comparison only means something when the row was there to begin with.
        return rows.isEmpty() ? QVariantMap{} : rows.first().toMap();
    }

    // A column name cannot be bound as a parameter, so it is joined into the SQL text; only fixed
    // names from the tests belong there. The barcode is bound.
    QVariant column(const QString& barcode, const QString& name) {
        return db().scalar(QStringLiteral("SELECT ") + name + QStringLiteral(" FROM products WHERE id = ?"), {barcode});
    }

    // A write that replaces the row, as the store's insert does by default.
    void replaceRow(const QString& barcode, const QString& name) {
        // Columns not listed here, such as name_ar and stock, fall back to their defaults instead
        // of keeping the old values. In SQLite a replaced row is deleted and inserted again under
        // a new rowid, and delete triggers run for it only when recursive triggers are on. That
        // makes this the write an index kept by triggers can most easily lose track of.
        store().insert(QStringLiteral("products"), {{QStringLiteral("id"), barcode},
                                                    {QStringLiteral("barcode"), barcode},
                                                    {QStringLiteral("name"), name},
                                                    {QStringLiteral("price"), 9.0},
                                                    {QStringLiteral("created_at"), QStringLiteral("2026-01-01")}});
    }

    // The page a read of every product through `%text%` gives.
    QStringList likeRead(const QString& text, int number) {
        // This is the reference for wildcard searches. It must keep the order (name, then id) and
        // the page size of 50 in step with page(), or the two would differ for reasons that have
        // nothing to do with the search.
        QStringList ids;
        // The text is not escaped, so a typed % or _ acts as a wildcard. The numbered parameter ?1
        // lets one bound pattern serve all three columns.
        const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
        for (const SqlRow& row :
             db().select(QStringLiteral("SELECT id FROM products WHERE is_active = 1 AND (name LIKE ?1 "
                                        "OR name_ar LIKE ?1 OR barcode LIKE ?1) ORDER BY name, id "
                                        "LIMIT 50 OFFSET ?2"),
                         {pattern, number * 50}))
            ids << row.at(0).toString();
        return ids;
    }

    ProductRepositoryImp& repo() { return *m_repository; }

private:
    std::unique_ptr<ProductRepositoryImp> m_repository;
};

// --- reading ----------------------------------------------------------------

TEST_F(ProductRepositoryTest, PagesSplitOneHundredTwentyProductsByName) {
    // The numbers are padded to three digits so that text order equals number order: P002 comes
    // before P010, while unpadded P10 would come before P2.
    QList<Product> products;
    // Stored out of name order, so the order must come from the query.
    for (int i = 120; i >= 1; --i)
        products << makeProduct(QStringLiteral("B%1").arg(i), QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')));
    seed(products);

    // Both ends are included, so expected(101, 120) holds the 20 names left for the last page
    // after two pages of 50.
    const auto expected = [](int from, int to) {
        QStringList names;
        for (int i = from; i <= to; ++i) names << QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0'));
        return names;
    };
    EXPECT_EQ(namesOf(page(kAll, kAll, 0)), expected(1, 50));
    EXPECT_EQ(namesOf(page(kAll, kAll, 1)), expected(51, 100));
    EXPECT_EQ(namesOf(page(kAll, kAll, 2)), expected(101, 120));
    // A page past the end is a successful, empty read. page() would report an error, so this line
    // checks both.
    EXPECT_TRUE(page(kAll, kAll, 3).isEmpty());
}

// With 75 equal names, ordering by name alone would leave the order of ties open, and two reads
// with different offsets could then overlap. A second key is what makes the pages fit together.
TEST_F(ProductRepositoryTest, EqualNamesNeverRepeatOrVanishAcrossPages) {
    QList<Product> products;
    for (int i = 0; i < 75; ++i)
        products << makeProduct(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Cola"));
    seed(products);
    const QStringList seen = barcodesOf(page(kAll, kAll, 0)) + barcodesOf(page(kAll, kAll, 1));
    // The two counts work together: 75 rows over both pages (50 and 25), and 75 different barcodes
    // among them. A product shown twice would push another one out and lower the second count
    // while the first stayed right.
    EXPECT_EQ(seen.size(), 75);
    EXPECT_EQ(QSet<QString>(seen.cbegin(), seen.cend()).size(), 75);
}

TEST_F(ProductRepositoryTest, AvailabilityWordsSplitStockAroundTheMinimum) {
    // The last two numbers are the stock and its minimum. The names begin with a to e so that the
    // order by name is the order of this list, since the results are compared as ordered lists.
    seed({makeProduct(QStringLiteral("out"), QStringLiteral("a out"), 0, 5),
          makeProduct(QStringLiteral("one"), QStringLiteral("b one"), 1, 5),
          makeProduct(QStringLiteral("atmin"), QStringLiteral("c at minimum"), 5, 5),
          makeProduct(QStringLiteral("above"), QStringLiteral("d above minimum"), 6, 5),
          // Typed below zero in the product form: none left, like zero.
          makeProduct(QStringLiteral("minus"), QStringLiteral("e below zero"), -2, 5)});

    // With a minimum of 5, stocks 0 and -2 count as out, 1 and 5 as low, and 6 as available, so
    // the minimum itself still belongs to low. A word the filter does not know narrows nothing and
    // gives the same list as kAll.
    const struct {
        QString word;
        QStringList expected;
    } cases[] = {
        {ProductFilter::kAll,
         {QStringLiteral("out"), QStringLiteral("one"), QStringLiteral("atmin"), QStringLiteral("above"),
          QStringLiteral("minus")}},
        {ProductFilter::kOut, {QStringLiteral("out"), QStringLiteral("minus")}},
        {ProductFilter::kLow, {QStringLiteral("one"), QStringLiteral("atmin")}},
        {ProductFilter::kAvailable, {QStringLiteral("above")}},
        {QStringLiteral("something else"),
         {QStringLiteral("out"), QStringLiteral("one"), QStringLiteral("atmin"), QStringLiteral("above"),
          QStringLiteral("minus")}},
    };
    for (const auto& c : cases) EXPECT_EQ(barcodesOf(page(c.word, kAll, 0)), c.expected) << c.word.toStdString();
}

TEST_F(ProductRepositoryTest, CategoryAvailabilityAndSearchCombine) {
    // For the first search below, each of the other rows fails exactly one condition: product 2
    // has a stock of 20 against a minimum of 5, product 3 is in another category, and product 4
    // lacks the text. Ignoring any one filter would let one of them in.
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cola"), 2, 5, QStringLiteral("Drinks")),
          makeProduct(QStringLiteral("2"), QStringLiteral("Cola Zero"), 20, 5, QStringLiteral("Drinks")),
          makeProduct(QStringLiteral("3"), QStringLiteral("Cola Cake"), 2, 5, QStringLiteral("Desserts")),
          makeProduct(QStringLiteral("4"), QStringLiteral("Water"), 2, 5, QStringLiteral("Drinks"))});
    EXPECT_EQ(barcodesOf(page(ProductFilter::kLow, QStringLiteral("Drinks"), 0, QStringLiteral("Cola"))),
              QStringList{QStringLiteral("1")});
    // The text may sit inside a word, and the availability is dropped here, so Cola Zero joins
    // Cola. Cola Cake stays out by its category alone.
    EXPECT_EQ(barcodesOf(page(kAll, QStringLiteral("Drinks"), 0, QStringLiteral("ola"))),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(ProductRepositoryTest, SearchMatchesNameOrBarcodeWithTypedTextBound) {
    // Only the Arabic name of this row holds the Arabic text searched below, so finding it shows
    // that name_ar is read and not just name and barcode.
    Product arabicOnly = makeProduct(QStringLiteral("777"), QStringLiteral("Milk"));
    arabicOnly.name_ar = QStringLiteral("لبن");
    seed({makeProduct(QStringLiteral("111"), QStringLiteral("Cabbage")),
          makeProduct(QStringLiteral("00ab1"), QStringLiteral("Tomato")),
          makeProduct(QStringLiteral("222"), QStringLiteral("O'Brien's Tea")),
          makeProduct(QStringLiteral("333"), QStringLiteral("Back\\slash Burger")),
          makeProduct(QStringLiteral("444"), QStringLiteral("Water")), arabicOnly});

    // "ab" must reach 111 through its name Cabbage and 00ab1 through its barcode, in either case
    // of letters. The quote, the backslash and the SQL fragment must act as plain text. In C++
    // source "k\\s" is the three characters k, backslash, s.
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("ab"), {QStringLiteral("111"), QStringLiteral("00ab1")}},
        {QStringLiteral("AB"), {QStringLiteral("111"), QStringLiteral("00ab1")}},
        {QStringLiteral("O'Brien"), {QStringLiteral("222")}},
        {QStringLiteral("'"), {QStringLiteral("222")}},
        {QStringLiteral("k\\s"), {QStringLiteral("333")}},
        {QStringLiteral("\\"), {QStringLiteral("333")}},
        {QStringLiteral("x'); DROP TABLE products; --"), {}},
        {QStringLiteral("لبن"), {QStringLiteral("777")}},  // the Arabic name too
    };
    for (const auto& c : cases) {
        auto found = barcodesOf(page(kAll, kAll, 0, c.text));
        // Both sides are sorted because this test is about which rows match, not about their
        // order.
        found.sort();
        auto expected = c.expected;
        expected.sort();
        EXPECT_EQ(found, expected) << c.text.toStdString() << " found " << found.join(QLatin1Char(' ')).toStdString();
    }
    // Typed wildcards keep their meaning.
    EXPECT_EQ(page(kAll, kAll, 0, QStringLiteral("%")).size(), 6);
    // The underscore stands for exactly one character, so W_ter finds Water.
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("W_ter"))), QStringList{QStringLiteral("444")});
    // All six rows are still there, so the DROP TABLE text searched above was never run as SQL.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toInt(), 6);
}

// Text of three characters or more is looked up in the search index; it
// must find what reading every product finds, whatever was written since.
TEST_F(ProductRepositoryTest, TheSearchIndexFollowsEveryWriteOfAProduct) {
    // The texts passed in this test are at least three characters long, which is what sends them
    // to the search index.
    const auto found = [&](const QString& text) { return barcodesOf(page(kAll, kAll, 0, text)); };
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("6281001"), QStringLiteral("Saffron Rice"))));
    EXPECT_EQ(found(QStringLiteral("ffron")), QStringList{QStringLiteral("6281001")});
    EXPECT_EQ(found(QStringLiteral("SAFF")), QStringList{QStringLiteral("6281001")}) << "letters in either case";
    EXPECT_EQ(found(QStringLiteral("81001")), QStringList{QStringLiteral("6281001")}) << "part of the barcode";

    // The same barcode is saved again, which makes this an update. The old words have to leave the
    // index as well as the new ones enter it.
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("6281001"), QStringLiteral("Basmati Rice"))));
    EXPECT_TRUE(found(QStringLiteral("ffron")).isEmpty()) << "the old name is gone";
    EXPECT_EQ(found(QStringLiteral("asmat")), QStringList{QStringLiteral("6281001")});

    // The replaced row gets a new rowid, so an index entry tied to the old one has to go too. The
    // next two lines check both halves.
    replaceRow(QStringLiteral("6281001"), QStringLiteral("Jasmine Rice"));
    EXPECT_TRUE(found(QStringLiteral("asmat")).isEmpty());
    EXPECT_EQ(found(QStringLiteral("smine")), QStringList{QStringLiteral("6281001")});

    ASSERT_TRUE(repo().deleteProduct(QStringLiteral("6281001")));
    EXPECT_TRUE(found(QStringLiteral("smine")).isEmpty());
    // The index table is counted directly because a search that goes on to look up the product
    // could hide an entry whose product is gone. Zero also covers the entry from before the
    // replacement.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM derived_product_search")).toInt(), 0);
}

// Text that many products hold is found by walking the names, text that few
// hold through the index: both give the page a full read gives.
TEST_F(ProductRepositoryTest, ManyOrFewMatchesGiveThePagesAFullReadGives) {
    QList<Product> products;
    // 7919 is a prime that does not divide 3300, so i * 7919 % 3300 visits each number from 0 to
    // 3299 once, out of order: 0, 1319, 2638 and so on. The largest product, 3299 * 7919, still
    // fits in an int.
    for (int i = 0; i < 3300; ++i) {
        // Stored out of name order, some under a second name, every seventh inactive.
        const int n = (i * 7919) % 3300;
        // Numbers divisible by three are named Thing, the others Item, which gives 1100 of the
        // first and 2200 of the second. The barcode is padded to five digits and the name to four,
        // so a search such as "Item 004" hits only ten numbers at most.
        products << makeProduct(
            QStringLiteral("B%1").arg(n, 5, 10, QLatin1Char('0')),
            (n % 3 ? QStringLiteral("Item %1") : QStringLiteral("Thing %1")).arg(n, 4, 10, QLatin1Char('0')));
    }
    seed(products);
    // substr counts from 1, so position 2 skips the leading B and B00420 is read as 420. As 420
    // and 427 divide by seven, a search for B0042 is left with eight active products out of ten.
    db().execute(QStringLiteral("UPDATE products SET is_active = 0 WHERE CAST(substr(id, 2) AS INTEGER) % 7 = 0"));
    for (const QString& text :
         {QStringLiteral("Item"), QStringLiteral("tem 0"), QStringLiteral("ITEM 1"), QStringLiteral("Item 004"),
          QStringLiteral("hing 2"), QStringLiteral("B0042"), QStringLiteral("m_01"), QStringLiteral("%ing 1%5"),
          QStringLiteral("7"), QStringLiteral("e"), QStringLiteral("T"), QStringLiteral("02")}) {
        // Page 20 starts at row 1000. For a common text such as Item that is still a full page;
        // for a rare one it lies past the end, where both reads must be empty.
        for (const int number : {0, 1, 20}) {
            EXPECT_EQ(barcodesOf(page(kAll, kAll, number, text)), likeRead(text, number))
                << text.toStdString() << " page " << number;
        }
    }
}

// A catalogue of some thousands: a search of many hits reads only the first
// of them by name. Every page must be the one the plain query gives, whatever
// the filters, and after every kind of write that moves products in the
// order of names.
TEST_F(ProductRepositoryTest, PagesOfManyHitsAreThoseOfThePlainQueryThroughEveryWrite) {
    // The brand and kind lists are index-matched with their Arabic counterparts, so entry 0 of
    // brands and entry 0 of brandsAr describe the same brand. Keep them in the same order when
    // adding one.
    const QStringList brands = {QStringLiteral("Sunvale"), QStringLiteral("Palmgrove"), QStringLiteral("Qamar"),
                                QStringLiteral("Zahra")};
    const QStringList brandsAr = {QStringLiteral("سنفيل"), QStringLiteral("بستان"), QStringLiteral("قمر"),
                                  QStringLiteral("زهرة")};
    const QStringList kinds = {QStringLiteral("Milk"),  QStringLiteral("Rice"), QStringLiteral("Chips"),
                               QStringLiteral("Juice"), QStringLiteral("Tea"),  QStringLiteral("Dates")};
    const QStringList kindsAr = {QStringLiteral("حليب"), QStringLiteral("أرز"), QStringLiteral("شيبس"),
                                 QStringLiteral("عصير"), QStringLiteral("شاي"), QStringLiteral("تمر")};
    const QStringList categories = {QStringLiteral("Drinks"), QStringLiteral("Food"), QStringLiteral("Snacks")};
    QList<Product> products;
    // As 7919 shares no factor with 1500, n takes each value from 0 to 1499 once.
    for (int i = 0; i < 1500; ++i) {
        // Stored out of name order; many names equal, so the id orders them.
        const int n = (i * 7919) % 1500;
        // The brand follows n % 4, the kind (n / 4) % 6 and the weight n % 5, so names repeat
        // every 120 numbers and about a dozen products share each one. For n = 6 this gives "Qamar
        // Rice 250g"; for n = 5 the weight is left off and it is "Palmgrove Rice".
        QString name = brands[n % 4] + QLatin1Char(' ') + kinds[(n / 4) % 6] +
                       (n % 5 ? QStringLiteral(" %1g").arg((n % 5) * 250) : QString());
        // Sixteen numbers, from 0 to 1455, get a name shorter than three characters: Z for the odd
        // ones and Ox for the even ones. Such names hold no run of three characters at all.
        if (n % 97 == 0) name = n % 2 ? QStringLiteral("Z") : QStringLiteral("Ox");
        // The stock runs from 0 to 12 against a minimum of 5, so out, low and available products
        // occur in each category. The barcode is 628 followed by n in five digits, which is how
        // later lines pick out single products.
        Product product =
            makeProduct(QStringLiteral("628%1").arg(n, 5, 10, QLatin1Char('0')), name, n % 13, 5, categories[n % 3]);
        // One product in ten gets no Arabic name here, so the searches also meet rows where only
        // the name or the barcode can match.
        if (n % 10 != 7) product.name_ar = kindsAr[(n / 4) % 6] + QLatin1Char(' ') + brandsAr[n % 4];
        products << product;
    }
    seed(products);
    // Position 4 skips the 628 in front, leaving n; one product in eleven becomes inactive.
    db().execute(QStringLiteral("UPDATE products SET is_active = 0 WHERE CAST(substr(id, 4) AS INTEGER) % 11 = 0"));

    // Builds the same page from plain SQL, with the same filters, order and size. The conditions
    // are added in the order of the positional parameters, so args has to be filled in that order
    // too: category if there is one, the pattern three times, then the offset.
    const auto plainPage = [&](const QString& availability, const QString& category, int number, const QString& text,
                               SearchMatch match) {
        QString sql = QStringLiteral("SELECT barcode FROM products WHERE is_active = 1");
        QVariantList args;
        if (category != kAll) {
            sql += QStringLiteral(" AND category_id = ?");
            args << category;
        }
        // Of the availability words only kLow is turned into a condition, because kAll and kLow
        // are the two that compareEverything asks for. Using another word there needs a matching
        // condition here, or the reference would stay unfiltered.
        if (availability == ProductFilter::kLow) sql += QStringLiteral(" AND stock > 0 AND stock <= min_stock");
        const bool literal = match == SearchMatch::literal;
        // A literal search marks % and _ in the text with a backslash, and LIKE honours that mark
        // only when ESCAPE names it. A wildcard search does without both, so there a backslash is
        // an ordinary character.
        const QString escape = literal ? QStringLiteral(" ESCAPE '\\'") : QString();
        sql += QStringLiteral(" AND (name LIKE ?%1 OR name_ar LIKE ?%1 OR barcode LIKE ?%1)").arg(escape);
        // Only the text between the two outer % signs is escaped. Those two must stay wildcards,
        // or the search would match whole values instead of parts of them.
        const QString pattern =
            QStringLiteral("%") + (literal ? SqlText::escapeLike(text) : text) + QStringLiteral("%");
        args << pattern << pattern << pattern << number * 50;
        QStringList ids;
        for (const SqlRow& row : db().select(sql + QStringLiteral(" ORDER BY name, id LIMIT 50 OFFSET ?"), args))
            ids << row.at(0).toString();
        return ids;
    };
    const QStringList texts = {
        // a brand, in either case and cut short; a kind; an Arabic name
        QStringLiteral("sun"), QStringLiteral("SUNVALE"), QStringLiteral("Sunvale M"), QStringLiteral("milk"),
        QStringLiteral("حليب"), QStringLiteral("زهرة"), QStringLiteral("ر"),
        // barcodes
        QStringLiteral("628"), QStringLiteral("0012"), QStringLiteral("1"),
        // one and two letters, common and rare, and the short names
        QStringLiteral("a"), QStringLiteral("e"), QStringLiteral("z"), QStringLiteral("q"), QStringLiteral("ox"),
        QStringLiteral("le"), QStringLiteral("g"),
        // wildcards, which only a wildcard search reads as such, and nothing
        QStringLiteral("a%e"), QStringLiteral("0_g"), QStringLiteral("zzq")};
    // Runs 20 texts, each in both match modes, under two filter pairs and for three pages: 240
    // comparisons a call. The argument names the stage, so a failure tells after which kind of
    // write the pages went apart.
    const auto compareEverything = [&](const char* after) {
        for (const QString& text : texts)
            for (const SearchMatch match : {SearchMatch::wildcards, SearchMatch::literal})
                for (const auto& [availability, category] :
                     {std::pair{kAll, kAll}, std::pair{ProductFilter::kLow, QStringLiteral("Food")}})
                    for (const int number : {0, 1, 4}) {
                        const auto result =
                            repo().getProductsPaginated(availability, category, number, 50, text, match);
                        // ASSERT leaves only this lambda, not the test: after a failed read the
                        // rest of this round is skipped and the later writes and rounds still run.
                        ASSERT_TRUE(result.has_value()) << text.toStdString();
                        EXPECT_EQ(barcodesOf(*result), plainPage(availability, category, number, text, match))
                            << after << ": \"" << text.toStdString() << "\" page " << number << " in "
                            << category.toStdString() << (match == SearchMatch::literal ? ", literal" : "");
                    }
    };
    // The first round sets the base line, and it also means that the writes below happen after the
    // repository has already answered these very texts.
    compareEverything("as stored");

    // Renamed by hand to the front of the order, and back to the end.
    db().execute(QStringLiteral("UPDATE products SET name = 'Aa ' || name WHERE rowid % 40 = 3"));
    // These renames go straight to the database and not through the repository, so whatever it has
    // kept about the order of names has to notice a change made behind it. "zz " sorts after the
    // brand names and "Aa " before them, which moves products across many page borders.
    db().execute(QStringLiteral("UPDATE products SET name = 'zz ' || name WHERE rowid % 40 = 5"));
    compareEverything("after renames");

    // Added, saved under a new name, deleted and replaced through the store.
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("9000001"), QStringLiteral("Ab Sunvale Milk"))));
    // Number 12 is already in the catalogue, so this save is an update that changes the name,
    // while the one above it adds a new product near the front of the order.
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("62800012"), QStringLiteral("Sunvale Ale"))));
    // These numbers divide by four, so their brand was Sunvale: each delete takes a hit away from
    // the Sunvale searches and moves later products up.
    for (const QString& gone : {QStringLiteral("62800004"), QStringLiteral("62800008"), QStringLiteral("62800016")})
        ASSERT_TRUE(repo().deleteProduct(gone));
    // The replaced product leaves its place among the Sunvale names and returns near the front
    // under a new rowid, losing its Arabic name, category and stock on the way.
    replaceRow(QStringLiteral("62800020"), QStringLiteral("A Sunvale Tea"));
    // Equal names ordered by their codes: a new code moves a product among them.
    db().execute(QStringLiteral("UPDATE products SET id = 'A' || id WHERE rowid % 50 = 7"));
    // The id change just above keeps each name and touches only the tie-break: an id such as
    // 62800006 becomes A62800006 and goes behind the equal names that still start with a digit.
    compareEverything("after writes");
}

// A barcode prefix that every product holds, in a catalogue larger than a
// search reads hits for: once a search has found the prefix too common, the
// longer codes typed after it and the codes after the catalogue has changed
// must still give the pages a full read gives.
TEST_F(ProductRepositoryTest, CodesAfterAPrefixEveryProductHoldsGiveThePagesAFullReadGives) {
    // Builds products whose codes all begin with 628. 104729 shares no factor with 100000, so the
    // codes stay distinct for any count up to 100000: i = 0 gives 62801234 and i = 1 gives
    // 62805963.
    const auto catalogue = [](int count) {
        QList<Product> products;
        for (int i = 0; i < count; ++i) {
            // The product is taken in 64 bits. At the last index used, 20099, it is already
            // 2,104,948,171, close to the largest int, so a slightly larger catalogue would
            // overflow one.
            const qint64 n = (qint64(i) * 104729 + 1234) % 100000;
            products << makeProduct(QStringLiteral("628%1").arg(n, 5, 10, QLatin1Char('0')),
                                    QStringLiteral("Item %1").arg((i * 7919) % count, 5, 10, QLatin1Char('0')));
        }
        return products;
    };
    seed(catalogue(20100));
    // The order of these texts is part of the test: 628 comes first, then longer codes that
    // contain it, then other texts, then 628 once more. 8628 holds the prefix without starting
    // with it, and the last two reach it through wildcards.
    const QStringList typed = {QStringLiteral("628"),    QStringLiteral("6280"), QStringLiteral("62800"),
                               QStringLiteral("628001"), QStringLiteral("8628"), QStringLiteral("Item 0"),
                               QStringLiteral("628"),    QStringLiteral("%628"), QStringLiteral("6_8")};
    // By the codes themselves: a code moved below keeps its product's id.
    const auto plainRead = [&](const QString& text, int number) {
        QStringList codes;
        for (const SqlRow& row :
             db().select(QStringLiteral("SELECT barcode FROM products WHERE is_active = 1 AND (name LIKE ?1 "
                                        "OR name_ar LIKE ?1 OR barcode LIKE ?1) ORDER BY name, id "
                                        "LIMIT 50 OFFSET ?2"),
                         QVariantList{QString(QStringLiteral("%") + text + QStringLiteral("%")), number * 50}))
            codes << row.at(0).toString();
        return codes;
    };
    // Page 3 starts at row 150, so each text is checked both at the front of its hits and some way
    // into them.
    const auto compare = [&](const char* when) {
        for (const QString& text : typed)
            for (const int number : {0, 3})
                EXPECT_EQ(barcodesOf(page(kAll, kAll, number, text)), plainRead(text, number))
                    << when << ": \"" << text.toStdString() << "\" page " << number;
    };
    compare("typed");
    // The rows are the same as in the first round, so anything remembered from it must not change
    // a page.
    compare("typed again");

    // Most products gone: the prefix narrows nothing still, the pages shrink.
    db().execute(QStringLiteral("DELETE FROM products WHERE rowid % 50 != 0"));
    // Of the 20100 rows those with a rowid divisible by 50 remain, 402 in all. They still share
    // the prefix, but the names between them are gone, so pages remembered from before would be
    // wrong.
    compare("after most were deleted");

    // Most codes moved off the prefix: it turns rare, and what holds it is found.
    db().execute(QStringLiteral("UPDATE products SET barcode = '55' || substr(barcode, 3) WHERE rowid % 3 != 0"));
    // Codes on rowids not divisible by three had their first two digits changed, so 62801234 would
    // become 55801234. That takes the prefix from 268 of the 402 products; some may still hold 628
    // further along, which a search must find too.
    compare("after most codes moved");
}

// One or two characters hold no run of three: they are found where runs
// start, and in the last two characters of a name or barcode, which start
// none. Each must give what reading every product gives.
TEST_F(ProductRepositoryTest, OneOrTwoCharactersFindWhatAFullReadFinds) {
    // The rows cover the awkward places: names of one and two characters, a barcode ending in a
    // letter, Arabic names in the name column, and a first letter outside ASCII.
    seed({makeProduct(QStringLiteral("6281001"), QStringLiteral("Apple")),
          makeProduct(QStringLiteral("6281002"), QStringLiteral("Qatar Dates")),
          makeProduct(QStringLiteral("5550"), QStringLiteral("Ox")),
          makeProduct(QStringLiteral("9"), QStringLiteral("Z")),
          makeProduct(QStringLiteral("62800Q"), QStringLiteral("Salt")),
          makeProduct(QStringLiteral("6282003"), QStringLiteral("حليب")),
          makeProduct(QStringLiteral("6282004"), QStringLiteral("بن")),
          makeProduct(QStringLiteral("6282005"), QStringLiteral("Éclair"))});
    // Products known by both names: the Arabic one is searched as well.
    Product strawberry = makeProduct(QStringLiteral("6283001"), QStringLiteral("Strawberry Juice"));
    // The first and last letters of these Arabic names are searched below, since the last two
    // characters of a value start no run of three and have to be found in another way.
    strawberry.name_ar = QStringLiteral("عصير فراولة");
    Product shawarma = makeProduct(QStringLiteral("6283002"), QStringLiteral("Beef Shawarma"));
    shawarma.name_ar = QStringLiteral("شاورما لحم");
    seed({strawberry, shawarma});
    const QStringList texts = {
        // start, middle and end of a name, either case
        QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("pl"), QStringLiteral("e"), QStringLiteral("LE"),
        QStringLiteral("s"),
        // names shorter than three
        QStringLiteral("x"), QStringLiteral("ox"), QStringLiteral("Z"), QStringLiteral("بن"), QStringLiteral("ن"),
        // barcodes, at their end too
        QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("0q"), QStringLiteral("q"),
        // Arabic at the start, middle and end
        QStringLiteral("حل"), QStringLiteral("ي"), QStringLiteral("يب"), QStringLiteral("ب"),
        // the Arabic names: first letters, their ends, a single letter
        QStringLiteral("ش"), QStringLiteral("شا"), QStringLiteral("ة"), QStringLiteral("لة"), QStringLiteral("حم"),
        QStringLiteral("ف"),
        // a letter the index folds its own way, wildcards, nothing
        QStringLiteral("É"), QStringLiteral("é"), QStringLiteral("cl"), QStringLiteral("a%e"), QStringLiteral("t_"),
        QStringLiteral("_"), QStringLiteral("zz")};
    // The plain read also settles the accented letter. SQLite's built-in LIKE ignores case for
    // ASCII letters only, so É finds Éclair and é does not, and the indexed search has to agree
    // even if its index folds both alike.
    for (const QString& text : texts)
        EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, text)), likeRead(text, 0)) << text.toStdString();
    // These four answers are written out so the test does not rest on the comparison alone: two
    // reads that both found nothing would agree as well. They cover the end of a short name, the
    // end of an Arabic name in name, and the end and start of one in name_ar.
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("x"))), QStringList{QStringLiteral("5550")});
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("يب"))), QStringList{QStringLiteral("6282003")});
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("لة"))), QStringList{QStringLiteral("6283001")});
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("شا"))), QStringList{QStringLiteral("6283002")});
}

// Three letters and more go through the search index, which holds both names.
TEST_F(ProductRepositoryTest, ArabicAndEnglishNamesAreBothFoundThroughTheIndex) {
    // A failed read returns a list holding "failed", so it cannot pass for a search that found
    // nothing in the last check of this test.
    const auto found = [&](const QString& text, SearchMatch match = SearchMatch::wildcards) {
        const auto result = repo().getProductsPaginated(kAll, kAll, 0, 50, text, match);
        return result ? barcodesOf(*result) : QStringList{QStringLiteral("failed")};
    };
    Product strawberry = makeProduct(QStringLiteral("6283001"), QStringLiteral("Strawberry Juice"));
    strawberry.name_ar = QStringLiteral("عصير فراولة");
    seed({strawberry});
    Product shawarma = makeProduct(QStringLiteral("6283002"), QStringLiteral("Beef Shawarma"));
    // Saved without an Arabic name, so the index entry exists before name_ar is filled in. The
    // update that follows has to change that entry, whereas the strawberry row is indexed with
    // both names from its insert.
    ASSERT_TRUE(repo().saveProduct(shawarma));
    // A save leaves the Arabic name alone; whatever writes it, the index follows.
    db().execute(QStringLiteral("UPDATE products SET name_ar = 'شاورما لحم' WHERE id = '6283002'"));
    // Both match modes must find the same rows here, as none of the texts contains a wildcard or a
    // backslash.
    for (const SearchMatch match : {SearchMatch::wildcards, SearchMatch::literal}) {
        EXPECT_EQ(found(QStringLiteral("فراولة"), match), QStringList{QStringLiteral("6283001")});
        EXPECT_EQ(found(QStringLiteral("شاورما"), match), QStringList{QStringLiteral("6283002")});
        EXPECT_EQ(found(QStringLiteral("Straw"), match), QStringList{QStringLiteral("6283001")});
        EXPECT_EQ(found(QStringLiteral("83002"), match), QStringList{QStringLiteral("6283002")});
    }
    // Setting the name to NULL has to take its words out of the index, just as replacing it with
    // another name would.
    db().execute(QStringLiteral("UPDATE products SET name_ar = NULL WHERE id = '6283002'"));
    EXPECT_TRUE(found(QStringLiteral("شاورما")).isEmpty()) << "the old Arabic name is gone";
}

// A file whose index was built before it held the Arabic names gets it made
// again, triggers and all, the next time it opens.
TEST_F(ProductRepositoryTest, AnIndexOfEnglishNamesOnlyIsMadeAgainAtOpen) {
    // The row is stored before the index is swapped, so its Arabic name can be found later only if
    // the rebuilt index is filled from the products table.
    Product strawberry = makeProduct(QStringLiteral("6283001"), QStringLiteral("Strawberry Juice"));
    strawberry.name_ar = QStringLiteral("عصير فراولة");
    seed({strawberry});
    // The script leaves an index with name and barcode columns only, a single insert trigger that
    // knows just those two, and one entry for each product. Its entries match the products in
    // number, so a count alone would not show that it is out of date; its columns and triggers do.
    db().executeScript(QStringLiteral(
        "DROP TRIGGER derived_product_search_insert; DROP TRIGGER derived_product_search_update;"
        "DROP TRIGGER derived_product_search_delete; DROP TABLE derived_product_search_terms;"
        "DROP TABLE derived_product_search;"
        "CREATE VIRTUAL TABLE derived_product_search USING fts5(name, barcode, tokenize = 'trigram');"
        "CREATE TRIGGER derived_product_search_insert AFTER INSERT ON products BEGIN "
        "INSERT OR REPLACE INTO derived_product_search (rowid, name, barcode) VALUES (NEW.rowid, NEW.name, "
        "NEW.barcode); END;"
        "INSERT INTO derived_product_search (rowid, name, barcode) SELECT rowid, name, barcode FROM products;"));
    // The rebuild happens while the store opens. The repository keeps working on the same store
    // object, so it can be used again right after initialize().
    store().close();
    store().initialize();
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("فراولة"))), QStringList{QStringLiteral("6283001")});
    Product later = makeProduct(QStringLiteral("6283003"), QStringLiteral("Mango"));
    later.name_ar = QStringLiteral("مانجو طازج");
    // The first search shows that the old rows were indexed again. This row is written afterwards,
    // so finding it by its Arabic name shows that the triggers were replaced as well.
    seed({later});
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("مانجو"))), QStringList{QStringLiteral("6283003")});
}

TEST_F(ProductRepositoryTest, OneOrTwoCharactersFollowEveryWriteOfAProduct) {
    const auto found = [&](const QString& text) { return barcodesOf(page(kAll, kAll, 0, text)); };
    // Ox is shorter than three characters, while in Apple the searched "le" is the very end of the
    // name. Neither text starts a run of three, so both depend on the separate handling of short
    // ends.
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("5550"), QStringLiteral("Ox"))));
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("6281001"), QStringLiteral("Apple"))));
    EXPECT_EQ(found(QStringLiteral("x")), QStringList{QStringLiteral("5550")});
    EXPECT_EQ(found(QStringLiteral("le")), QStringList{QStringLiteral("6281001")});

    // Each rename changes only the last letter, Ox to Oy and Apple to Applz. The ends have to be
    // dropped and added again even though the rest of the name stays the same.
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("5550"), QStringLiteral("Oy"))));
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("6281001"), QStringLiteral("Applz"))));
    EXPECT_TRUE(found(QStringLiteral("x")).isEmpty()) << "the old name is gone";
    EXPECT_TRUE(found(QStringLiteral("le")).isEmpty());
    EXPECT_EQ(found(QStringLiteral("y")), QStringList{QStringLiteral("5550")});
    EXPECT_EQ(found(QStringLiteral("lz")), QStringList{QStringLiteral("6281001")});

    // A replacement gives the row a new rowid, so the short runs kept for the old one must go: y
    // may no longer find it and k must.
    replaceRow(QStringLiteral("5550"), QStringLiteral("Ok"));
    EXPECT_TRUE(found(QStringLiteral("y")).isEmpty());
    EXPECT_EQ(found(QStringLiteral("k")), QStringList{QStringLiteral("5550")});

    ASSERT_TRUE(repo().deleteProduct(QStringLiteral("5550")));
    EXPECT_TRUE(found(QStringLiteral("k")).isEmpty());
    // The barcode 5550 is searched as well as the name, since both leave entries that a delete has
    // to clear.
    EXPECT_TRUE(found(QStringLiteral("55")).isEmpty());
}

TEST_F(ProductRepositoryTest, AFileWithoutASearchIndexInStepGetsOneAtOpen) {
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cardamom")),
          makeProduct(QStringLiteral("2"), QStringLiteral("Cumin"))});
    // As a tool that knows nothing of the index would leave it.
    db().execute(QStringLiteral("DELETE FROM derived_product_search"));
    // No product is written between emptying the index and the searches, so no trigger can refill
    // it. Only closing and opening the store again can.
    store().close();
    store().initialize();
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("damo"))), QStringList{QStringLiteral("1")});
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("umi"))), QStringList{QStringLiteral("2")});
}

// A file from before the index of one and two characters, or of the count
// of changes to the order of names, gets them at open, filled from its
// products and kept from then on.
TEST_F(ProductRepositoryTest, AFileFromBeforeTheShortRunIndexGetsItAtOpen) {
    seed({makeProduct(QStringLiteral("5550"), QStringLiteral("Ox")),
          makeProduct(QStringLiteral("6281001"), QStringLiteral("Apple"))});
    // Drops the tables for short runs and for the change count together with their triggers, and
    // leaves the three-character index alone. The triggers have to go as well: left on products,
    // they would fail on the next write for want of their tables.
    db().executeScript(QStringLiteral(
        "DROP TRIGGER derived_product_search_runs_insert; DROP TRIGGER derived_product_search_runs_delete;"
        "DROP TRIGGER derived_product_search_runs_update; DROP TABLE derived_product_search_runs;"
        "DROP TRIGGER derived_product_search_stamp_insert; DROP TRIGGER derived_product_search_stamp_delete;"
        "DROP TRIGGER derived_product_search_stamp_update; DROP TABLE derived_product_search_stamp;"));
    store().close();
    store().initialize();
    const auto found = [&](const QString& text) { return barcodesOf(page(kAll, kAll, 0, text)); };
    // These two searches run before any new write, so they show that the short-run table was
    // filled from the stored products and not just created empty.
    EXPECT_EQ(found(QStringLiteral("x")), QStringList{QStringLiteral("5550")});
    EXPECT_EQ(found(QStringLiteral("PL")), QStringList{QStringLiteral("6281001")});
    // Written after opening, this save shows that the triggers came back too: x has to disappear
    // and z has to appear.
    ASSERT_TRUE(repo().saveProduct(makeProduct(QStringLiteral("5550"), QStringLiteral("Oz"))));
    EXPECT_TRUE(found(QStringLiteral("x")).isEmpty());
    EXPECT_EQ(found(QStringLiteral("z")), QStringList{QStringLiteral("5550")});
    // The change count is kept as exactly one row; neither opening the store nor the save above
    // may add a second.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM derived_product_search_stamp")).toInt(), 1);
}

TEST_F(ProductRepositoryTest, SearchTextThatCannotBeMatchedAsTypedIsRefused) {
    // Each stored name is one that a mangled form of a refused text would wrongly find: "ab" for
    // the text cut at the NUL, "x?y" for the one whose broken character was replaced.
    seed({makeProduct(QStringLiteral("111"), QStringLiteral("ab")),
          makeProduct(QStringLiteral("222"), QStringLiteral("x?y"))});
    // LIKE would stop at the NUL and find "ab"; half a surrogate pair would
    // be written as "?" and find "x?y".
    const QString withNul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
    // 0xD800 is the first half of a surrogate pair with no second half after it, so the string has
    // no valid UTF-8 form to hand to SQLite.
    const QString withHalfPair = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    for (const QString& text : {withNul, withHalfPair}) {
        const auto result = repo().getProductsPaginated(kAll, kAll, 0, 50, text);
        // The result is dereferenced only to build the failure message, which GoogleTest does only
        // when the assertion fails, so a refused search never reaches it.
        ASSERT_FALSE(result) << barcodesOf(*result).join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("خطأ في جلب المنتجات: ")));
    }
    // A question mark that was really typed is an ordinary character and must still find its
    // product; only the broken text is refused.
    EXPECT_EQ(barcodesOf(page(kAll, kAll, 0, QStringLiteral("x?y"))), QStringList{QStringLiteral("222")});
}

TEST_F(ProductRepositoryTest, LiteralSearchMatchesTypedWildcardsAsThemselves) {
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("100% Juice")),
          makeProduct(QStringLiteral("2"), QStringLiteral("Cola_Zero")),
          makeProduct(QStringLiteral("3"), QStringLiteral("Cola Zero")),
          makeProduct(QStringLiteral("4"), QStringLiteral("Back\\slash Burger")),
          makeProduct(QStringLiteral("62_9"), QStringLiteral("Water"))});
    // Cola_Zero and Cola Zero differ in one character, so "a_z" tells a literal underscore from a
    // wildcard, which would find both. "629" must find nothing, as the barcode 62_9 really has a
    // character in between. Letters still match in either case.
    const struct {
        QString text;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("%"), {QStringLiteral("1")}},
        {QStringLiteral("_"), {QStringLiteral("2"), QStringLiteral("62_9")}},
        {QStringLiteral("a_z"), {QStringLiteral("2")}},
        {QStringLiteral("A Z"), {QStringLiteral("3")}},
        {QStringLiteral("\\"), {QStringLiteral("4")}},
        {QStringLiteral("k\\s"), {QStringLiteral("4")}},
        {QStringLiteral("2_9"), {QStringLiteral("62_9")}},
        {QStringLiteral("629"), {}},
    };
    for (const auto& c : cases) {
        auto found = repo().getProductsPaginated(kAll, kAll, 0, 50, c.text, SearchMatch::literal);
        ASSERT_TRUE(found) << c.text.toStdString();
        QStringList barcodes = barcodesOf(*found);
        // Only the found barcodes are sorted; the expected lists are compared as written, so new
        // cases need theirs in sorted order, as with 2 before 62_9.
        barcodes.sort();
        EXPECT_EQ(barcodes, c.expected) << c.text.toStdString();
    }
}

TEST_F(ProductRepositoryTest, ProductCategoriesAreThoseOfActiveProductsOnceEach) {
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cola"), 2, 5, QStringLiteral("Drinks")),
          makeProduct(QStringLiteral("2"), QStringLiteral("Cake"), 2, 5, QStringLiteral("Desserts")),
          makeProduct(QStringLiteral("3"), QStringLiteral("Tea"), 2, 5, QStringLiteral("Drinks")),
          makeProduct(QStringLiteral("4"), QStringLiteral("Old"), 2, 5, QStringLiteral("Retired"))});
    db().execute(QStringLiteral("UPDATE products SET is_active = 0 WHERE id = '4'"));
    // The insert names no category, and the product is expected under kDefaultCategory in the
    // result below.
    db().execute(
        QStringLiteral("INSERT INTO products (id, name, barcode, price, created_at) "
                       "VALUES ('5', 'Plain', '5', 1, '2026-01-01T08:00:00.000')"));
    // A category row without products is not a product's category.
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Empty"), std::nullopt));
    const auto names = repo().getProductCategories();
    ASSERT_TRUE(names);
    // Drinks appears once although two products hold it. Retired is absent because its only
    // product is inactive, and Empty because it is just a category row.
    EXPECT_EQ(*names, (QStringList{QStringLiteral("Desserts"), QStringLiteral("Drinks"), Product::kDefaultCategory}));
}

TEST_F(ProductRepositoryTest, AllProductsSkipsInactiveRowsAndKeepsStorageOrder) {
    // Stored as z, a, m so that storage order differs from both name and barcode order: after a is
    // switched off, z before m can only be the order of insertion.
    seed({makeProduct(QStringLiteral("z"), QStringLiteral("Zeta")),
          makeProduct(QStringLiteral("a"), QStringLiteral("Alpha")),
          makeProduct(QStringLiteral("m"), QStringLiteral("Mu"))});
    db().execute(QStringLiteral("UPDATE products SET is_active = 0 WHERE id = 'a'"));
    const auto all = repo().getAllProduct();
    ASSERT_TRUE(all);
    EXPECT_EQ(barcodesOf(*all), (QStringList{QStringLiteral("z"), QStringLiteral("m")}));
    EXPECT_TRUE(page(kAll, kAll, 0).size() == 2);
}

TEST_F(ProductRepositoryTest, ReadsOnAClosedStoreFailWithTheirMessages) {
    // The repository outlives the closed store, so each read has to turn the store's failure into
    // an error result instead of letting an exception through.
    store().close();
    const auto all = repo().getAllProduct();
    ASSERT_FALSE(all);
    EXPECT_TRUE(all.error().isCache());
    EXPECT_EQ(all.error().message,
              QStringLiteral("خطأ في جلب المنتجات: Database not initialized. Call initialize() first."));
    const auto paged = repo().getProductsPaginated(kAll, kAll, 0, 50, {});
    ASSERT_FALSE(paged);
    // The paged read reports exactly the same text as the full read, prefix and cause alike.
    EXPECT_EQ(paged.error().message, all.error().message);
    const auto exists = repo().productExists(QStringLiteral("1"));
    ASSERT_FALSE(exists);
    EXPECT_TRUE(exists.error().message.startsWith(QStringLiteral("خطأ في التحقق من وجود المنتج: ")));
    const auto categories = repo().getAllCategory();
    ASSERT_FALSE(categories);
    EXPECT_TRUE(categories.error().message.startsWith(QStringLiteral("خطأ في جلب الفئات: ")));
    EXPECT_FALSE(repo().getProductCategories());
    const auto images = repo().getCategoryImages();
    ASSERT_FALSE(images);
    // Here the whole message is compared: unlike the reads above, this one adds no cause after its
    // text.
    EXPECT_EQ(images.error().message, QStringLiteral("فشل جلب صور الفئات"));
}

// --- product writes ---------------------------------------------------------

TEST_F(ProductRepositoryTest, SaveCreatesThenUpdatesKeepingFirstTimeAndArabicName) {
    NoticeRecorder notices;
    // The clock is fixed so that created_at can be compared as exact text, milliseconds included.
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    Product product = makeProduct(QStringLiteral("6281000000001"), QStringLiteral("Cola"));
    product.imagePath = QStringLiteral("/photos/cola.png");
    EXPECT_EQ(repo().saveProduct(product), ProductSaveKind::created);
    EXPECT_EQ(column(product.barcode, QStringLiteral("created_at")).toString(),
              QStringLiteral("2026-03-01T09:00:00.000"));
    EXPECT_TRUE(column(product.barcode, QStringLiteral("name_ar")).isNull());

    // A save does not carry the Arabic name, so it is written directly. The update below must then
    // leave it as it is.
    db().execute(QStringLiteral("UPDATE products SET name_ar = 'كولا' WHERE id = ?"), {product.barcode});
    // The second save happens on another day, so an update that wrote created_at again would show
    // in the check on it.
    Clock::setFixed(QDateTime(QDate(2026, 3, 2), QTime(18, 30)));
    product.name = QStringLiteral("Cola Classic");
    product.price = 6;
    product.minPrice = 5;
    product.quantity = 3;
    // Unlike the Arabic name, the image follows the product passed in: an empty path clears the
    // stored one.
    product.imagePath.reset();
    EXPECT_EQ(repo().saveProduct(product), ProductSaveKind::updated);

    const auto stored = repo().getAllProduct();
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->first().name, QStringLiteral("Cola Classic"));
    EXPECT_EQ(stored->first().name_ar, QStringLiteral("كولا"));
    EXPECT_EQ(stored->first().price, 6);
    EXPECT_EQ(stored->first().quantity, 3);
    EXPECT_FALSE(stored->first().imagePath.has_value());
    EXPECT_EQ(column(product.barcode, QStringLiteral("created_at")).toString(),
              QStringLiteral("2026-03-01T09:00:00.000"));
    EXPECT_EQ(notices.events(),
              (QList<DataChangeEvent>{notice(QStringLiteral("product"), QStringLiteral("create"), product.barcode),
                                      notice(QStringLiteral("product"), QStringLiteral("update"), product.barcode)}));
}

TEST_F(ProductRepositoryTest, SaveRefusesAmountsThatAreNotAmountsNegativeStockAndBrokenText) {
    NoticeRecorder notices;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry spoils one field of an otherwise valid product, so a refusal can only come from
    // that field. Infinity and NaN have cases of their own because ordinary comparisons treat them
    // differently: NaN is neither below zero nor above a limit.
    const std::vector<std::pair<const char*, std::function<void(Product&)>>> cases{
        {"negative price", [](Product& p) { p.price = -10; }},
        {"endless price", [=](Product& p) { p.price = inf; }},
        {"minimum price not a number", [=](Product& p) { p.minPrice = nan; }},
        {"negative cost", [](Product& p) { p.wholesalePrice = -1; }},
        {"negative stock", [](Product& p) { p.quantity = -1; }},
        {"half a surrogate pair in the name", [](Product& p) { p.name = QStringLiteral("x") + QChar(0xDC00); }},
        {"blank barcode", [](Product& p) { p.barcode = QStringLiteral("  "); }},
        {"blank name", [](Product& p) { p.name = QStringLiteral(" "); }},
        {"price beyond the money range", [](Product& p) { p.price = 1e15; }},
        {"price near the largest double", [](Product& p) { p.price = 1e308; }},
        {"cost beyond the money range", [](Product& p) { p.wholesalePrice = 1'000'000'000.01; }},
        {"minimum price above the price", [](Product& p) { p.minPrice = p.price + 0.01; }},
        {"negative minimum stock", [](Product& p) { p.minQuantity = -1; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        Product product = makeProduct(QStringLiteral("6281000000001"), QStringLiteral("Cola"));
        // A new product is built for each case and then spoiled, so nothing carries over from one
        // case to the next.
        spoil(product);
        const auto saved = repo().saveProduct(product);
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().message.startsWith(QStringLiteral("فشل حفظ المنتج")));
        // Adding has to refuse the same input as saving, since either one could otherwise create
        // the row.
        EXPECT_FALSE(repo().addProduct(product));
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toInt(), 0);
    EXPECT_TRUE(notices.events().isEmpty());

    // Free of charge and out of stock are amounts like any other.
    Product free = makeProduct(QStringLiteral("6281000000001"), QStringLiteral("Cola"), 0, 0);
    // Sets all three amounts to zero, so the minimum price equals the price. That must pass, while
    // the case above with 0.01 more is refused.
    free.price = free.minPrice = free.wholesalePrice = 0;
    EXPECT_TRUE(repo().saveProduct(free));
}

TEST_F(ProductRepositoryTest, AddingInsertsOnlyAndATakenCodeLeavesItsProductAlone) {
    Product stored = makeProduct(QStringLiteral("1"), QStringLiteral("Cola"), 7, 2, QStringLiteral("Drinks"));
    stored.name_ar = QStringLiteral("كولا");
    stored.imagePath = QStringLiteral("/photos/cola.png");
    seed({stored});
    // The whole row is taken before the clash, so a change to any column shows, including those
    // that addProduct would not be expected to write.
    const QVariantMap before = storedRow(QStringLiteral("1"));
    NoticeRecorder notices;

    // Name, stock, minimum and category all differ from the stored product, so even a partial
    // overwrite would be noticed.
    const auto clash =
        repo().addProduct(makeProduct(QStringLiteral("1"), QStringLiteral("Water"), 99, 0, QStringLiteral("Other")));
    ASSERT_FALSE(clash);
    EXPECT_TRUE(clash.error().isCache());
    EXPECT_EQ(clash.error().message, QStringLiteral("فشل حفظ المنتج"));
    EXPECT_EQ(storedRow(QStringLiteral("1")), before);
    EXPECT_TRUE(notices.events().isEmpty());

    ASSERT_TRUE(repo().addProduct(makeProduct(QStringLiteral("2"), QStringLiteral("Water"))));
    EXPECT_EQ(column(QStringLiteral("2"), QStringLiteral("name")).toString(), QStringLiteral("Water"));
    EXPECT_EQ(notices.events(),
              QList<DataChangeEvent>{notice(QStringLiteral("product"), QStringLiteral("create"), QStringLiteral("2"))});
}

// Another till (or a writer that sends no notice) sold some since the caller
// read the product: the restock adds to what is stored now.
TEST_F(ProductRepositoryTest, AddStockAddsToTheStoredStockAndTouchesNothingElse) {
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cola"), 3, 5)});
    // The stock drops from 3 to 1 behind the repository. Adding 10 must then give 11; a restock
    // that worked from the earlier 3 would write 13.
    db().execute(QStringLiteral("UPDATE products SET stock = 1, price = 20 WHERE id = '1'"));
    QVariantMap before = storedRow(QStringLiteral("1"));
    NoticeRecorder notices;

    EXPECT_EQ(repo().addStock(QStringLiteral("1"), 10), 11);

    QVariantMap after = storedRow(QStringLiteral("1"));
    // take() returns the stock and removes it from the map. With it removed from both maps, the
    // comparison covers each remaining column.
    EXPECT_EQ(after.take(QStringLiteral("stock")).toInt(), 11);
    before.remove(QStringLiteral("stock"));
    EXPECT_EQ(after, before);  // the price written meanwhile included
    EXPECT_EQ(notices.events(),
              QList<DataChangeEvent>{notice(QStringLiteral("product"), QStringLiteral("update"), QStringLiteral("1"))});
}

TEST_F(ProductRepositoryTest, AddStockFailsForAGoneProductOrAStockTooLargeToHold) {
    // The stock starts at 2147483644, three below the largest int, so adding 4 is the first amount
    // that no longer fits and adding 3 the last that does.
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cola"), std::numeric_limits<int>::max() - 3, 5)});
    NoticeRecorder notices;
    // Zero and negative amounts are refused as well, so this call can only raise the stock. The
    // last case would overflow even 64 bits, where SQLite's + goes over to floating point instead
    // of failing, so it cannot be left to the database to notice.
    const struct {
        const char* name;
        QString barcode;
        qint64 units;
    } cases[] = {{"gone", QStringLiteral("2"), 5},
                 {"taking stock away", QStringLiteral("1"), -1000},
                 {"nothing to add", QStringLiteral("1"), 0},
                 {"past the largest stock", QStringLiteral("1"), 4},
                 {"past what SQLite counts in", QStringLiteral("1"), std::numeric_limits<qint64>::max()}};
    for (const auto& c : cases) {
        const auto result = repo().addStock(c.barcode, c.units);
        ASSERT_FALSE(result) << c.name;
        EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("فشل تحديث المخزون"))) << c.name;
    }
    EXPECT_EQ(column(QStringLiteral("1"), QStringLiteral("stock")).toInt(), std::numeric_limits<int>::max() - 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toInt(), 1);
    EXPECT_TRUE(notices.events().isEmpty());
    // The exact limit is accepted, and on the same row, which shows that the refused calls left it
    // usable.
    EXPECT_EQ(repo().addStock(QStringLiteral("1"), 3), std::numeric_limits<int>::max());
}

TEST_F(ProductRepositoryTest, DeletingOrRenamingWhatIsGoneFailsWithoutNotices) {
    // Only Drinks has a category row. The product below names Juice, which has none, so the rename
    // finds products but no category to rename.
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Drinks"), std::nullopt));
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cola"), 10, 5, QStringLiteral("Juice"))});
    NoticeRecorder notices;

    const auto deleted = repo().deleteProduct(QStringLiteral("2"));
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error().message, QStringLiteral("فشل حذف المنتج"));

    // Products may still name a category whose row went; they stay as they are.
    const auto renamed = repo().renameCategory(QStringLiteral("Juice"), QStringLiteral("Fresh"), std::nullopt);
    ASSERT_FALSE(renamed);
    EXPECT_EQ(renamed.error().message, QStringLiteral("فشل تعديل اسم الفئة"));
    EXPECT_EQ(column(QStringLiteral("1"), QStringLiteral("category_id")).toString(), QStringLiteral("Juice"));
    EXPECT_EQ(repo().getAllCategory().value(), QStringList{QStringLiteral("Drinks")});
    EXPECT_TRUE(notices.events().isEmpty());
}

TEST_F(ProductRepositoryTest, WritesOnAClosedStoreFailWithoutNotices) {
    NoticeRecorder notices;
    // The recorder is already listening when the store closes, so a notice sent before the write
    // was known to have worked would be caught.
    store().close();
    const auto saved = repo().saveProduct(makeProduct(QStringLiteral("1"), QStringLiteral("Cola")));
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().isCache());
    // The messages are compared whole: when the store fails, a write gives just its own text,
    // whereas the read errors checked earlier carry the store's cause after theirs.
    EXPECT_EQ(saved.error().message, QStringLiteral("فشل حفظ المنتج"));
    const auto added = repo().addProduct(makeProduct(QStringLiteral("1"), QStringLiteral("Cola")));
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error().message, QStringLiteral("فشل حفظ المنتج"));
    const auto restocked = repo().addStock(QStringLiteral("1"), 5);
    ASSERT_FALSE(restocked);
    EXPECT_EQ(restocked.error().message, QStringLiteral("فشل تحديث المخزون"));
    const auto deleted = repo().deleteProduct(QStringLiteral("1"));
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error().message, QStringLiteral("فشل حذف المنتج"));
    const auto category = repo().saveCategory(QStringLiteral("Drinks"), std::nullopt);
    ASSERT_FALSE(category);
    EXPECT_EQ(category.error().message, QStringLiteral("فشل حفظ الفئة"));
    EXPECT_TRUE(notices.events().isEmpty());
}

TEST_F(ProductRepositoryTest, DeleteRemovesTheRowAndExistsFollows) {
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Cola")),
          makeProduct(QStringLiteral("2"), QStringLiteral("Water"))});
    NoticeRecorder notices;
    // The result is compared with a plain bool, so a failed read would equal neither true nor
    // false and would not pass for "does not exist".
    EXPECT_EQ(repo().productExists(QStringLiteral("1")), true);
    ASSERT_TRUE(repo().deleteProduct(QStringLiteral("1")));
    EXPECT_EQ(repo().productExists(QStringLiteral("1")), false);
    EXPECT_EQ(repo().productExists(QStringLiteral("2")), true);
    EXPECT_EQ(
        notices.events(),
        (QList<DataChangeEvent>{notice(QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("1"))}));
}

// --- categories -------------------------------------------------------------

TEST_F(ProductRepositoryTest, CategoriesKeepStoredOrderAndTheirImages) {
    NoticeRecorder notices;
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Shawarma"), QStringLiteral("/img/shawarma.png")));
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Drinks"), std::nullopt));
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Burger & Sauce"), QStringLiteral("/img/burger.png")));
    // The three names are not in alphabetical order, so this list can only come from the order in
    // which they were saved.
    EXPECT_EQ(repo().getAllCategory().value(),
              (QStringList{QStringLiteral("Shawarma"), QStringLiteral("Drinks"), QStringLiteral("Burger & Sauce")}));

    // Saving an existing name replaces its image.
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Shawarma"), std::nullopt));
    const auto images = repo().getCategoryImages();
    ASSERT_TRUE(images);
    // The size is needed beside the next check: value() also gives an empty optional for a key
    // that is not in the map, so only the count shows that a category without an image still has
    // its entry.
    EXPECT_EQ(images->size(), 3);
    EXPECT_EQ(images->value(QStringLiteral("Shawarma")), std::nullopt);
    EXPECT_EQ(images->value(QStringLiteral("Burger & Sauce")), QStringLiteral("/img/burger.png"));
    // Four saves give four notices for three categories. Saving an existing name is announced as a
    // create, just like the first time.
    EXPECT_EQ(notices.events().size(), 4);
    EXPECT_EQ(notices.events().last(),
              (notice(QStringLiteral("category"), QStringLiteral("create"), QStringLiteral("Shawarma"))));
}

TEST_F(ProductRepositoryTest, ACategoryWithoutANameIsRefused) {
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Drinks"), std::nullopt));
    NoticeRecorder notices;
    // A null string and one of spaces only are both refused, so the name is judged by what is left
    // once blanks are ignored.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        const auto saved = repo().saveCategory(blank, std::nullopt);
        ASSERT_FALSE(saved);
        EXPECT_TRUE(saved.error().message.startsWith(QStringLiteral("فشل حفظ الفئة")));
        EXPECT_FALSE(repo().renameCategory(QStringLiteral("Drinks"), blank, std::nullopt));
    }
    EXPECT_EQ(*repo().getAllCategory(), QStringList{QStringLiteral("Drinks")});
    EXPECT_TRUE(notices.events().isEmpty());
}

TEST_F(ProductRepositoryTest, RenameMovesProductsAndClashChangesNothing) {
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Juice"), QStringLiteral("/img/juice.png")));
    ASSERT_TRUE(repo().saveCategory(QStringLiteral("Drinks"), std::nullopt));
    seed({makeProduct(QStringLiteral("1"), QStringLiteral("Orange"), 10, 5, QStringLiteral("Juice")),
          makeProduct(QStringLiteral("2"), QStringLiteral("Mango"), 10, 5, QStringLiteral("Juice")),
          makeProduct(QStringLiteral("3"), QStringLiteral("Cola"), 10, 5, QStringLiteral("Drinks"))});
    NoticeRecorder notices;

    // Drinks already exists, so the rename must fail as a whole: row, image, products and notices
    // are checked one after another to show that none of them moved.
    const auto clash = repo().renameCategory(QStringLiteral("Juice"), QStringLiteral("Drinks"), std::nullopt);
    ASSERT_FALSE(clash);
    EXPECT_TRUE(clash.error().isCache());
    EXPECT_EQ(clash.error().message, QStringLiteral("فشل تعديل اسم الفئة"));
    EXPECT_EQ(repo().getAllCategory().value(), (QStringList{QStringLiteral("Juice"), QStringLiteral("Drinks")}));
    EXPECT_EQ(repo().getCategoryImages()->value(QStringLiteral("Juice")), QStringLiteral("/img/juice.png"));
    EXPECT_EQ(page(kAll, QStringLiteral("Juice"), 0).size(), 2);
    EXPECT_TRUE(notices.events().isEmpty());

    ASSERT_TRUE(repo().renameCategory(QStringLiteral("Juice"), QStringLiteral("Fresh Juice"),
                                      QStringLiteral("/img/fresh.png")));
    // The renamed category keeps its place ahead of Drinks, so it is the same row updated and not
    // one deleted and added at the end.
    EXPECT_EQ(repo().getAllCategory().value(), (QStringList{QStringLiteral("Fresh Juice"), QStringLiteral("Drinks")}));
    // The id of a category row is its name, so a rename has to change both columns.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT id FROM categories WHERE name = 'Fresh Juice'")).toString(),
              QStringLiteral("Fresh Juice"));
    EXPECT_EQ(repo().getCategoryImages()->value(QStringLiteral("Fresh Juice")), QStringLiteral("/img/fresh.png"));
    // The products come back by name, Mango before Orange, which is why barcode 2 leads.
    EXPECT_EQ(barcodesOf(page(kAll, QStringLiteral("Fresh Juice"), 0)),
              (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_TRUE(page(kAll, QStringLiteral("Juice"), 0).isEmpty());
    // One notice names the category by its new name; a single product notice without an id then
    // stands for the products that moved, instead of one notice for each.
    EXPECT_EQ(notices.events(), (QList<DataChangeEvent>{notice(QStringLiteral("category"), QStringLiteral("update"),
                                                               QStringLiteral("Fresh Juice")),
                                                        notice(QStringLiteral("product"), QStringLiteral("update"))}));
}

// Adds a fixed set of categories on top of the empty store: Juice with two products, Drinks with
// one, and Empty with none. The tests rely on these numbers.
class CategoryDeleteTest : public ProductRepositoryTest {
protected:
    void SetUp() override {
        ProductRepositoryTest::SetUp();
        ASSERT_TRUE(repo().saveCategory(QStringLiteral("Juice"), std::nullopt));
        ASSERT_TRUE(repo().saveCategory(QStringLiteral("Drinks"), std::nullopt));
        ASSERT_TRUE(repo().saveCategory(QStringLiteral("Empty"), std::nullopt));
        // Orange carries an Arabic name and a photo so that the move test can tell a changed
        // category from a product written anew.
        Product orange = makeProduct(QStringLiteral("1"), QStringLiteral("Orange"), 10, 5, QStringLiteral("Juice"));
        orange.name_ar = QStringLiteral("برتقال");
        orange.imagePath = QStringLiteral("/photos/orange.png");
        seed({orange, makeProduct(QStringLiteral("2"), QStringLiteral("Mango"), 10, 5, QStringLiteral("Juice")),
              makeProduct(QStringLiteral("3"), QStringLiteral("Cola"), 10, 5, QStringLiteral("Drinks"))});
    }
    int productCount() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM products")).toInt(); }
};

TEST_F(CategoryDeleteTest, InUseWithoutOptionsIsRefusedAndChangesNothing) {
    NoticeRecorder notices;
    // The second argument forces the delete and the third names a category to move the products
    // to. With neither given, a category that still has products must stay.
    const auto result = repo().deleteCategory(QStringLiteral("Juice"), false, std::nullopt);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCache());
    EXPECT_EQ(
        result.error().message,
        QStringLiteral("لا يمكنك حذف الفئة لأنها تحتوي على منتجات. الرجاء اختيار فئة جديدة لإعادة تعيين المنتجات أو "
                       "استخدام الحذف القسري."));
    // An empty target counts as none.
    EXPECT_TRUE(repo().deleteCategory(QStringLiteral("Juice"), false, QString()).error().isCache());
    EXPECT_EQ(repo().getAllCategory()->size(), 3);
    EXPECT_EQ(productCount(), 3);
    EXPECT_TRUE(notices.events().isEmpty());
}

TEST_F(CategoryDeleteTest, ForceDeletesItsProductsWithIt) {
    NoticeRecorder notices;
    ASSERT_TRUE(repo().deleteCategory(QStringLiteral("Juice"), true, std::nullopt));
    EXPECT_EQ(repo().getAllCategory().value(), (QStringList{QStringLiteral("Drinks"), QStringLiteral("Empty")}));
    EXPECT_EQ(barcodesOf(repo().getAllProduct().value()), QStringList{QStringLiteral("3")});
    // Each deleted product is announced by its own barcode, in stored order, and the list holds no
    // notice for the category itself.
    EXPECT_EQ(notices.events(), (QList<DataChangeEvent>{
                                    notice(QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("1")),
                                    notice(QStringLiteral("product"), QStringLiteral("delete"), QStringLiteral("2"))}));
}

TEST_F(CategoryDeleteTest, MoveKeepsPhotosAndArabicNames) {
    NoticeRecorder notices;
    ASSERT_TRUE(repo().deleteCategory(QStringLiteral("Juice"), false, QStringLiteral("Drinks")));
    EXPECT_EQ(repo().getAllCategory().value(), (QStringList{QStringLiteral("Drinks"), QStringLiteral("Empty")}));
    const auto drinks = page(kAll, QStringLiteral("Drinks"), 0);
    // By name the order is Cola, Mango, Orange, so the last entry is the product with the photo
    // and the Arabic name checked next.
    EXPECT_EQ(barcodesOf(drinks), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(drinks.last().name_ar, QStringLiteral("برتقال"));
    EXPECT_EQ(drinks.last().imagePath, QStringLiteral("/photos/orange.png"));
    // The creation time is still that of the seeded row, which a move done by deleting and
    // inserting with a new time would have lost.
    EXPECT_EQ(column(QStringLiteral("1"), QStringLiteral("created_at")).toString(),
              QStringLiteral("2026-01-01T08:00:00.000"));
    EXPECT_EQ(notices.events().size(), 2);
    EXPECT_EQ(notices.events().first().action, QStringLiteral("update"));
}

TEST_F(CategoryDeleteTest, EmptyCategoryAlwaysGoes) {
    ASSERT_TRUE(repo().deleteCategory(QStringLiteral("Empty"), false, std::nullopt));
    // A name without a category row and without products succeeds too, even with force and a
    // target both given. The checks after it show that this touched nothing else.
    ASSERT_TRUE(repo().deleteCategory(QStringLiteral("NoRow"), true, QStringLiteral("Drinks")));
    EXPECT_EQ(repo().getAllCategory().value(), (QStringList{QStringLiteral("Juice"), QStringLiteral("Drinks")}));
    EXPECT_EQ(productCount(), 3);
}

TEST_F(CategoryDeleteTest, SameTargetFailsBeforeAnythingIsRead) {
    store().close();  // a read would fail with another message
    const auto result = repo().deleteCategory(QStringLiteral("Juice"), false, QStringLiteral("Juice"));
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isNetwork());
    EXPECT_EQ(result.error().message, QStringLiteral("لا يمكن إعادة تعيين المنتجات إلى نفس الفئة."));

    // With the store still closed, a request that passes the check on the target goes on to read
    // the products and fails there. The different message proves that the refusal above came
    // before any read.
    const auto unreadable = repo().deleteCategory(QStringLiteral("Juice"), true, std::nullopt);
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().isNetwork());
    EXPECT_EQ(unreadable.error().message, QStringLiteral("خطأ في جلب المنتجات"));
}

TEST_F(CategoryDeleteTest, FailureHalfWayLeavesProductsAndCategoryAsTheyWere) {
    // The category row refuses to go, after its products were already handled.
    db().execute(
        QStringLiteral("CREATE TRIGGER keep_juice BEFORE DELETE ON categories WHEN old.name = 'Juice' "
                       "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    // Forcing deletes the two products first, and the other way moves them to Drinks first, so
    // both ways have work to undo. RAISE(ABORT) takes back only the statement it stops; the
    // earlier product changes vanish only if the whole delete runs in one transaction.
    for (const bool force : {true, false}) {
        NoticeRecorder notices;
        const auto result = repo().deleteCategory(QStringLiteral("Juice"), force,
                                                  force ? std::nullopt : std::optional(QStringLiteral("Drinks")));
        ASSERT_FALSE(result);
        EXPECT_TRUE(result.error().isNetwork());
        EXPECT_EQ(result.error().message, QStringLiteral("خطأ في حذف الفئة"));
        // Both products are back under Juice after each round, which the second round also needs
        // as its starting point.
        EXPECT_EQ(barcodesOf(page(kAll, QStringLiteral("Juice"), 0)),
                  (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        EXPECT_EQ(repo().getAllCategory()->size(), 3);
        // The product steps had already run when the delete failed, so notices may only go out
        // once the transaction has been committed.
        EXPECT_TRUE(notices.events().isEmpty());
    }
}

TEST_F(ProductRepositoryTest, ImportWithoutSampleFileFailsWithItsMessage) {
    NoticeRecorder notices;
    const auto result = repo().importDemoData();
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCache());
    // The cause after the message ends in the file's path, which differs from run to run with the
    // temporary directory, so only the fixed beginning is compared.
    EXPECT_TRUE(result.error().message.startsWith(QStringLiteral("فشل إستيراد البيانات التجريبية: Cannot read ")));
    EXPECT_TRUE(notices.events().isEmpty());
}

}  // namespace
