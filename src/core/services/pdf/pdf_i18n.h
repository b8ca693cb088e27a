#pragma once

#include "core/services/pdf/pdf_text.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

// Writing direction of a document text: right-to-left as soon as it holds
// one Arabic letter (Arabic, its Supplement and Extended-A blocks, and both
// presentation-form blocks), left-to-right otherwise.
Qt::LayoutDirection pdfTextDir(const QString& text);

// A text element whose direction follows its own content.
pdf::PdfText pdfText(const QString& text, const pdf::TextStyle& style,
                     std::optional<Qt::Alignment> alignment = std::nullopt);

// A document label: both languages on two lines (Arabic first) when
// bilingual, else the Arabic or the English text. Each line of a bilingual
// label is isolated, so it keeps its own reading order whatever the
// direction of the page it stands on.
QString pdfLabel(const QString& arabic, const QString& english, bool bilingual, bool arabicFlag);

// A value (a number, a name) set apart inside a label, so it keeps the order
// its own letters give it: "+966 50 123 4567" after an Arabic label must
// not come out as "4567 123 50 966+". First-strong isolate, so an Arabic
// value stays right to left and digits and Latin text left to right.
QString pdfIsolate(const QString& value);
