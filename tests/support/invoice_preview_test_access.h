/*
 * Forwards to the preview screen's underscore-named members, so a test can check the roll format,
 * document and bytes without driving widgets.
 */
#pragma once

#include "features/invoice/ui/invoice_preview_screen.h"

class InvoicePreviewTestAccess {
public:
    static PaperWidth rollFormat(const InvoicePreviewScreen& screen) { return screen._rollFormat(); }
    static pdf::Document buildDocument(const InvoicePreviewScreen& screen) { return screen._buildDocument(); }
    static QByteArray buildBytes(const InvoicePreviewScreen& screen) { return screen._buildBytes(); }
};
