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
SalesToast orderResumed();

// The questions asked before held orders change.
LocalizedText resumeOrderTitle();
LocalizedText resumeOrderQuestion();
LocalizedText deleteOrderTitle();
LocalizedText deleteOrderQuestion();
LocalizedText deleteLabel();
LocalizedText processAllTitle();
// "You have 3 pending orders totalling ⃁ 69.00. …"
LocalizedText processAllQuestion(qsizetype orderCount, double sum);
LocalizedText processAllNote();

}  // namespace SalesMessages
