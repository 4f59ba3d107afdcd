// CCellRow: one grid row, a cell pointer per column (null pointers are
// skipped). A pass along the rows (sorting, copying, fitting) reaches each
// row's cells through its pointers; keeping them inside the row object for
// the usual column counts saves that pass a trip to memory per row. Wider
// rows keep their pointers in a separate piece of the arena.
#pragma once

#include <cstddef>
#include <cstdint>

class CCellData;

class CCellRow {
public:
    using value_type = CCellData*;
    using iterator = CCellData**;
    using const_iterator = CCellData* const*;

    // Pointers held inside the row object: the diary's eight columns and a
    // few more.
    static constexpr size_t kInline = 12;

    CCellRow() {}
    CCellRow(size_t n, CCellData* value) { resize(n, value); }
    ~CCellRow();
    // Rows are held by pointer and never move.
    CCellRow(const CCellRow&) = delete;
    CCellRow& operator=(const CCellRow&) = delete;

    // Rows come from the arena their texts use.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_capacity; }
    CCellData** data() { return spilled() ? m_spill : m_inline; }
    CCellData* const* data() const { return spilled() ? m_spill : m_inline; }
    CCellData*& operator[](size_t i) { return data()[i]; }
    CCellData* operator[](size_t i) const { return data()[i]; }
    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }

    // Where the pointer to cell i is kept (or the spilled pointers', in a
    // wide row), for asking memory for it ahead: a row object spans two
    // cache lines or three, and the slot need not share the first.
    const void* SlotAddress(size_t i) const {
        return i < kInline ? static_cast<const void*>(&m_inline[i]) : static_cast<const void*>(&m_spill);
    }

    iterator insert(const_iterator at, CCellData* value);
    iterator erase(const_iterator at);
    void resize(size_t n, CCellData* value = nullptr);

private:
    bool spilled() const { return m_capacity > kInline; }
    void Reserve(size_t n);

    uint32_t m_size = 0;
    uint32_t m_capacity = kInline;
    union {
        CCellData* m_inline[kInline];
        CCellData** m_spill;   // when m_capacity > kInline
    };
};
