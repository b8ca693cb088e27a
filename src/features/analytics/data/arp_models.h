#pragma once

#include <QList>
#include <QString>

#include <utility>

// Amounts under a key (a day, an hour, a category, a payment method) in the
// order the query ranked them: charts and ranked lists draw them as they
// come, so the order is part of the value.
template <class Key>
class ArpAmounts {
public:
    using Entry = std::pair<Key, double>;

    // A key seen again adds to its entry and keeps its place.
    void add(const Key& key, double amount) {
        for (auto& entry : m_entries) {
            if (entry.first == key) {
                entry.second += amount;
                return;
            }
        }
        m_entries.append({key, amount});
    }
    double value(const Key& key, double fallback = 0) const {
        for (const auto& entry : m_entries)
            if (entry.first == key) return entry.second;
        return fallback;
    }
    bool contains(const Key& key) const {
        for (const auto& entry : m_entries)
            if (entry.first == key) return true;
        return false;
    }
    QList<Key> keys() const {
        QList<Key> out;
        out.reserve(m_entries.size());
        for (const auto& entry : m_entries) out.append(entry.first);
        return out;
    }
    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QList<Entry>& entries() const { return m_entries; }
    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

    bool operator==(const ArpAmounts&) const = default;

private:
    QList<Entry> m_entries;
};

// The figures of a period (or of one business day, without the comparisons).
struct ArpSummaryModel {
    int invoiceCount = 0;
    double totalRefunds = 0;
    // Net sales without VAT − cost of the goods that stayed sold.
    double netProfit = 0;
    double grossRevenue = 0;
    double refundAmount = 0;  // the same as totalRefunds
    int refundCount = 0;
    double grossProfit = 0;  // the same as netProfit
    int customerCount = 0;   // the same as invoiceCount
    // The VAT of the sales less that of the refunds and credit notes, plus
    // that of the debit notes; sales and refunds at the store's rate.
    double vatAmount = 0;
    double discountAmount = 0;
    // Percent change against the window of equal length just before.
    double revenueGrowth = 0;
    double invoiceGrowth = 0;
    double averageOrderGrowth = 0;
    double profitGrowth = 0;  // the same as revenueGrowth
    // Gross revenue − refunds − credit notes + debit notes.
    double netSales = 0;

    bool operator==(const ArpSummaryModel&) const = default;
};

// One of the products with the lowest stock.
struct ArpInventoryRow {
    QString id;
    QString name;
    int quantity = 0;  // the stock
    int minQuantity = 0;

    bool operator==(const ArpInventoryRow&) const = default;
};
