/*
 * Converts text between the program's UTF-16 strings and UTF-8 or Windows-1252 bytes, and supplies
 * the simple upper-case folding that the case-blind compares and UpperCased rely on. The decode
 * side goes through DecodeUtf8 one sequence at a time, and the encode side goes through AppendUtf8
 * and AppendCodePoint. Bad input is never rejected: each undecodable byte or unpaired surrogate
 * becomes one U+FFFD, so every conversion returns a string. FromAnsi picks the decoder by first
 * running the whole input through IsValidUtf8.
 */
#include "platform/base/text.h"
#include "platform/base/text_tidy.h"

#include <array>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A code point above U+FFFF becomes a surrogate pair. For example, U+1F600 minus 0x10000 is
// 0xF600; its top ten bits (0x3D) give 0xD83D and its low ten bits (0x200) give 0xDE00.
void AppendCodePoint(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(char16_t(cp));
    } else {
        cp -= 0x10000;
        out.push_back(char16_t(0xD800 + (cp >> 10)));
        out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    }
}

// Writes one to four bytes, chosen by the code point's range. For example, U+00E9 gives 0xC0|3 =
// 0xC3, then 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at bytes[i]; returns its length, or 0 when it is invalid
// (overlong forms, surrogates and values above U+10FFFF are invalid).
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) { cp = b0; return 1; }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // of the input is rejected.
    if (i + len > bytes.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // This catches overlong forms (C0 80 decodes to 0, which is below min 0x80) and lead bytes F5
    // to F7, whose values exceed 0x10FFFF.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

// Windows-1252 0x80..0x9F; the five undefined bytes map to the C1 controls.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Reserves one byte per code unit, which is the smallest size the result can have.
    out.reserve(text.size());
    AppendAsUtf8(out, text);
    return out;
}

void AppendAsUtf8(std::string& out, std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate combines only when a low surrogate follows it. For example, D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the low unit is consumed with ++i.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Either half of a pair standing alone becomes U+FFFD.
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
}

std::u16string FromUtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const size_t len = DecodeUtf8(bytes, i, cp);
        if (len == 0) {
            out.push_back(kReplacement);
            // Only one byte is skipped after a failure, so a truncated E2 82 at the end yields two
            // U+FFFD.
            ++i;
        } else {
            AppendCodePoint(out, cp);
            i += len;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const size_t len = DecodeUtf8(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::u16string FromCp1252(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only 0x80 to 0x9F go through the table; the other bytes map to the code point of the
        // same value, as in Latin-1.
        out.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

std::u16string FromAnsi(std::string_view bytes) {
    // Pure ASCII is valid UTF-8, so it takes the first path. A single stray byte anywhere sends
    // the whole input to Windows-1252.
    return IsValidUtf8(bytes) ? FromUtf8(bytes) : FromCp1252(bytes);
}

std::string ToAnsi(std::u16string_view text) { return ToUtf8(text); }

// Lowercase letters map to their capitals; every other code unit is returned unchanged. This
// covers ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic.
char16_t FoldCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c < 0x80) return c;
    // Latin-1 lowercase sits 32 above its capital; 0xF7 (the division sign) is skipped.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return char16_t(c - 32);
    if (c == 0xFF) return 0x178;
    // The excluded code points in this block are left unchanged.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs: even/odd, except the 0x139..0x148 and 0x179..0x17E runs (odd/even).
        const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // For example, in the odd-upper runs 0x13A becomes 0x139. Elsewhere in the block an odd
        // code unit drops by one, so 0x101 becomes 0x100.
        if (oddUpper) return (c % 2 == 0) ? char16_t(c - 1) : c;
        return (c % 2 == 1) ? char16_t(c - 1) : c;
    }
    // 0x3C2 is excluded, so it stays unchanged.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return char16_t(c - 32);  // Greek
    if (c >= 0x430 && c <= 0x44F) return char16_t(c - 32);                // Cyrillic
    // Cyrillic 0x450 to 0x45F map 80 lower, to 0x400 to 0x40F.
    if (c >= 0x450 && c <= 0x45F) return char16_t(c - 80);
    return c;
}

std::u16string UpperCased(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) c = FoldCase(c);
    return out;
}

// Returns a view into the argument, so the caller's text must outlive the result.
std::u16string_view TrimWhiteSpace(std::u16string_view text) {
    auto white = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!text.empty() && white(text.front())) text.remove_prefix(1);
    while (!text.empty() && white(text.back())) text.remove_suffix(1);
    return text;
}

// Compares folded code units by their numeric value. When one string is a prefix of the other, the
// shorter sorts first; for example, "ab" against "ABC" gives -1.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]);
        const char16_t y = FoldCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// std::to_string produces only ASCII digits and a minus sign, so the conversion never needs
// U+FFFD.
std::u16string ToU16(long long value) { return FromUtf8(std::to_string(value)); }
std::u16string U16(std::string_view utf8) { return FromUtf8(utf8); }
