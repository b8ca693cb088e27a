#pragma once

#include "shared/sale_record/saved_order.h"

#include <QList>

#include <functional>

class QWidget;

// The questions the sales screen asks before a held order changes. Each
// opens over the window without blocking and hands the answer to `done`:
// true only for the confirm button.
namespace HeldOrderPrompts {

// Before a held order replaces a cart that has lines.
void askResume(QWidget* context, std::function<void(bool)> done);
void askDelete(QWidget* context, std::function<void(bool)> done);
// Before every held order is settled in turn, with their count and total.
void askProcessAll(QWidget* context, const QList<SavedOrder>& orders, std::function<void(bool)> done);

}  // namespace HeldOrderPrompts
