#pragma once

#include "../products/product_test_support.h"
#include "core/services/activity_logger.h"
#include "features/stock/state/stock_cubit.h"

#include <QList>

#include <gtest/gtest.h>

#include <variant>

// Everything a low-stock holder emits, in order.
class StockStateRecorder {
public:
    explicit StockStateRecorder(StockCubit& cubit) {
        QObject::connect(&cubit, &StockCubit::stateChanged, m_context.get(),
                         [this](const StockStates& state) { m_states.append(state); });
    }
    const QList<StockStates>& states() const { return m_states; }
    void clear() { m_states.clear(); }
    // The list of the newest success state; fails the test when the newest state is another.
    QList<Product> lastList() const {
        if (m_states.isEmpty() || !std::holds_alternative<StockSucssesState>(m_states.last())) {
            ADD_FAILURE() << "the newest state is not a loaded list";
            return {};
        }
        return std::get<StockSucssesState>(m_states.last()).products;
    }

private:
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    QList<StockStates> m_states;
};
