#pragma once

#include "features/sales/domain/localized_text.h"

#include <QString>

// The sales screen's toast texts that depend on a value.
namespace SalesMessages {

SalesToast searchError(const QString& failureMessage);
SalesToast productNotFound(const QString& code);
SalesToast outOfStock();
SalesToast reachedMaximum(int stock);
SalesToast cannotAddMore(int recordedStock);
SalesToast cartEmpty();
SalesToast voiceSearch();

}  // namespace SalesMessages
