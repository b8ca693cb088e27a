/*
 * Holds the picker's chosen table, guest count and held orders by table, and turns taps into
 * callbacks. State changes before its callback runs, so a listener reading the model sees the new
 * value. The held orders stay as given at construction, and a callback left empty is skipped.
 */
#include "features/sales/domain/table_grid_model.h"

TableGridModel::TableGridModel(int selectedTable, int guests, QMap<int, SavedOrder> occupied, Callbacks callbacks)
    : m_selected(selectedTable), m_guests(guests), m_occupied(std::move(occupied)), m_callbacks(std::move(callbacks)) {}

QList<TableGridModel::Cell> TableGridModel::cells() const {
    QList<Cell> cells;
    cells.reserve(kTables);
    for (int n = 1; n <= kTables; ++n) {
        const auto held = m_occupied.constFind(n);
        const bool occupied = held != m_occupied.constEnd();
        // The total is read only when the lookup succeeded, since the end iterator must not be
        // dereferenced.
        cells.append(Cell{n, n == m_selected, occupied, occupied ? held->grandTotal() : 0});
    }
    return cells;
}

std::optional<SavedOrder> TableGridModel::heldOrderAt(int table) const {
    const auto held = m_occupied.constFind(table);
    if (held == m_occupied.constEnd()) return std::nullopt;
    return *held;
}

void TableGridModel::choose(int table) {
    m_selected = table;
    if (m_callbacks.tableChosen) m_callbacks.tableChosen(table);
}

TableGridModel::Tap TableGridModel::tap(int table) {
    // An occupied table opens its sheet even when it is the chosen one.
    if (m_occupied.contains(table)) return Tap::ShowOccupiedSheet;
    choose(table);
    return Tap::Selected;
}

// A free table does nothing here, and the chosen table stays as it was.
void TableGridModel::resumeOrderAt(int table) {
    const std::optional<SavedOrder> held = heldOrderAt(table);
    if (held && m_callbacks.resume) m_callbacks.resume(*held);
}

// The held order keeps its entry, so the table is then both selected and occupied.
void TableGridModel::newOrderForTable(int table) { choose(table); }

bool TableGridModel::addGuest() {
    if (m_guests >= kMaxGuests) return false;
    ++m_guests;
    if (m_callbacks.guestsChanged) m_callbacks.guestsChanged(m_guests);
    return true;
}

bool TableGridModel::removeGuest() {
    if (m_guests <= kMinGuests) return false;
    --m_guests;
    if (m_callbacks.guestsChanged) m_callbacks.guestsChanged(m_guests);
    return true;
}
