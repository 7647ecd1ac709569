#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ze {

// A map from object addresses to pointers, for look-ups that happen every time something
// is asked of a node: one flat table (linear probing, kept at most half full), so a look-up
// touches one or two adjacent cells and nothing is allocated once the table has grown.
// Null keys are never stored (finding one gives null).
template <typename Key, typename Value>
class PointerMap {
public:
    Value* find(const Key* key) const
    {
        if (!key || m_cells.empty())
            return nullptr;
        for (size_t i = home(key);; i = next(i)) {
            const Cell& cell = m_cells[i];
            if (cell.key == key)
                return cell.value;
            if (!cell.key)
                return nullptr;
        }
    }

    // Adds or replaces the value of key.
    void set(const Key* key, Value* value)
    {
        if (!key)
            return;
        if ((m_size + 1) * 2 > m_cells.size())
            grow();
        size_t i = home(key);
        while (m_cells[i].key && m_cells[i].key != key)
            i = next(i);
        if (!m_cells[i].key)
            ++m_size;
        m_cells[i] = {key, value};
    }

    void erase(const Key* key)
    {
        if (!key || m_cells.empty())
            return;
        size_t hole = home(key);
        while (m_cells[hole].key != key) {
            if (!m_cells[hole].key)
                return;
            hole = next(hole);
        }
        // Shift later members of the probe run back into the hole, so that no look-up ever
        // meets an empty cell before its key.
        for (size_t i = next(hole); m_cells[i].key; i = next(i)) {
            const size_t want = home(m_cells[i].key);
            const bool reachable = hole <= i ? (want <= hole || want > i) : (want <= hole && want > i);
            if (reachable) {
                m_cells[hole] = m_cells[i];
                hole = i;
            }
        }
        m_cells[hole] = {};
        --m_size;
    }

    size_t size() const { return m_size; }

private:
    struct Cell {
        const Key* key = nullptr;
        Value* value = nullptr;
    };

    size_t home(const Key* key) const
    {
        // Fibonacci hashing spreads aligned addresses over the whole table.
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> m_shift);
    }
    size_t next(size_t i) const { return (i + 1) & (m_cells.size() - 1); }

    void grow()
    {
        std::vector<Cell> old;
        old.swap(m_cells);
        const size_t capacity = old.empty() ? 64 : old.size() * 2;
        m_cells.assign(capacity, Cell{});
        m_shift = 64;
        for (size_t c = capacity; c > 1; c >>= 1)
            --m_shift;
        m_size = 0;
        for (const Cell& cell : old) {
            if (cell.key)
                set(cell.key, cell.value);
        }
    }

    std::vector<Cell> m_cells;
    size_t m_size = 0;
    unsigned m_shift = 64;
};

}  // namespace ze
