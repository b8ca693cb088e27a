#pragma once

#include "shared/sale_record/sale.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One printed line of an invoice.
struct InvoiceLine {
    QString name;
    double price = 0;  // unit price, VAT included
    int quantity = 0;
    double total = 0;  // price × quantity

    static InvoiceLine make(const QString& name, double price, int quantity) {
        return InvoiceLine{name, price, quantity, price * quantity};
    }
    // A stored sale line as printed: its own stored total is not trusted,
    // the line total is worked out again from price and quantity.
    static InvoiceLine fromSaleItem(const SaleItem& item) { return make(item.name, item.price, item.quantity); }
};

// The sale a refund gives money back on, as the refund's documents cite it.
struct RefundedInvoice {
    QString number;
    std::optional<QDateTime> date;  // none when that sale is no longer stored
    std::optional<double> total;
};

// What the receipt and the A4 invoice print; built by the caller and never
// stored. A VAT amount of 0 asks the documents to split the total with the
// store's VAT rate.
struct InvoiceData {
    QString invoiceNumber;
    QDateTime date;
    QString cashierName;
    QList<InvoiceLine> lines;
    double subtotal = 0;  // before VAT; read only when vatAmount is above 0
    double discount = 0;  // printed when above 0; part of no computation
    double vatAmount = 0;
    double total = 0;  // due, VAT included, after the discount
    // Set for a refund: its documents are credit notes citing this sale, and
    // their amounts are what was paid back.
    std::optional<RefundedInvoice> refundOf;

    bool isRefund() const { return refundOf.has_value(); }

    // A sale just stored by checkout: VAT = total × r ÷ (r + 1).
    static InvoiceData forCheckout(const Sale& sale, const QString& cashierName, double discount, double total,
                                   double vatRate);
    // A stored sale reprinted or opened from the invoice browser: its
    // stored discount, and no carried VAT, so the documents split the
    // stored total with the store's rate at the time of printing. A refund
    // cites its original sale: `original` is that stored sale when it can
    // still be read.
    static InvoiceData fromStoredSale(const Sale& sale, bool uiIsArabic,
                                      const std::optional<Sale>& original = std::nullopt);
};
