// CCellText: a cell's text, stored compactly. A grid of diary records holds
// close to a million texts, nearly all of them plain Latin-1, so a text keeps
// one byte per character when it can and two otherwise, behind one pointer
// (null for the empty text). Readers always get UTF-16.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/text.h"

class CCellText {
public:
    CCellText() = default;
    explicit CCellText(std::u16string_view text) { assign(text); }
    CCellText(const CCellText& o) { assign(o.str()); }
    CCellText& operator=(const CCellText& o) {
        if (this != &o) assign(o.str());
        return *this;
    }
    ~CCellText() { release(); }

    bool empty() const { return m_bits == 0; }
    size_t length() const {
        if (!m_bits) return 0;
        const size_t n = size_t(m_bits >> kLengthShift);
        return n != kLongText ? n : header() >> 1;
    }

    CString str() const;
    // Appends the text as UTF-8 (the ANSI code page), without a detour
    // through UTF-16: copying a large selection writes millions of texts.
    void AppendUtf8To(std::string& out) const;
    // The most bytes AppendUtf8To can add: two per Latin-1 character, three
    // per UTF-16 unit; known without reading the characters.
    size_t Utf8SizeBound() const { return length() * (wide() ? 3 : 2); }
    void assign(std::u16string_view text);
    void clear() { release(); }
    // Exchanges two texts without copying their characters.
    void swap(CCellText& o) noexcept {
        std::swap(m_bits, o.m_bits);
        std::swap(m_lead, o.m_lead);
    }
    bool equals(std::u16string_view text) const;
    // Bytes of the shared text arena not holding a text (see
    // CCellData::PoolFreeBytes).
    static size_t ArenaFreeBytes();
    // The first eight code units, zeros past the end, without building the
    // whole text (sorting reads them for every row).
    void LeadingUnits(char16_t (&units)[8]) const;
    // The same units one byte each, the first in the highest byte, when
    // every one of them fits in a byte (nearly every text does); false
    // otherwise. Kept beside the block, so sorting need not fetch it.
    bool NarrowLead(std::uint64_t& lead) const {
        lead = m_lead;
        return !m_bits || (m_bits & kNarrowLead);
    }
    // Asks the processor to fetch the characters (walks down a column).
    void Prefetch() const {
        if (m_bits) __builtin_prefetch(block());
    }

private:
    // The block's address fits in the low 48 bits and is 8-aligned; the top
    // 16 bits repeat the length (kLongText when it does not fit) and bit 0 is
    // the wide flag, so freeing or measuring a text need not fetch its block.
    static constexpr int kLengthShift = 48;
    static constexpr size_t kLongText = 0xFFFF;
    static constexpr uintptr_t kAddressBits = (uintptr_t(1) << kLengthShift) - 8;
    static constexpr uintptr_t kNarrowLead = 2;   // m_lead holds the first eight units

    unsigned char* block() const { return reinterpret_cast<unsigned char*>(m_bits & kAddressBits); }
    uint32_t header() const {
        uint32_t h;
        std::memcpy(&h, block(), sizeof h);
        return h;
    }
    bool wide() const { return m_bits & 1u; }
    void release();

    // The block: [uint32: length << 1 | wide][characters, 1 or 2 bytes each]
    uintptr_t m_bits = 0;
    std::uint64_t m_lead = 0;
};
