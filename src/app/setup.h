#pragma once

#include "app/app_services.h"
#include "features/invoice/state/invoice_cubit.h"

#include <memory>

// Makes every long-lived repository and state holder, in the order their
// constructors depend on each other, and returns them as one set. Runs once,
// before the database is open: nothing made here touches it while being made.
std::shared_ptr<AppServices> setup();

// The stock valuation's maker: a new state holder on every request, open to managers.
std::function<std::shared_ptr<StockSummaryCubit>()> stockSummaryCubitMaker(std::weak_ptr<UserCubit> users);

// What an invoice list needs: the sales store, the signed-in user for its
// refunds and the day manager.
InvoiceCubit::Dependencies invoiceCubitDependencies(const AppServices& services,
                                                    std::shared_ptr<SalesRepository> sales);
