#pragma once

#include "features/invoice/state/invoice_cubit.h"

#include <memory>

class ServiceLocator;
class StoreInfoRepository;

// Fills the registry with every long-lived repository and state holder, in
// the order their constructors depend on each other. Runs once, before the
// database is open: nothing registered here touches it while being made.
void setup();

// The store-settings repository made by setup(), kept for the storage start.
StoreInfoRepository* storeInfoRepositoryVariable();

// The stock valuation's maker: a new state holder on every request, open to managers.
void registerStockSummaryCubit(ServiceLocator& registry);

// What an invoice list needs: the sales store, the signed-in user for its
// refunds and the day manager.
InvoiceCubit::Dependencies invoiceCubitDependencies(std::shared_ptr<SalesRepository> sales);
