/*
 * Keeps the sale being put together and turns product codes into cart lines. Scanner commits, tile
 * taps and replayed codes all meet in lookUp(), which asks the repository, lets applyLookup() work
 * on the cart and sends the outcome out as signals. While the processing or holding flag is up,
 * codes queue instead, and lowering the last flag replays them in order. Setters that refuse a
 * value toast the reason and leave the state as it was.
 */
#include "features/sales/state/sales_screen_model.h"

#include "core/utils/clock.h"
#include "core/utils/money.h"
#include "features/sales/domain/sales_messages.h"
#include "features/sales/domain/vat.h"

#include <limits>
#include <utility>

// m_env is declared before m_scanner, so it is already filled when its timer is moved out here;
// m_env.scanTimer is null from then on.
SalesScreenModel::SalesScreenModel(SalesScreenEnvironment environment, QObject* parent)
    : QObject(parent),
      m_env(std::move(environment)),
      m_scanner([this](const QString& code) { commitScanned(code); }, std::move(m_env.scanTimer)) {
    m_scanner.setHoldWhile(m_env.cartLocked);
}

// The cart and the waiting codes are declared after the scanner and so destroyed before it. A
// pending code is dropped while they still exist, because its callback uses them.
SalesScreenModel::~SalesScreenModel() { m_scanner.cancel(); }

std::optional<StoreInfo> SalesScreenModel::storeInfo() const {
    return m_env.storeInfo ? m_env.storeInfo() : std::nullopt;
}

double SalesScreenModel::vatRate() const { return Vat::rateOf(storeInfo()); }

// Computed anew at each call, so a changed VAT setting counts from the next call on.
CartTotals SalesScreenModel::totals() const { return CartTotals::compute(totalAmount(), m_discount, vatRate()); }

QString SalesScreenModel::languageCode() const {
    return m_env.languageCode ? m_env.languageCode() : QStringLiteral("ar");
}

LookupOutcome SalesScreenModel::commitScanned(const QString& code) {
    const ScannerBuffer::Commit how = m_scanner.committing();
    if (!how.typedInSearchField) return commitBarcode(code);
    // A fast run typed into the search field that names no product may well
    // be a quick hand: the text stays there as the search it is. A scan
    // ended by its Enter still says that nothing was found.
    const LookupOutcome outcome = lookUp(code, UnknownCode{.staysAsSearch = true, .toast = how.byEnter});
    // Cut short by a late key, perhaps: the rest may still come before the Enter.
    if (outcome.kind == LookupOutcome::Kind::NotFound && !how.byEnter) m_scanner.keepTyped();
    return outcome;
}

LookupOutcome SalesScreenModel::commitBarcode(const QString& code) { return lookUp(code, {}); }

LookupOutcome SalesScreenModel::lookUp(const QString& code, UnknownCode unknown) {
    if (code.isEmpty()) return {};
    // While a paid or held cart is being written the code waits: the cart is
    // emptied once it is stored, and a line added meanwhile would go with it.
    if (m_isProcessing || m_isHolding) {
        // The caller gets a default outcome now; the real one goes out as signals when the code is
        // replayed.
        m_waitingCodes << code;
        return {};
    }
    // Without a repository the look-up becomes a failure and takes the same path through
    // applyLookup() as a failed read.
    const Result<std::optional<Product>> answer =
        m_env.repository ? m_env.repository->findProductByBarcode(code)
                         : Result<std::optional<Product>>(fail(CacheFailure(QStringLiteral("no product store"))));
    const QDateTime now = m_env.now ? m_env.now() : Clock::now();
    LookupOutcome outcome = applyLookup(m_cart, code, answer, languageCode(), now);
    // Only an unknown code is softened; a found product or a failed read keeps its toast and
    // search reset.
    if (outcome.kind == LookupOutcome::Kind::NotFound) {
        if (unknown.staysAsSearch) outcome.resetsSearch = false;
        if (!unknown.toast) outcome.toast.reset();
    }
    if (outcome.toast) toast(*outcome.toast);
    if (outcome.resetsSearch) {
        emit searchResetRequested();
        emit changed();
    }
    return outcome;
}

bool SalesScreenModel::collectScanKey(const QString& text, const QString& label, std::optional<qint64> atMs) {
    if (!m_scanner.collect(text, label, atMs)) return false;
    emit scanBufferChanged(m_scanner.text());
    return true;
}

void SalesScreenModel::removeLine(int index) {
    m_cart.remove(index);
    emit changed();
}

void SalesScreenModel::increaseLine(int index) {
    // Also guards the line read by index for the toast below.
    if (index < 0 || index >= m_cart.size()) return;
    if (m_cart.increase(index) == Cart::IncreaseResult::AtStock) {
        toast(SalesMessages::cannotAddMore(cartLineStock(m_cart.lines()[index])));
        return;
    }
    emit changed();
}

void SalesScreenModel::decreaseLine(int index) {
    m_cart.decrease(index);
    emit changed();
}

void SalesScreenModel::setLinePrice(int index, double price) {
    if (!m_cart.setPrice(index, price)) {
        // setPrice() also fails for a row that does not exist; only a refused price on a real row
        // is worth a toast.
        if (index >= 0 && index < m_cart.size()) toast({SalesToastKind::Error, sellingPriceProblem()});
        return;
    }
    emit changed();
}

void SalesScreenModel::clearCart() {
    // The order type, table and guests stay for the next sale.
    m_cart.clear();
    m_discount = 0;
    m_note.reset();
    emit changed();
}

void SalesScreenModel::replaceCartLines(QList<CartLine> lines) {
    m_cart.replaceLines(std::move(lines));
    emit changed();
}

// Returns false so that a setter can refuse and return in one statement.
bool SalesScreenModel::refuse(const Refusal& reason) {
    toast({SalesToastKind::Error, {reason.en, reason.ar}});
    return false;
}

bool SalesScreenModel::setDiscount(double amount) {
    if (!Money::isAmount(amount)) return refuse(Money::outOfRange());
    m_discount = amount;
    emit changed();
    return true;
}

void SalesScreenModel::setNote(const std::optional<QString>& note) {
    m_note = note;
    emit changed();
}

void SalesScreenModel::setDineIn(bool dineIn) {
    m_isDineIn = dineIn;
    emit changed();
}

bool SalesScreenModel::setTableNumber(qint64 table) {
    // The upper bound keeps the number within an int: 2147483647 passes, 2147483648 and 0 are
    // refused.
    if (table < 1 || table > std::numeric_limits<int>::max())
        return refuse({QStringLiteral("The table number must be 1 or more"),
                       QStringLiteral("رقم الطاولة يجب أن يكون 1 أو أكثر")});
    m_tableNumber = table;
    emit changed();
    return true;
}

bool SalesScreenModel::setGuests(qint64 guests) {
    if (guests < 1 || guests > std::numeric_limits<int>::max())
        return refuse({QStringLiteral("The number of guests must be 1 or more"),
                       QStringLiteral("عدد الضيوف يجب أن يكون 1 أو أكثر")});
    m_guests = guests;
    emit changed();
    return true;
}

void SalesScreenModel::setSelectedCategory(const QString& category) {
    m_selectedCategory = category;
    emit changed();
}

void SalesScreenModel::setStockFilter(const QString& filter) {
    m_stockFilter = filter;
    emit changed();
}

void SalesScreenModel::setProcessing(bool processing) {
    // The flag must change before the replay, or the codes would only be queued again.
    m_isProcessing = processing;
    emit changed();
    lookUpWaitingCodes();
}

void SalesScreenModel::setHolding(bool holding) {
    m_isHolding = holding;
    lookUpWaitingCodes();
}

void SalesScreenModel::lookUpWaitingCodes() {
    if (m_isProcessing || m_isHolding) return;
    // The queue is emptied before the loop. With A and B waiting, if a slot reacting to A raises a
    // flag again, B goes into the fresh queue, not the list being walked.
    for (const QString& code : std::exchange(m_waitingCodes, {})) commitBarcode(code);
}

void SalesScreenModel::setPendingOrders(QList<SavedOrder> orders) {
    m_pendingOrders = std::move(orders);
    // Rebuilt from nothing, so a table whose order is gone becomes free.
    m_occupiedTables.clear();
    // Newest first: a later (older) order on the same table replaces an earlier one.
    for (const SavedOrder& order : m_pendingOrders)
        if (order.isDineIn()) m_occupiedTables.insert(order.tableNumber, order);
    emit changed();
}
