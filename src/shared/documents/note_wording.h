#pragma once

// The words of a debit or credit note, shared by the note's own document and
// by a refund's receipt and A4 page, which print as a credit note: one
// wording for one kind of tax document, wherever it is printed.

#include <QString>

namespace note_wording {

struct Words {
    const char* english;
    const char* arabic;

    QString en() const { return QString::fromUtf8(english); }
    QString ar() const { return QString::fromUtf8(arabic); }
    // The note's bilingual form: "English / العربية".
    QString both() const { return en() + QStringLiteral(" / ") + ar(); }
};

inline constexpr Words kDebitTitle{"Simplified Debit Note", "إشعار مدين مبسط"};
inline constexpr Words kCreditTitle{"Simplified Credit Note", "إشعار دائن مبسط"};
inline constexpr Words kNoteNo{"Note No", "رقم الإشعار"};
inline constexpr Words kDate{"Date", "التاريخ"};
inline constexpr Words kCashier{"Cashier", "الكاشير"};

// The box that cites the invoice a note changes.
inline constexpr Words kOriginalReference{"Original Reference", "مرجع الفاتورة الأصلية"};
inline constexpr Words kInvoiceId{"Invoice ID", "رقم الفاتورة"};
inline constexpr Words kInvoiceDate{"Invoice Date", "تاريخ الفاتورة"};
inline constexpr Words kInvoiceTotal{"Invoice Total", "إجمالي الفاتورة"};

inline constexpr Words kNetChange{"Net Change", "التغير الخاضع للضريبة"};
// Followed by the rate in English: "VAT Change (15%)".
inline constexpr Words kVatChange{"VAT Change", "ضريبة القيمة المضافة"};
inline constexpr Words kGrandTotalIncrease{"Grand Total Change (Increase)", "الإجمالي (زيادة)"};
inline constexpr Words kGrandTotalRefund{"Grand Total Change (Refund)", "الإجمالي (خصم)"};

inline constexpr Words kFooter{"Simplified ZATCA Document", "مستند مبسط هيئة الزكاة والضريبة"};

}  // namespace note_wording
