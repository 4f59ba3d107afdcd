/*
 * Keeps a row's cell pointers in the object's own kInline slots until more are needed, then moves
 * them to a piece of the row arena. m_capacity above kInline marks which union member is live.
 * Only Reserve moves storage, and nothing gives room back.
 */
#include "grid/cellrow.h"

#include <algorithm>
#include <limits>
#include <new>

#include "grid/bigblocks.h"

void* CCellRow::operator new(std::size_t size) {
    return gridmem::Allocate(size, gridmem::Pieces::Rows);
}

void CCellRow::operator delete(void* p, std::size_t size) {
    gridmem::Release(p, size, gridmem::Pieces::Rows);
}

CCellRow::~CCellRow() {
    if (spilled()) gridmem::Release(m_spill, m_capacity * sizeof(CCellData*), gridmem::Pieces::Rows);
}

void CCellRow::Reserve(size_t n) {
    if (n <= m_capacity) return;
    if (n > std::numeric_limits<uint32_t>::max()) throw std::bad_alloc();
    // Grows at least twofold: a row of 12 asking for 13 gets 24.
    const size_t room = std::min<size_t>(std::max<size_t>(n, size_t(m_capacity) * 2),
                                         std::numeric_limits<uint32_t>::max());
    auto* fresh = static_cast<CCellData**>(gridmem::Allocate(room * sizeof(CCellData*), gridmem::Pieces::Rows));
    // Copying and freeing happen before m_capacity changes, because data() and spilled() still
    // read the old capacity; updated first, an inline row would be read through m_spill.
    std::copy(begin(), end(), fresh);
    if (spilled()) gridmem::Release(m_spill, m_capacity * sizeof(CCellData*), gridmem::Pieces::Rows);
    m_spill = fresh;
    m_capacity = uint32_t(room);
}

CCellRow::iterator CCellRow::insert(const_iterator at, CCellData* value) {
    // The offset is taken first, since Reserve may free the storage `at` points into.
    const size_t index = size_t(at - begin());
    Reserve(size_t(m_size) + 1);
    CCellData** p = data();
    std::copy_backward(p + index, p + m_size, p + m_size + 1);
    p[index] = value;
    ++m_size;
    return p + index;
}

CCellRow::iterator CCellRow::erase(const_iterator at) {
    const size_t index = size_t(at - begin());
    CCellData** p = data();
    std::copy(p + index + 1, p + m_size, p + index);
    --m_size;
    return p + index;
}

// Shrinking keeps the room: a row that once was wide stays spilled, which
// costs nothing but its pointers.
void CCellRow::resize(size_t n, CCellData* value) {
    Reserve(n);
    if (n > m_size) std::fill(data() + m_size, data() + n, value);
    m_size = uint32_t(n);
}
