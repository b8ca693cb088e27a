#pragma once

#include "shared/sale_record/saved_order.h"

#include <QList>
#include <QMap>

#include <functional>
#include <optional>

// The table picker: the store's 20 tables, which of them hold a held
// dine-in order, the chosen table and the guest count. Every choice reaches
// the sales screen at once through the callbacks, whatever the dialog
// returns in the end.
class TableGridModel {
public:
    static constexpr int kTables = 20;
    static constexpr int kColumns = 4;
    static constexpr int kMinGuests = 1;
    static constexpr int kMaxGuests = 20;

    struct Callbacks {
        std::function<void(int table)> tableChosen;
        std::function<void(int guests)> guestsChanged;
        std::function<void(const SavedOrder& order)> resume;
    };

    struct Cell {
        int number = 0;
        bool selected = false;
        bool occupied = false;
        double heldTotal = 0;  // the held order's grand total when occupied
    };

    // What a tap on a table leads to.
    enum class Tap {
        Selected,           // a free table is now the chosen one
        ShowOccupiedSheet,  // offer to resume its order or start a new one
    };

    TableGridModel(int selectedTable, int guests, QMap<int, SavedOrder> occupied, Callbacks callbacks);

    int selectedTable() const { return m_selected; }
    int guests() const { return m_guests; }
    // Tables 1 to 20 in reading order.
    QList<Cell> cells() const;
    std::optional<SavedOrder> heldOrderAt(int table) const;

    Tap tap(int table);
    // From the occupied table's sheet.
    void resumeOrderAt(int table);
    void newOrderForTable(int table);

    // False when the count is already at its bound: nothing changes, nobody is called.
    bool addGuest();
    bool removeGuest();

private:
    void choose(int table);

    int m_selected;
    int m_guests;
    QMap<int, SavedOrder> m_occupied;
    Callbacks m_callbacks;
};
