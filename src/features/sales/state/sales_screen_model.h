#pragma once

#include "core/error/refusal.h"
#include "shared/sale_record/sales_repository.h"
#include "shared/sale_record/saved_order.h"
#include "features/sales/domain/barcode_lookup.h"
#include "features/sales/domain/cart.h"
#include "features/sales/domain/cart_totals.h"
#include "features/sales/domain/localized_text.h"
#include "features/sales/domain/product_browsing.h"
#include "features/sales/domain/scanner_buffer.h"
#include "shared/store/store_info.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What the sales screen works with, handed in so tests and benchmarks can
// run it without the application or a window.
struct SalesScreenEnvironment {
    // The product look-up by code.
    SalesRepository* repository = nullptr;
    // The loaded store settings, read anew at each use (VAT rate).
    std::function<std::optional<StoreInfo>()> storeInfo;
    // The screen's language ("ar" or "en"), for the names of new cart lines.
    std::function<QString()> languageCode;
    std::function<QDateTime()> now;
    // The scanner's silence timer; the event-loop timer when none is given.
    std::unique_ptr<OneShotTimer> scanTimer;
    // True while the cart must not change under a dialog: a scanned code
    // then waits instead of being looked up.
    std::function<bool()> cartLocked;
};

// The sales screen's state: the cart with its discount and note, the order
// settings, the browsing filters, the held orders on show, and the scanner
// buffer. Widgets read it and call its verbs; every change emits changed().
class SalesScreenModel final : public QObject {
    Q_OBJECT
public:
    static inline const QString kDineIn = QStringLiteral("dine_in");
    static inline const QString kTakeAway = QStringLiteral("take_away");

    explicit SalesScreenModel(SalesScreenEnvironment environment, QObject* parent = nullptr);
    ~SalesScreenModel() override;

    // --- state ---
    const Cart& cart() const { return m_cart; }
    const QList<CartLine>& cartLines() const { return m_cart.lines(); }
    double discount() const { return m_discount; }
    const std::optional<QString>& note() const { return m_note; }
    bool isDineIn() const { return m_isDineIn; }
    QString orderType() const { return m_isDineIn ? kDineIn : kTakeAway; }
    qint64 tableNumber() const { return m_tableNumber; }
    qint64 guests() const { return m_guests; }
    const QString& selectedCategory() const { return m_selectedCategory; }
    const QString& stockFilter() const { return m_stockFilter; }
    bool isProcessing() const { return m_isProcessing; }
    // The cart is being written as a held order.
    bool isHolding() const { return m_isHolding; }
    const QList<SavedOrder>& pendingOrders() const { return m_pendingOrders; }
    // Held dine-in orders by table; of several on one table, the oldest.
    const QMap<qint64, SavedOrder>& occupiedTables() const { return m_occupiedTables; }
    bool isTableOccupied(qint64 table) const { return m_occupiedTables.contains(table); }

    std::optional<StoreInfo> storeInfo() const;
    double vatRate() const;
    double totalAmount() const { return m_cart.totalAmount(); }
    CartTotals totals() const;
    QString languageCode() const;

    // --- cart entry ---
    // Reads the product afresh and adds a line or one unit within the stock
    // read now. Toasts and the search reset go out as signals.
    LookupOutcome commitBarcode(const QString& code);
    // A tile tap: the product is read again by its code.
    LookupOutcome addProductFromSearch(const Product& product) { return commitBarcode(product.barcode); }

    // Scanner keys while no text field has the focus, typed at `atMs` (the
    // key event's time). Returns whether the key went into the code.
    bool collectScanKey(const QString& text, const QString& label, std::optional<qint64> atMs = std::nullopt);
    // A key typed into the search field at `atMs` (the key event's time):
    // the field keeps it, and a run at scanner speed is a code as well.
    void collectTypedKey(const QString& text, const QString& label, qint64 atMs) {
        m_scanner.collectTyped(text, label, atMs);
    }
    // Enter: the code collected so far is looked up now.
    void commitScan() { m_scanner.commitNow(); }
    // A code waits for its Enter or its pause.
    bool isScanPending() const { return m_scanner.hasCode(); }
    // Whether an Enter typed at `atMs` ends a scan (see ScannerBuffer).
    bool isScanEnter(qint64 atMs) const { return m_scanner.isScanEnter(atMs); }
    // The search text was cleared: a run typed into it is no code any more.
    void dropScan() { m_scanner.cancel(); }
    const QString& scanBuffer() const { return m_scanner.text(); }
    bool isScanTimerPending() const { return m_scanner.isTimerPending(); }

    // --- cart rows ---
    void removeLine(int index);
    void increaseLine(int index);
    void decreaseLine(int index);
    void setLinePrice(int index, double price);
    // Empties the cart and drops the discount and the note.
    void clearCart();
    void replaceCartLines(QList<CartLine> lines);

    // Refused, with a toast, outside the money range.
    bool setDiscount(double amount);
    void setNote(const std::optional<QString>& note);

    // --- order settings ---
    void setDineIn(bool dineIn);
    void toggleOrderType() { setDineIn(!m_isDineIn); }
    // Refused, with a toast, below 1.
    bool setTableNumber(qint64 table);
    bool setGuests(qint64 guests);

    // --- browsing ---
    void setSelectedCategory(const QString& category);
    void setStockFilter(const QString& filter);

    // --- checkout and held orders ---
    void setProcessing(bool processing);
    // Codes scanned while the cart is held wait for the outcome, as they do
    // while it is paid, but the pay button does not turn.
    void setHolding(bool holding);
    void setPendingOrders(QList<SavedOrder> orders);

signals:
    void changed();
    void toastRequested(const SalesToast& toast);
    // Clear the search text and put the focus in the search field.
    void searchResetRequested();
    // The scanner buffer grew: the search field shows it.
    void scanBufferChanged(const QString& text);

private:
    // The codes scanned while the cart was being written, once it no longer is.
    void lookUpWaitingCodes();
    // What a look-up that finds no product does.
    struct UnknownCode {
        bool staysAsSearch = false;  // the text stays in the search field
        bool toast = true;           // "Product not found: …"
    };
    LookupOutcome lookUp(const QString& code, UnknownCode unknown);
    // The scanner's commit: how the code came decides what an unknown code does.
    LookupOutcome commitScanned(const QString& code);
    void toast(const SalesToast& t) { emit toastRequested(t); }
    bool refuse(const Refusal& reason);

    SalesScreenEnvironment m_env;
    ScannerBuffer m_scanner;
    Cart m_cart;
    double m_discount = 0;
    std::optional<QString> m_note;
    bool m_isDineIn = true;
    qint64 m_tableNumber = 1;
    qint64 m_guests = 2;
    QString m_selectedCategory = ProductBrowsing::kAll;
    QString m_stockFilter = ProductBrowsing::StockFilter::all;
    bool m_isProcessing = false;
    bool m_isHolding = false;
    // Codes scanned while a paid cart was being written, in order.
    QStringList m_waitingCodes;
    QList<SavedOrder> m_pendingOrders;
    QMap<qint64, SavedOrder> m_occupiedTables;
};
