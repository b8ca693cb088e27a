/*
 * Builds the confirmation questions for held orders. Each function fills a set of options with
 * wording in the current language, an icon and colours, then passes them with the caller's
 * callback to Prompt::question. Nothing is resumed, deleted or settled here; that is left to
 * whoever receives the answer.
 */
#include "features/sales/ui/held_order_prompts.h"

#include "features/sales/domain/sales_messages.h"
#include "core/ui/components/kit_icon.h"
#include "features/sales/ui/sales_ui_helpers.h"
#include "core/ui/components/prompt.h"

using namespace SalesUi;

namespace HeldOrderPrompts {

void askResume(QWidget* context, std::function<void(bool)> done) {
    ConfirmDialog::Options options;
    options.title = pick(SalesMessages::resumeOrderTitle());
    options.message = pick(SalesMessages::resumeOrderQuestion());
    options.icon = KitIcon::resume();
    options.accent = QColor::fromRgb(kBrand);
    // The title doubles as the button's label, so the button names the action. No confirmColor is
    // set, unlike in the two questions below.
    options.confirmLabel = pick(SalesMessages::resumeOrderTitle());
    Prompt::question(context, std::move(options), std::move(done));
}

void askDelete(QWidget* context, std::function<void(bool)> done) {
    ConfirmDialog::Options options;
    options.title = pick(SalesMessages::deleteOrderTitle());
    options.message = pick(SalesMessages::deleteOrderQuestion());
    options.icon = KitIcon::trashShort();
    options.accent = QColor::fromRgb(kRed);
    options.confirmLabel = pick(SalesMessages::deleteLabel());
    options.confirmColor = QColor::fromRgb(kRed);
    Prompt::question(context, std::move(options), std::move(done));
}

void askProcessAll(QWidget* context, const QList<SavedOrder>& orders, std::function<void(bool)> done) {
    // Totals the orders for the question's text only: 20 and 30.5 are shown as 50.5. An empty list
    // is not refused and would ask about 0 orders, so callers should check for that first.
    double sum = 0;
    for (const SavedOrder& order : orders) sum += order.grandTotal();
    ConfirmDialog::Options options;
    options.title = pick(SalesMessages::processAllTitle());
    options.message = pick(SalesMessages::processAllQuestion(orders.size(), sum));
    options.note = pick(SalesMessages::processAllNote());
    options.icon = KitIcon::resume();
    options.accent = QColor::fromRgb(kAmber);
    options.confirmLabel = pick(SalesMessages::processAllTitle());
    options.confirmColor = QColor::fromRgb(kAmber);
    Prompt::question(context, std::move(options), std::move(done));
}

}  // namespace HeldOrderPrompts
