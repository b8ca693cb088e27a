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
// bilingual, else the Arabic or the English text.
QString pdfLabel(const QString& arabic, const QString& english, bool bilingual, bool arabicFlag);

// The pattern behind pdfTextDir, compiled once.
const QRegularExpression& _arabicRe();
