#pragma once

class SaleFlow;
class SalesScreen;

// Puts the sale work of `flow` behind the screen's buttons: the questions
// before a held order changes, the table picker and the payment of each
// held order are asked here, and the flow's messages show as toasts.
void attachSaleFlow(SalesScreen& screen, SaleFlow& flow);
