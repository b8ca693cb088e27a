/*
 * Builds and caches a SQLite store filled with a year of invented supermarket data, the same rows
 * on every build. cachedDatabase names the store by kVersion and a digest of the schema, and on a
 * miss has generate fill it in a scratch folder that is renamed into place when complete. Inside
 * generate, a Writer inserts catalogue, accounts, then day after day of sales through prepared
 * statements, and the derived tables are rebuilt afterwards. now, openDayId and barcode compute
 * their answers from the constants the Writer uses, without reading the file, so both sides must
 * change together.
 */
#include "scale/scale_fixture.h"

#include "core/auth/password_hasher.h"
#include "core/data/sqlite/sqlite_manager.h"
#include "support/sqlite_manager_test_access.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef TALLORA_SCALE_CACHE_DIR
#define TALLORA_SCALE_CACHE_DIR ""
#endif

namespace ScaleFixture {
namespace {

// Products, accounts and the store settings carry fixed dates of December 2024, so they predate
// the first sale only while this is 2025 or later.
constexpr int kFirstYear = 2025;
constexpr int kRefundEvery = 200;  // the 200th sale of a day's run refunds one unit of the sale before it
// Popular means the lowest catalogue indexes: 0 to 4999, or the whole catalogue when it is
// smaller.
constexpr int kPopularProducts = 5000;
// The other 40 percent draw from the whole catalogue, popular products included, so with 100,000
// products about 62 percent of the catalogue lines land on a popular one.
constexpr int kPopularShare = 60;  // percent of lines that sell one of the popular products
// The opening hour is part of each business day's id, so writeDay and openDayId must both take it
// from here.
constexpr int kOpenHour = 7;
constexpr int kCloseHour = 22;
constexpr int kCloseMinute = 30;

// A mix of the position's bits: the same index always gives the same value.
quint64 mix(quint64 x) {
    // Unsigned arithmetic wraps by definition, so the result is the same on every platform, which
    // a library random distribution would not promise.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
// Draws a separate value for each purpose from one position: callers pass a different small b for
// line count, discount, payment and so on. The two arguments are treated differently, so mix(1, 2)
// and mix(2, 1) differ. Changing a b changes the generated rows.
quint64 mix(quint64 a, quint64 b) { return mix(a * 0x100000001B3ull ^ mix(b)); }

// Amounts are doubles, so they are rounded after each multiplication or sum, to keep stray binary
// fractions out of the stored values.
double cents(double amount) { return std::round(amount * 100.0) / 100.0; }

// The price is that of the 500g pack before the brand's factor; productAt scales it for the other
// packs.
struct Kind {
    const char* en;
    const char* ar;
    const char* category;
    double price;
};

// Fifty kinds of goods in eleven aisles; brands, variants and sizes make
// 100,000 different names of them.
const std::array<Kind, 50> kKinds{{
    {"Milk", "حليب", "Dairy", 6.5},
    {"Laban", "لبن", "Dairy", 5.0},
    {"Yoghurt", "زبادي", "Dairy", 3.5},
    {"Cheese Slices", "شرائح جبن", "Dairy", 12.0},
    {"Butter", "زبدة", "Dairy", 18.0},
    {"Eggs", "بيض", "Dairy", 16.0},
    {"Bread", "خبز", "Bakery", 4.0},
    {"Croissant", "كرواسون", "Bakery", 3.0},
    {"Rice", "أرز", "Grocery", 45.0},
    {"Flour", "دقيق", "Grocery", 12.0},
    {"Sugar", "سكر", "Grocery", 9.0},
    {"Tea", "شاي", "Beverages", 15.0},
    {"Coffee", "قهوة", "Beverages", 28.0},
    {"Cola", "كولا", "Beverages", 2.5},
    {"Orange Juice", "عصير برتقال", "Beverages", 7.0},
    {"Water", "ماء", "Beverages", 1.5},
    {"Chips", "شيبس", "Snacks", 3.0},
    {"Biscuits", "بسكويت", "Snacks", 4.0},
    {"Chocolate", "شوكولاتة", "Snacks", 5.0},
    {"Dates", "تمر", "Grocery", 25.0},
    {"Olive Oil", "زيت زيتون", "Grocery", 35.0},
    {"Tomato Paste", "معجون طماطم", "Canned", 3.0},
    {"Tuna", "تونة", "Canned", 8.0},
    {"Beans", "فول", "Canned", 4.0},
    {"Chicken", "دجاج", "Frozen", 22.0},
    {"Beef Burger", "برجر لحم", "Frozen", 19.0},
    {"Fries", "بطاطس مقلية", "Frozen", 11.0},
    {"Ice Cream", "آيس كريم", "Frozen", 9.0},
    {"Shampoo", "شامبو", "Personal Care", 17.0},
    {"Soap", "صابون", "Personal Care", 4.0},
    {"Toothpaste", "معجون أسنان", "Personal Care", 9.0},
    {"Tissues", "مناديل", "Household", 12.0},
    {"Detergent", "منظف غسيل", "Household", 24.0},
    {"Dish Soap", "سائل صحون", "Household", 8.0},
    {"Bleach", "مبيض", "Household", 7.0},
    {"Diapers", "حفاضات", "Baby", 55.0},
    {"Baby Milk", "حليب أطفال", "Baby", 70.0},
    {"Apples", "تفاح", "Produce", 8.0},
    {"Bananas", "موز", "Produce", 6.0},
    {"Tomatoes", "طماطم", "Produce", 5.0},
    {"Cucumbers", "خيار", "Produce", 4.0},
    {"Onions", "بصل", "Produce", 3.0},
    {"Potatoes", "بطاطس", "Produce", 4.0},
    {"Lemons", "ليمون", "Produce", 7.0},
    {"Honey", "عسل", "Grocery", 40.0},
    {"Jam", "مربى", "Grocery", 10.0},
    {"Pasta", "معكرونة", "Grocery", 4.0},
    {"Noodles", "نودلز", "Grocery", 1.5},
    {"Ketchup", "كاتشب", "Grocery", 6.0},
    {"Mayonnaise", "مايونيز", "Grocery", 9.0},
}};

// productAt divides by 2500 to pick one of exactly 40 brands, and a brand's place in the list also
// sets its price level, so reordering the list changes prices as well as names.
const std::array<std::pair<const char*, const char*>, 40> kBrands{{
    {"Sunvale", "سنفيل"},
    {"Oasis Farm", "مزرعة الواحة"},
    {"Dune", "الكثبان"},
    {"Palmgrove", "بستان النخيل"},
    {"Redsea", "البحر الأحمر"},
    {"Najd Fields", "حقول نجد"},
    {"Qamar", "قمر"},
    {"Zahra", "زهرة"},
    {"Marwa", "مروة"},
    {"Safa", "صفا"},
    {"Wadi", "وادي"},
    {"Hilal", "هلال"},
    {"Jazeera", "جزيرة"},
    {"Rimal", "رمال"},
    {"Nakheel", "نخيل"},
    {"Sahra", "صحراء"},
    {"Barakah", "بركة"},
    {"Noor", "نور"},
    {"Yasmin", "ياسمين"},
    {"Lulu", "لؤلؤ"},
    {"Amal", "أمل"},
    {"Ward", "ورد"},
    {"Sahel", "ساحل"},
    {"Jabal", "جبل"},
    {"Nahr", "نهر"},
    {"Fajr", "فجر"},
    {"Shams", "شمس"},
    {"Bayt", "بيت"},
    {"Khair", "خير"},
    {"Reef", "ريف"},
    {"Tala", "طلة"},
    {"Dana", "دانة"},
    {"Sidra", "سدرة"},
    {"Ghaf", "غاف"},
    {"Areej", "أريج"},
    {"Hala", "هلا"},
    {"Rawda", "روضة"},
    {"Maha", "مها"},
    {"Sarab", "سراب"},
    {"Tamr", "تمر الخير"},
}};

const std::array<std::pair<const char*, const char*>, 10> kVariants{{
    {"Classic", "كلاسيك"},
    {"Light", "لايت"},
    {"Organic", "عضوي"},
    {"Family", "عائلي"},
    {"Premium", "فاخر"},
    {"Spicy", "حار"},
    {"Fresh", "طازج"},
    {"Value", "اقتصادي"},
    {"Extra", "إكسترا"},
    {"Mini", "ميني"},
}};

struct Pack {
    const char* en;
    const char* ar;
    double factor;
};
const std::array<Pack, 5> kPacks{{
    {"250g", "٢٥٠ جم", 0.6},
    {"500g", "٥٠٠ جم", 1.0},
    {"1kg", "١ كجم", 1.8},
    {"2kg", "٢ كجم", 3.2},
    {"Pack of 6", "عبوة ٦", 4.5},
}};

// The username also serves as the account's id, which is what the sales rows store as user_id.
struct Cashier {
    const char* username;
    const char* name;
};
const std::array<Cashier, 4> kCashiers{{
    {"cashier1", "سارة"},
    {"cashier2", "خالد"},
    {"cashier3", "نورة"},
    {"cashier4", "فهد"},
}};
const char* const kManagerName = "مدير النظام";

// The id doubles as the barcode, in the products table and on the sale lines alike.
struct ProductRow {
    std::string id;
    std::string name;  // as sold: the Arabic name when there is one
    std::string nameEn;
    double price = 0;
    double cost = 0;
};

// What product `index` is; the catalogue and the sale lines both read it.
ProductRow productAt(int index) {
    // 7919 shares no factor with 100,000, so indexes 0 to 99,999 each get a different combo, and
    // neighbours in the catalogue differ in name. The combo is then split into brand, kind,
    // variant and pack: 40 x 50 x 10 x 5 = 100,000. Index 1 gives 7919: brand 3, kind 8, variant
    // 3, pack 4, so "Palmgrove Rice Family Pack of 6". From index 100,000 on the names repeat.
    const int combo = static_cast<int>((qint64(index) * 7919) % 100'000);
    const auto& brand = kBrands[combo / 2500];
    const Kind& kind = kKinds[(combo / 50) % 50];
    const auto& variant = kVariants[(combo / 5) % 10];
    const Pack& pack = kPacks[combo % 5];
    ProductRow row;
    row.id = barcode(index).toStdString();
    row.nameEn = std::string(brand.first) + ' ' + kind.en + ' ' + variant.first + ' ' + pack.en;
    // The same test as hasArabicName, which decides whether the catalogue stores name_ar; if the
    // two parted, sale lines would carry a name the catalogue does not show.
    const bool hasArabic = index % 10 != 7;
    row.name =
        hasArabic ? std::string(kind.ar) + ' ' + brand.second + ' ' + variant.second + ' ' + pack.ar : row.nameEn;
    // Runs from 0.85 for the first brand to 1.15 for the last, the 39 being the highest brand
    // position.
    const double brandFactor = 0.85 + 0.3 * (combo / 2500) / 39.0;
    // Prices are rounded to a quarter and never fall below 0.50. For index 1: 45 x 4.5 x 0.873 is
    // about 176.80, which becomes 176.75, and the cost 127.26.
    row.price = std::max(0.5, std::round(kind.price * pack.factor * brandFactor * 4.0) / 4.0);
    row.cost = cents(row.price * 0.72);
    return row;
}

bool hasArabicName(int index) { return index % 10 != 7; }

// "yyyy-MM-ddTHH:mm:ss.zzz" of a day and a moment of it, as the store writes times.
std::string stamp(const QDate& day, qint64 msOfDay) {
    // The text takes 23 characters for a four-digit year. Every field is zero-padded, so sorting
    // the texts also sorts the times.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", day.year(), day.month(), day.day(),
                  int(msOfDay / 3'600'000), int(msOfDay / 60'000 % 60), int(msOfDay / 1000 % 60), int(msOfDay % 1000));
    return text;
}

// Business days are named by their opening moment in milliseconds; the
// moment is read as UTC so the names do not depend on the machine's zone.
qint64 epochMs(const QDate& day, qint64 msOfDay) {
    // 1 January 2025 at 07:00 gives 1735714800000, the id of the first business day.
    return QDateTime(day, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() + msOfDay;
}

std::string money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return text;
}

// A version-4 id whose first digits count up: the entries land at the end of
// their key's index instead of all over it, which keeps the build quick.
std::string uuidAt(quint64 index) {
    // The first group is index * 4099 cut to 32 bits. It rises up to index 1,047,808 and then
    // wraps; since 4099 is odd the ids still stay distinct after that, but they no longer arrive
    // in key order. The other groups are mixed bits, with the 4 and the 8 to b that mark a
    // version-4 id.
    const quint64 b = mix(index, 0xB0B);
    char text[40];
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", unsigned(index * 4099),
                  unsigned(mix(index) & 0xFFFF), unsigned((b >> 52) & 0xFFF), unsigned(0x8000 | ((b >> 36) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

// One prepared INSERT run many times. Texts are kept until the row is
// written, so SQLite reads them in place instead of copying each one.
class Insert {
public:
    // If the prepare fails the constructor throws and the destructor does not run; SQLite leaves
    // the statement null in that case, so nothing is leaked. The text slots are sized once, one
    // per parameter, and must not be resized later, since bound pointers lead into them.
    Insert(sqlite3* db, const char* sql) : m_db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) fail(sql);
        m_texts.resize(sqlite3_bind_parameter_count(m_stmt));
    }
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert&) = delete;
    Insert& operator=(const Insert&) = delete;

    // Values are bound by position, in the order of the calls, so a chain must follow the column
    // order of its INSERT. The string moves into the slot of its parameter and stays there
    // untouched until the same slot is filled for the next row, which is what SQLITE_STATIC
    // demands.
    Insert& text(std::string value) {
        std::string& kept = m_texts.at(m_next);
        kept = std::move(value);
        check(sqlite3_bind_text(m_stmt, ++m_next, kept.data(), int(kept.size()), SQLITE_STATIC));
        return *this;
    }
    Insert& real(double value) {
        check(sqlite3_bind_double(m_stmt, ++m_next, value));
        return *this;
    }
    Insert& whole(qint64 value) {
        check(sqlite3_bind_int64(m_stmt, ++m_next, value));
        return *this;
    }
    Insert& null() {
        check(sqlite3_bind_null(m_stmt, ++m_next));
        return *this;
    }
    void run() {
        // A plain INSERT returns no rows, so anything but SQLITE_DONE is an error, such as a
        // broken constraint.
        if (sqlite3_step(m_stmt) != SQLITE_DONE) fail("step");
        // Reset keeps the old bindings: a parameter skipped in the next row would silently repeat
        // this row's value. Each row therefore binds every parameter, with null() where there is
        // no value.
        sqlite3_reset(m_stmt);
        m_next = 0;
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail("bind");
    }
    [[noreturn]] void fail(const char* what) {
        // The message is that of the connection's latest call, so this has to run before anything
        // else touches the database.
        throw std::runtime_error(std::string("scale fixture: ") + what + ": " + sqlite3_errmsg(m_db));
    }

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<std::string> m_texts;
    int m_next = 0;
};

// Fills the tables row by row, keeping one prepared statement per table. The serials and the
// activity count run on from day to day and become part of the ids, so days must be written in
// order and write() may run only once per store. It must be destroyed before the connection
// closes, as its statements belong to it.
class Writer {
public:
    Writer(sqlite3* db, const Size& size)
        : m_size(size),
          m_product(db,
                    "INSERT INTO products (id, name, barcode, category_id, price, wholesale_price, min_price, stock, "
                    "min_stock, is_active, image_path, created_at, name_ar) VALUES (?,?,?,?,?,?,?,?,?,?,NULL,?,?)"),
          m_category(db, "INSERT INTO categories (id, name, sort_order, image_path) VALUES (?, ?, 0, NULL)"),
          m_user(db,
                 "INSERT INTO users (id, username, display_name, password_hash, role, is_active, photo_path, "
                 "created_at) VALUES (?, ?, ?, ?, ?, 1, NULL, '2024-12-01T08:00:00.000')"),
          m_session(db,
                    "INSERT INTO sessions (id, open_time, close_time, user_id, user_name, opening_balance, "
                    "closing_balance, is_open, shift_name, closed_by_user_name, closed_by_user_id) "
                    "VALUES (?,?,?,?,?,500.0,?,?,?,?,?)"),
          m_sale(db,
                 "INSERT INTO sales (id, total, items_count, created_at, cashier_name, user_id, shift_id, "
                 "is_refund, original_sale_id, session_id, date, order_type, table_number, guests_count, "
                 "payment_method, discount_amount) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          m_line(db,
                 "INSERT INTO sale_items (id, sale_id, product_id, product_barcode, product_name, quantity, price, "
                 "subtotal, wholesale_price, refunded_quantity) VALUES (?,?,?,?,?,?,?,?,?,?)"),
          m_activity(db,
                     "INSERT INTO activity_logs (id, type, description, user_name, session_id, timestamp, "
                     "details) VALUES (?,?,?,?,?,?,?)") {}

    // The last day is the open one and gets openDaySales; the rest is spread evenly over the past
    // days, with the remainder going one each to the earliest. Ten past sales over three days make
    // 4, 3 and 3. With a single day pastDays would be zero and the division would fail; generate
    // refuses such a size.
    Summary write(const QString& passwordHash) {
        writeCatalogue();
        writeAccounts(passwordHash);
        const int pastDays = m_size.days - 1;
        const int pastSales = m_size.sales - m_size.openDaySales;
        const QDate first(kFirstYear, 1, 1);
        for (int day = 0; day < m_size.days; ++day) {
            const bool open = day == pastDays;
            const int count = open ? m_size.openDaySales : pastSales / pastDays + (day < pastSales % pastDays ? 1 : 0);
            writeDay(first.addDays(day), day, count, open);
        }
        return m_summary;
    }

private:
    struct Line {
        int product = -1;  // -1: a product deleted from the catalogue since
        std::string id;
        std::string name;
        int quantity = 1;
        double price = 0;
        double cost = 0;
    };

    void writeCatalogue() {
        std::vector<std::string> categories;
        for (int i = 0; i < m_size.products; ++i) {
            const ProductRow row = productAt(i);
            // The same arithmetic as in productAt, so the category fits the kind in the product's
            // name. Both must change together.
            const Kind& kind = kKinds[(qint64(i) * 7919 % 100'000 / 50) % 50];
            const quint64 h = mix(i, 1);
            m_product.text(row.id).text(row.nameEn).text(row.id);
            // A few products were saved before categories existed.
            if (i % 500 == 499) m_product.null();
            else m_product.text(kind.category);
            // Price, cost and lowest allowed price: the last is 85 percent of the price, above the
            // cost at 72 percent.
            m_product.real(row.price).real(row.cost).real(cents(row.price * 0.85));
            // Stock is 0 to 239 and the minimum stock 5 to 20, so some products are out of stock
            // or below their minimum. One product in a hundred, index 57, 157 and so on, is
            // inactive.
            m_product.whole(qint64(h % 240)).whole(5 + qint64(h >> 8) % 16).whole(i % 100 == 57 ? 0 : 1);
            m_product.text(stamp(QDate(2024, 12, 1).addDays(i % 28), 9 * 3'600'000 + (i % 3600) * 1000));
            if (hasArabicName(i)) m_product.text(row.name);
            else m_product.null();
            m_product.run();
            if (std::find(categories.begin(), categories.end(), kind.category) == categories.end())
                categories.emplace_back(kind.category);
        }
        // The category's name is also its id, which is what the products stored as category_id.
        for (const std::string& name : categories) m_category.text(name).text(name).run();
        m_summary.products = m_size.products;
    }

    // The manager and the cashiers share one password hash, so the same password opens each of
    // them.
    void writeAccounts(const QString& passwordHash) {
        const std::string hash = passwordHash.toStdString();
        m_user.text("admin").text("admin").text(kManagerName).text(hash).text("manager").run();
        for (const Cashier& cashier : kCashiers)
            m_user.text(cashier.username).text(cashier.username).text(cashier.name).text(hash).text("cashier").run();
    }

    Line lineFor(quint64 h, int dayIndex) {
        Line line;
        const quint64 pick = mix(h, 7);
        // One line in a thousand sells something that has no row in products, so readers of the
        // sale lines must cope with a missing product.
        if (pick % 1000 == 0) {
            // Sold before the product was taken off the catalogue.
            char id[16];
            std::snprintf(id, sizeof id, "629%010d", int(pick % 50));
            line.id = id;
            line.name = "صنف متوقف " + std::to_string(pick % 50);
            line.price = 9.75;
            line.cost = 6.0;
        } else {
            const int popular = std::min(kPopularProducts, m_size.products);
            // Each choice reads other bits of the one draw, so being popular, the product and the
            // quantity do not follow from one another.
            line.product = int((pick >> 12) % 100) < kPopularShare ? int((pick >> 20) % popular)
                                                                   : int((pick >> 20) % m_size.products);
            const ProductRow row = productAt(line.product);
            line.id = row.id;
            line.name = row.name;
            line.price = row.price;
            // Costs went up at midyear: lines keep the cost of their day.
            line.cost = dayIndex < m_size.days / 2 ? cents(row.cost * 0.97) : row.cost;
        }
        // Twelve lines in a hundred sell 2 to 4 units, the others one; a quantity is never zero,
        // so a refund of one unit is always covered.
        line.quantity = (pick >> 40) % 100 < 12 ? 2 + int((pick >> 48) % 3) : 1;
        return line;
    }

    // The serial runs through the whole year while the month in front of it changes. Five digits
    // are a minimum, not a limit: serial 42 in January 2025 gives SINV-250100042, serial 100,000
    // in February gives SINV-2502100000.
    std::string nextNumber(const char* prefix, int& serial, const QDate& day) {
        char number[32];
        std::snprintf(number, sizeof number, "%s%02d%02d%05d", prefix, day.year() % 100, day.month(), ++serial);
        return number;
    }

    void writeDay(const QDate& day, int dayIndex, int count, bool open) {
        // m_year starts at 0, so the first day passes here too. Serials restart with each year,
        // and the year in the number keeps them apart.
        if (day.year() != m_year) {
            m_year = day.year();
            m_salesSerial = 0;
            m_refundSerial = 0;
        }
        const qint64 opened = kOpenHour * 3'600'000;
        const std::string dayId = std::to_string(epochMs(day, opened));

        activity("sessionOpen", std::string("فتح يوم جديد — ") + kManagerName, kManagerName, dayId, stamp(day, opened),
                 {});
        activity("login", std::string("تسجيل دخول: ") + kManagerName, kManagerName, dayId, stamp(day, opened + 1000),
                 {});

        // Sales run from 08:00 to 22:00, or on the open day from 07:05 until
        // shortly before the fixture's evening.
        const qint64 from = open ? opened + 5 * 60'000 : 8 * 3'600'000;
        // The open day's window ends at 19:55, before the 20:00 that now() reports, so no sale
        // lies in the future. Past days end at 22:00, before the closing at 22:30.
        const qint64 window = open ? 12 * 3'600'000 + 50 * 60'000 : 14 * 3'600'000;
        // A day may have no sales when the store is small, hence the lower bound of 1 on the
        // divisor.
        const qint64 spacing = window / std::max(count, 1);
        double gross = 0;
        double refunds = 0;
        std::string previousId;
        Line previousFirst;
        std::string previousMethod;
        for (int k = 0; k < count; ++k) {
            const quint64 h = mix(quint64(dayIndex) << 32 | quint64(k), 3);
            // The random shift is less than half the spacing, so times keep rising with k and the
            // order of the numbers is the order of the times. With 2,700 sales on a past day the
            // spacing is 18,666 ms and the shift at most 9,332 ms.
            const qint64 at = from + k * spacing + qint64(h % quint64(std::max<qint64>(spacing / 2, 1)));
            const std::string createdAt = stamp(day, at);
            // The till changes hands every 50 sales, and each day starts with the next cashier.
            const Cashier& cashier = kCashiers[(k / 50 + dayIndex) % kCashiers.size()];
            const qint64 micros = epochMs(day, at) * 1000;

            // Refunds take up places in the day's count: k = 199 refunds the sale at k = 198, k =
            // 399 that at 398. The sale written just before has already marked its line as
            // refunded, by the same test on k + 1.
            if (k % kRefundEvery == kRefundEvery - 1 && !previousId.empty()) {
                const std::string id = nextNumber("CN", m_refundSerial, day);
                // One unit at its full line price; a discount on the original sale is not taken
                // into account. The amount is stored as positive, and is_refund tells it from a
                // sale.
                const double total = previousFirst.price;
                refunds += total;
                m_sale.text(id).real(total).whole(1).text(createdAt).text(cashier.name).text(cashier.username);
                m_sale.text(dayId).whole(1).text(previousId).text(dayId).text(createdAt).text("take_away");
                m_sale.whole(0).whole(1).text(previousMethod).real(0.0).run();
                writeLine(id, previousFirst, 1, 0, micros);
                activity("refund", "استرجاع: \u20C1 " + money(total) + " — " + previousId, cashier.name, dayId,
                         stamp(day, at + 3),
                         "{\"originalInvoice\":\"" + previousId + "\",\"total\":" + money(total) + ",\"itemCount\":1}");
                ++m_summary.sales;
                // Forgets the sale, so that no later entry can refund it a second time.
                previousId.clear();
                continue;
            }

            const std::string id = nextNumber("SINV-", m_salesSerial, day);
            const int lineCount = 1 + int(mix(h, 5) % 5);
            std::vector<Line> lines;
            lines.reserve(lineCount);
            double sum = 0;
            for (int l = 0; l < lineCount; ++l) {
                lines.push_back(lineFor(mix(h, 100 + l), dayIndex));
                sum += lines.back().price * lines.back().quantity;
            }
            sum = cents(sum);
            // One sale in twenty gets 5 percent off the whole sum; the lines keep their
            // undiscounted subtotals.
            const double discount = mix(h, 11) % 20 == 0 ? cents(sum * 0.05) : 0.0;
            const double total = cents(sum - discount);
            const quint64 choice = mix(h, 13);
            // Of twenty sales, ten are paid in cash, seven by mada and three by card.
            const char* method = choice % 20 < 10 ? "cash" : choice % 20 < 17 ? "mada" : "card";
            const bool dineIn = (choice >> 8) % 10 == 0;
            gross += total;

            m_sale.text(id).real(total).whole(lineCount).text(createdAt).text(cashier.name).text(cashier.username);
            m_sale.text(dayId).whole(0).null().text(dayId).text(createdAt).text(dineIn ? "dine_in" : "take_away");
            // A dine-in sale has a table from 1 to 24 and one to six guests; a take-away sale has
            // table 0 and one guest.
            m_sale.whole(dineIn ? 1 + qint64((choice >> 16) % 24) : 0)
                .whole(dineIn ? 1 + qint64((choice >> 24) % 6) : 1);
            m_sale.text(method).real(discount).run();
            // The next sale of the run refunds one unit of this one's first line.
            const bool refundedNext = (k + 1) % kRefundEvery == kRefundEvery - 1 && k + 1 < count;
            std::string names;
            for (int l = 0; l < lineCount; ++l) {
                // Only the first line is marked, with one unit, to match the credit note that
                // follows. Adding l to the microseconds keeps the line ids apart when a product
                // occurs twice in one sale.
                writeLine(id, lines[l], lines[l].quantity, l == 0 && refundedNext ? 1 : 0, micros + l);
                // Names go into the JSON unescaped, so the name tables must hold no quotes or
                // backslashes.
                names += (l ? ",\"" : "\"") + lines[l].name + '"';
            }
            std::string upper = method;
            for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
            activity(
                "sale", "عملية بيع: \u20C1 " + money(total) + " — " + upper, cashier.name, dayId, stamp(day, at + 3),
                "{\"total\":" + money(total) + ",\"discount\":" + money(discount) + ",\"paymentMethod\":\"" + method +
                    "\",\"orderType\":\"" + (dineIn ? "dine_in" : "take_away") +
                    "\",\"tableNumber\":0,\"itemCount\":" + std::to_string(lineCount) + ",\"items\":[" + names + "]}");
            ++m_summary.sales;
            previousId = id;
            previousFirst = lines.front();
            previousMethod = method;
        }

        // The session row comes after the day's sales because it needs their sums: a closed day
        // stores gross less refunds as its closing balance, while its closing entry in the
        // activity log names the gross.
        const double net = cents(gross - refunds);
        const qint64 closed = kCloseHour * 3'600'000 + kCloseMinute * 60'000;
        m_session.text(dayId).text(stamp(day, opened));
        // The open day has no closing time, a closing balance of 0 and empty names for who closed
        // it.
        if (open) m_session.null();
        else m_session.text(stamp(day, closed));
        m_session.text(kManagerName).text(kManagerName).real(open ? 0.0 : net).whole(open ? 1 : 0);
        m_session.text("الوردية الصباحية").text(open ? "" : kManagerName).text(open ? "" : "admin").run();
        if (!open) {
            activity("sessionClose", "إغلاق يوم: \u20C1 " + money(gross), kManagerName, dayId, stamp(day, closed), {});
            activity("logout", std::string("تسجيل خروج: ") + kManagerName, kManagerName, dayId,
                     stamp(day, closed + 60'000), {});
        }
    }

    void writeLine(const std::string& saleId, const Line& line, int quantity, int refunded, qint64 micros) {
        // Sale, product and microseconds together make the id, as in
        // SINV-250100001_628..._1735718400000000 for a sale at 08:00 sharp on the first day.
        const std::string lineId = saleId + '_' + line.id + '_' + std::to_string(micros);
        m_line.text(lineId).text(saleId).text(line.id).text(line.id).text(line.name).real(quantity).real(line.price);
        m_line.real(cents(line.price * quantity)).real(line.cost).real(refunded).run();
        ++m_summary.lines;
    }

    void activity(const char* type, const std::string& description, const char* user, const std::string& dayId,
                  const std::string& at, const std::string& details) {
        // The id comes from the running count, so the count must go up exactly once per entry or
        // two entries would share an id.
        m_activity.text(uuidAt(quint64(m_summary.activities))).text(type).text(description).text(user).text(dayId);
        m_activity.text(at);
        if (details.empty()) m_activity.null();
        else m_activity.text(details);
        m_activity.run();
        ++m_summary.activities;
    }

    Size m_size;
    Insert m_product;
    Insert m_category;
    Insert m_user;
    Insert m_session;
    Insert m_sale;
    Insert m_line;
    Insert m_activity;
    Summary m_summary;
    int m_year = 0;
    int m_salesSerial = 0;
    int m_refundSerial = 0;
};

void writeStoreSettings(SqliteConnection& db) {
    // The settings are a single row with a fixed id; a second call would clash with it.
    db.execute(QStringLiteral(
        "INSERT INTO store_settings (id, store_name, store_address, store_phone, store_email, tax_number, logo_path, "
        "language, created_at, updated_at, vat_rate, invoice_language, auto_print_receipt, auto_lock_minutes, "
        "cashier_printer_name, kitchen_printer_name) VALUES ('store_settings_singleton', 'سوبرماركت السنة', "
        "'طريق الملك فهد، الرياض', '0112345678', 'store@example.com', '300000000000003', '', 'ar', "
        "'2024-12-01T08:00:00.000', '2024-12-01T08:00:00.000', 0.15, 'follow', 0, 0, '', '')"));
}

}  // namespace

// A fixed clock for the benchmarks: 20:00 on the store's last day. It reads the default Size, so
// it fits only a store generated with that size, as does openDayId.
QDateTime now() {
    const Size size;
    return QDateTime(QDate(kFirstYear, 1, 1).addDays(size.days - 1), QTime(20, 0));
}

QString openDayId() {
    const Size size;
    // The same sum as in writeDay for the last day, so the result matches the id of the session
    // row left open.
    return QString::number(epochMs(QDate(kFirstYear, 1, 1).addDays(size.days - 1), kOpenHour * 3'600'000));
}

QString barcode(int index) {
    // The multiplier shares no factor with 10, so no two products get the same number. Padding to
    // ten digits after the prefix gives 13 in all: index 0 is 6280001234567, index 1 is
    // 6280001339296.
    return QStringLiteral("628%1").arg((qint64(index) * 104'729 + 1'234'567) % 10'000'000'000LL, 10, 10,
                                       QLatin1Char('0'));
}

Summary generate(const QString& databasePath, const Size& size) {
    // A file left by a failed run has to be deleted by the caller first, as cachedDatabase does
    // with its scratch folder.
    if (QFileInfo::exists(databasePath))
        throw std::runtime_error("scale fixture: " + databasePath.toStdString() + " exists already");
    // Writer divides by the number of past days and takes remainders by the number of products, so
    // neither may be zero; an open day larger than the total would leave a negative count for the
    // past.
    if (size.days < 2 || size.openDaySales > size.sales || size.products < 1)
        throw std::runtime_error("scale fixture: the store needs two days, sales for its open day and products");
    QElapsedTimer timer;
    timer.start();
    // One key for every account: deriving five would only add seconds.
    const QString passwordHash = PasswordHasher().hash(kPassword);

    Summary summary;
    {
        SqliteManager store(databasePath);
        store.initialize();
        SqliteConnection& db = store.database();
        // The file is new and only ours until it is handed out: no journal
        // and no syncs while it fills, the store's own settings once it is full.
        db.scalar(QStringLiteral("PRAGMA journal_mode=OFF"));
        // A crash during the fill can leave a broken file, and without a journal a failed
        // transaction cannot be undone. The file must therefore not be used unless generate
        // returns.
        db.execute(QStringLiteral("PRAGMA synchronous=OFF"));
        // A negative cache_size counts in KiB: 64 MiB here, 512 MiB for the rebuild below.
        db.execute(QStringLiteral("PRAGMA cache_size=-65536"));
        summary = store.transaction([&](SqlOperations& tx) {
            // The tables derived from the rows are made again from the full
            // tables by the store's own routines, as for a file from before
            // them: one pass each instead of trigger work for every row.
            tx.execute(QStringLiteral("DROP TABLE derived_product_search"));
            tx.execute(QStringLiteral("DROP TABLE derived_product_sales"));
            tx.execute(QStringLiteral("DROP TABLE derived_sales_totals"));
            tx.execute(QStringLiteral("DROP TABLE ") + SqliteManager::kDocumentNumberMarks);
            for (const char* table :
                 {"derived_sales_days", "derived_product_names", "derived_product_days", "derived_product_months",
                  "derived_invoice_search_terms", "derived_invoice_search", "derived_invoice_numbers"})
                tx.execute(QStringLiteral("DROP TABLE ") + QLatin1String(table));
            // Triggers attached to other tables outlive the dropped ones and would fail on the
            // first insert, so they go too, before any row is written. The underscore is escaped
            // because LIKE otherwise takes it for any character.
            for (const SqlRow& row :
                 tx.select(QStringLiteral(
                               "SELECT name FROM sqlite_master WHERE type = 'trigger' AND (name LIKE 'derived\\_%' "
                               "ESCAPE '\\' OR name LIKE ? || '\\_%' ESCAPE '\\')"),
                           {SqliteManager::kDocumentNumberMarks}))
                tx.execute(QStringLiteral("DROP TRIGGER ") + row.at(0).toString());
            // Lines come in sale order, products in no order: that index too is
            // built once from the whole table.
            tx.execute(QStringLiteral("DROP INDEX idx_sale_items_product_id"));
            writeStoreSettings(db);
            // The Writer uses the raw handle of the connection that holds the transaction, so all
            // its rows land in that one transaction instead of one commit per row.
            Writer writer(db.handle(), size);
            return writer.write(passwordHash);
        });
        // Then what was left out, sorted in memory rather than through files.
        db.execute(QStringLiteral("PRAGMA cache_size=-524288"));
        // Anything dropped above has to be made again by one of these calls, or the store is
        // handed out without it. A new derived table needs both its drop and its routine.
        SqliteManagerTestAccess::ensureIndexes(db);
        SqliteManagerTestAccess::ensureProductSearch(db);
        SqliteManagerTestAccess::ensureProductSales(db);
        SqliteManagerTestAccess::ensureSalesTotals(db);
        SqliteManagerTestAccess::ensureDocumentNumberMarks(db);
        SqliteManagerTestAccess::ensureSalesDays(db);
        SqliteManagerTestAccess::ensureInvoiceSearch(db);
        db.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    // Read after the store has gone out of scope, so the time includes the rebuild and the store's
    // teardown.
    summary.milliseconds = timer.elapsed();
    return summary;
}

QString cacheFolder() {
    // The environment variable wins over the folder set at build time, and the system's temporary
    // folder is the last resort.
    const QString fromEnvironment = qEnvironmentVariable("TALLORA_SCALE_CACHE");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;
    const QString built = QStringLiteral(TALLORA_SCALE_CACHE_DIR);
    return built.isEmpty() ? QDir::temp().filePath(QStringLiteral("tallora-scale-fixture")) : built;
}

// A digest of the schema a new file gets: a cached store written before the
// schema changed (a new index, a new table) is not reused after.
QString schemaDigest() {
    // Even a cache hit pays for this: an empty store is created in a temporary folder each time to
    // learn the current schema. The rows are sorted and each value ends in a newline, so the
    // digest depends neither on creation order nor on where one value stops.
    QTemporaryDir scratch;
    SqliteManager store(QDir(scratch.path()).filePath(QStringLiteral("schema.db")));
    store.initialize();
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (const SqlRow& row : store.database().select(
             QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")))
        for (int i = 0; i < row.size(); ++i) digest.addData(QByteArray(row.at(i).toString().toUtf8() + '\n'));
    store.close();
    return QString::fromLatin1(digest.result().toHex().left(10));
}

QString cachedDatabase() {
    const QDir folder(cacheFolder());
    QDir().mkpath(folder.path());
    // The digest notices schema changes only. A change to the generated rows, such as a price, a
    // name or a mix() argument, needs a new kVersion, or the old cached store is reused.
    const QString name = QStringLiteral("v%1-%2").arg(kVersion).arg(schemaDigest());
    const QString path = folder.filePath(name + QStringLiteral("/database.db"));
    if (QFileInfo::exists(path)) return path;

    // One process writes it; the others wait for it and reuse it.
    QLockFile lock(folder.filePath(name + QStringLiteral(".lock")));
    // By default Qt may treat a lock older than 30 seconds as abandoned, and a build can take
    // longer; zero stops a waiting process from taking over by age.
    lock.setStaleLockTime(0);
    if (!lock.lock()) throw std::runtime_error("scale fixture: cannot lock the cache folder");
    // Checked again because another process may have finished the store while this one waited for
    // the lock.
    if (QFileInfo::exists(path)) return path;
    // An interrupted build leaves this folder behind. It is emptied first, since generate refuses
    // a file that exists.
    const QString scratch = folder.filePath(name + QStringLiteral(".partial"));
    QDir(scratch).removeRecursively();
    QDir().mkpath(scratch);
    const Summary summary = generate(QDir(scratch).filePath(QStringLiteral("database.db")));
    std::fprintf(stderr, "scale fixture v%d: %lld products, %lld sales, %lld lines, %lld activity entries in %lld ms\n",
                 kVersion, static_cast<long long>(summary.products), static_cast<long long>(summary.sales),
                 static_cast<long long>(summary.lines), static_cast<long long>(summary.activities),
                 static_cast<long long>(summary.milliseconds));
    // The final name appears only with a complete store in it, which is why the first check above
    // can do without the lock. Scratch and target share a parent folder, so this is a rename and
    // not a copy.
    if (!QDir().rename(scratch, folder.filePath(name)))
        throw std::runtime_error("scale fixture: cannot move the new store into the cache folder");
    // Stores of other versions or schemas are not read again: a gigabyte and
    // a half each.
    for (const QString& old : folder.entryList({QStringLiteral("v*-*")}, QDir::Dirs | QDir::NoDotAndDotDot))
        if (old != name) QDir(folder.filePath(old)).removeRecursively();
    return path;
}

}  // namespace ScaleFixture
