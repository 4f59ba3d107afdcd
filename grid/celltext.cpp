/*
 * Stores a text as one arena block: a 4-byte header holding length << 1 and the wide flag, then
 * one byte per unit when every unit fits in a byte, two otherwise. assign builds the block and
 * packs its address, the length (capped at kLongText) and flags into m_bits, and keeps the first
 * eight units in m_lead when all fit a byte. The readers take length and width from m_bits and
 * characters from the block. Releasing recomputes the block's size from length and width, so it
 * matches the allocation.
 */
#include "grid/celltext.h"

#include "grid/bigblocks.h"

#include <algorithm>

namespace {

// Ten narrow units take 4 + 10 = 14 bytes, ten wide ones 24.
size_t BlockBytes(size_t length, bool wide) { return sizeof(uint32_t) + length * (wide ? 2 : 1); }

void* Allocate(size_t bytes) { return gridmem::Allocate(bytes, gridmem::Pieces::Texts); }
void Release(void* p, size_t bytes) { gridmem::Release(p, bytes, gridmem::Pieces::Texts); }

}  // namespace

size_t CCellText::ArenaFreeBytes() {
    return gridmem::SmallFreeBytes();
}

void CCellText::release() {
    if (!m_bits) return;
    Release(block(), BlockBytes(length(), wide()));
    m_bits = 0;
    m_lead = 0;
}

void CCellText::assign(std::u16string_view text) {
    release();
    if (text.empty()) return;
    // One pass without an early exit, so the compiler can vectorise it.
    char16_t all = 0;
    // ORing the units leaves a bit above the low byte set exactly when some unit exceeds 0xFF.
    for (char16_t c : text) all |= c;
    const bool isWide = all > 0xFF;
    const size_t n = text.size();
    auto* mem = static_cast<unsigned char*>(Allocate(BlockBytes(n, isWide)));
    const uint32_t h = uint32_t(n << 1) | (isWide ? 1u : 0u);
    std::memcpy(mem, &h, sizeof h);
    unsigned char* p = mem + sizeof h;
    if (isWide) {
        std::memcpy(p, text.data(), n * 2);
    } else {
        for (size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(text[i]);
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(mem);
    // An address outside kAddressBits cannot carry the tag, so the block is freed before throwing.
    if ((address & ~kAddressBits) != 0) {   // beyond what the tag leaves room for
        Release(mem, BlockBytes(n, isWide));
        throw std::bad_alloc();
    }
    std::uint64_t lead = 0;
    char16_t leadUnits = 0;
    // Packs the low bytes of the first eight units, the first in the highest byte and zeros past
    // the end; m_lead keeps them only when all eight fit in a byte.
    for (size_t i = 0; i < 8; ++i) {
        const char16_t unit = i < n ? text[i] : u'\0';
        leadUnits |= unit;
        lead = (lead << 8) | (unit & 0xFF);
    }
    m_lead = leadUnits <= 0xFF ? lead : 0;
    // A length of kLongText or more is stored as kLongText, and length() then reads the header.
    m_bits = address | (uintptr_t(std::min(n, kLongText)) << kLengthShift) | (isWide ? 1u : 0u) |
             (leadUnits <= 0xFF ? kNarrowLead : 0u);
}

void CCellText::LeadingUnits(char16_t (&units)[8]) const {
    const size_t n = std::min<size_t>(length(), 8);
    if (n) {
        const unsigned char* p = block() + sizeof(uint32_t);
        if (wide()) std::memcpy(units, p, n * 2);
        else
            for (size_t i = 0; i < n; ++i) units[i] = p[i];
    }
    std::fill(units + n, units + 8, u'\0');
}

CString CCellText::str() const {
    if (!m_bits) return {};
    const size_t n = length();
    const unsigned char* p = block() + sizeof(uint32_t);
    if (wide()) return CString(reinterpret_cast<const char16_t*>(p), n);
    return CString(p, p + n);   // one widening pass
}

void CCellText::AppendUtf8To(std::string& out) const {
    if (!m_bits) return;
    const size_t n = length();
    const unsigned char* p = block() + sizeof(uint32_t);
    if (wide()) {
        AppendAsUtf8(out, std::u16string_view(reinterpret_cast<const char16_t*>(p), n));
        return;
    }
    // Latin-1: runs of ASCII as they are, the rest as two bytes each.
    const unsigned char* end = p + n;
    while (p < end) {
        const unsigned char* run = p;
        while (p < end && *p < 0x80) ++p;
        out.append(reinterpret_cast<const char*>(run), size_t(p - run));
        // Each byte from 0x80 up becomes two bytes, e.g. 0xE9 gives 0xC3 0xA9.
        for (; p < end && *p >= 0x80; ++p) {
            out.push_back(char(0xC0 | (*p >> 6)));
            out.push_back(char(0x80 | (*p & 0x3F)));
        }
    }
}

bool CCellText::equals(std::u16string_view text) const {
    if (text.size() != length()) return false;
    // Equal lengths with no block means both texts are empty.
    if (!m_bits) return true;
    const unsigned char* p = block() + sizeof(uint32_t);
    if (wide()) return std::memcmp(p, text.data(), text.size() * 2) == 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (char16_t(p[i]) != text[i]) return false;
    return true;
}
