/*
 * Implements the diary archive in two modes chosen at construction. Storing appends little-endian
 * integers and length-prefixed UTF-16 texts to m_out, and hands each full 64 KiB buffer to a sink
 * if one was given. Loading walks m_in with m_pos, and m_base plus m_pos is the offset in the
 * whole input. A file-backed loader refills m_buffer through Need, which keeps the unread tail,
 * and through Take, which reads long runs straight into the caller's memory. Every failure goes
 * through Fail, which keeps only the first error; the Read methods and PutBytes do nothing once
 * one is set.
 */
#include "diary/archive.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/base/text.h"

namespace {

// A 0xFF length byte means a wider length follows. Read as a word after it, 0xFFFE marks UTF-16
// text and 0xFFFF means a 32-bit length follows.
constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;
constexpr std::uint16_t kWordEscape = 0xFFFF;
// Upper bound for the file buffer; smaller files get a buffer of their own size, but never under
// 16 bytes.
constexpr size_t kFileBufferBytes = 64 * 1024;

// The ReadCall used when the file constructor is given none.
long SysRead(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }

// Reads until `n` bytes are in or the file ends; returns the count, or -1 with errno.
ssize_t ReadFully(CArchive::ReadCall read, int fd, char* out, size_t n) {
    size_t got = 0;
    while (got < n) {
        const ssize_t r = read(fd, out + got, n - got);
        // An interrupted call is retried rather than reported, so a signal does not end a load
        // early.
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        // Zero means end of file, and the short count returned tells the caller the file held less
        // than was asked.
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

template <typename T>
void StoreLittleEndian(char* out, T value) {
    // Byte i gets bits 8i to 8i+7, so the uint16 0x1234 becomes 34 12 whatever the host order.
    for (size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

CArchive::CArchive() : m_storing(true) {}

// Room for two sink buffers: PutBytes flushes once m_out reaches kSinkBufferBytes, so m_out rarely
// grows past that.
CArchive::CArchive(Sink sink) : m_storing(true), m_sink(std::move(sink)) { m_out.reserve(2 * kSinkBufferBytes); }

bool CArchive::Flush() {
    // Without a sink the bytes stay in m_out for Bytes or TakeBytes. After a failure nothing more
    // is sent and the error stands.
    if (!m_sink || Failed()) return !Failed();
    // A refusing sink fails the archive with WriteFailed, and m_out is then kept rather than
    // cleared.
    if (!m_out.empty() && !m_sink(m_out)) return Fail(Error::WriteFailed, 0);
    m_out.clear();
    return true;
}

// Memory mode: m_fd stays -1, so Need and Take report EndOfData instead of refilling.
CArchive::CArchive(std::string_view bytes) : m_storing(false), m_in(bytes), m_total(bytes.size()) {}

CArchive::CArchive(int fd, std::uint64_t size, ReadCall read)
    : m_storing(false), m_total(size), m_fd(fd), m_read(read ? read : SysRead) {
    // Never more room than the file needs: a small file costs no big buffer.
    m_buffer.resize(static_cast<size_t>(std::clamp<std::uint64_t>(size, 16, kFileBufferBytes)));
    // An empty view at the buffer start, so the first read finds no bytes at hand and fills the
    // buffer through Need or Take.
    m_in = std::string_view(m_buffer.data(), 0);
}

const char* CArchive::Describe(Error error) {
    switch (error) {
    case Error::None: return "no error";
    case Error::EndOfData: return "the file ends inside a value";
    case Error::LengthPastEnd: return "a text length runs past the end of the file";
    case Error::NestedMarker: return "a text carries its Unicode marker twice";
    case Error::TooLong: return "a text is too long to be stored";
    case Error::ReadFailed: return "the file could not be read to its end";
    case Error::WriteFailed: return "the file could not be written";
    }
    return "unknown error";
}

// Returns false so callers can write return Fail(...). A later failure never overwrites the first
// error or its offset.
bool CArchive::Fail(Error error, std::uint64_t offset) {
    if (m_error == Error::None) {
        m_error = error;
        m_errorOffset = offset;
    }
    return false;
}

void CArchive::WriteInt32(std::int32_t value) {
    char buf[4];
    StoreLittleEndian(buf, static_cast<std::uint32_t>(value));
    PutBytes(buf, 4);
}

void CArchive::WriteString(std::u16string_view text) {
    const size_t length = text.size();
    // The format's widest length field is 32 bits.
    if (length > 0xFFFFFFFFu) {
        Fail(Error::TooLong, m_out.size());
        return;
    }
    // The marker is a byte 0xFF followed by the word 0xFFFE, little-endian. head holds the marker
    // plus the widest length form: 3 + 1 + 6 = 10 bytes.
    char head[10] = {char(0xFF), char(0xFE), char(0xFF)};
    size_t n = 3;
    // Length 10 gives FF FE FF 0A, and length 300 gives FF FE FF FF 2C 01. Lengths 0xFFFE and
    // 0xFFFF take the 32-bit form, because as words they would read back as the marker or the
    // escape.
    if (length < kByteEscape) {
        head[n++] = static_cast<char>(length);
    } else if (length < kUnicodeMarker) {
        head[n++] = char(kByteEscape);
        StoreLittleEndian(head + n, static_cast<std::uint16_t>(length));
        n += 2;
    } else {
        head[n++] = char(kByteEscape);
        StoreLittleEndian(head + n, kWordEscape);
        StoreLittleEndian(head + n + 2, static_cast<std::uint32_t>(length));
        n += 6;
    }
    PutBytes(head, n);
    // The byte count is twice the length in code units. On a little-endian host the char16_t
    // storage is already in file order.
    if constexpr (std::endian::native == std::endian::little) {
        PutBytes(text.data(), 2 * length);
    } else {
        const size_t at = m_out.size();
        m_out.resize(at + 2 * length);
        for (size_t i = 0; i < length; ++i) StoreLittleEndian(m_out.data() + at + 2 * i, std::uint16_t(text[i]));
    }
}

bool CArchive::Need(size_t n) {
    if (m_in.size() - m_pos >= n) return true;
    // Only a file-backed archive can supply more bytes; in memory, m_in already holds everything.
    if (m_fd < 0) return Fail(Error::EndOfData, Position());
    // Keep the unread tail, then fill the buffer behind it.
    const size_t tail = m_in.size() - m_pos;
    std::memmove(m_buffer.data(), m_in.data() + m_pos, tail);
    // The bytes dropped before m_pos move into m_base, so Position() stays the same.
    m_base += m_pos;
    m_pos = 0;
    // Fills the buffer but never reads past m_total. For example, with a 64 KiB buffer, m_total -
    // m_base = 30 and a tail of 10, want is 20.
    const std::uint64_t want = std::min<std::uint64_t>(m_buffer.size() - tail, m_total - m_base - tail);
    const ssize_t got = ReadFully(m_read, m_fd, m_buffer.data() + tail, static_cast<size_t>(want));
    // errno is saved for ReadErrno. A failed read adds no bytes to m_in.
    if (got < 0) m_readErrno = errno;
    m_in = std::string_view(m_buffer.data(), tail + (got > 0 ? static_cast<size_t>(got) : 0));
    // Still short of n after refilling: either the file ended before its stated size or a read
    // failed.
    if (m_in.size() < n) return Fail(Error::ReadFailed, Position());
    return true;
}

bool CArchive::Take(char* out, size_t n) {
    const size_t here = std::min(n, m_in.size() - m_pos);
    std::memcpy(out, m_in.data() + m_pos, here);
    m_pos += here;
    if (here == n) return true;
    if (m_fd < 0) return Fail(Error::EndOfData, Position());
    // Long texts go straight from the file into their place.
    const size_t rest = n - here;
    // A remainder of half a buffer or more bypasses the buffer. The buffer is left empty, and
    // m_base moves past both the drained bytes and the bytes read.
    if (rest >= m_buffer.size() / 2) {
        const ssize_t got = ReadFully(m_read, m_fd, out + here, rest);
        if (got < 0) m_readErrno = errno;
        m_base += m_in.size() + (got > 0 ? static_cast<std::uint64_t>(got) : 0);
        m_in = std::string_view(m_buffer.data(), 0);
        m_pos = 0;
        // A failed read casts -1 to the largest size_t, which never equals rest.
        return static_cast<size_t>(got) == rest ? true : Fail(Error::ReadFailed, Position());
    }
    // Below half a buffer, rest always fits, so Need's size limit holds.
    if (!Need(rest)) return false;
    std::memcpy(out + here, m_in.data() + m_pos, rest);
    m_pos += rest;
    return true;
}

bool CArchive::ReadByte(std::uint8_t& b) {
    if (Failed()) return false;
    // Remaining() is checked before Need, so a value cut off by the real end of input reports
    // EndOfData and not ReadFailed.
    if (Remaining() < 1) return Fail(Error::EndOfData, Position());
    if (!Need(1)) return false;
    b = static_cast<std::uint8_t>(m_in[m_pos++]);
    return true;
}

bool CArchive::ReadWord(std::uint16_t& w) {
    if (Failed()) return false;
    if (Remaining() < 2) return Fail(Error::EndOfData, Position());
    if (!Need(2)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(m_in.data() + m_pos);
    w = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    m_pos += 2;
    return true;
}

bool CArchive::ReadDword(std::uint32_t& d) {
    if (Failed()) return false;
    if (Remaining() < 4) return Fail(Error::EndOfData, Position());
    if (!Need(4)) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(m_in.data() + m_pos);
    d = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    m_pos += 4;
    return true;
}

bool CArchive::ReadInt32(std::int32_t& value) {
    std::uint32_t d;
    if (!ReadDword(d)) return false;
    value = static_cast<std::int32_t>(d);
    return true;
}

bool CArchive::ReadString(std::u16string& text) {
    // The start of the length prefix, reported as the offset for NestedMarker and LengthPastEnd.
    const std::uint64_t start = Position();
    bool unicode = false;
    std::uint64_t length = 0;
    // Runs at most twice: once past the UTF-16 marker, then for the length. FF FE FF 05 gives a
    // UTF-16 text of 5 units, 05 alone an ANSI text of 5 bytes, and FF 2C 01 an ANSI text of 300
    // bytes.
    for (;;) {
        std::uint8_t b;
        if (!ReadByte(b)) return false;
        if (b < kByteEscape) {
            length = b;
            break;
        }
        std::uint16_t w;
        if (!ReadWord(w)) return false;
        if (w == kUnicodeMarker) {
            if (unicode) return Fail(Error::NestedMarker, start);
            unicode = true;
            continue;
        }
        if (w == kWordEscape) {
            std::uint32_t d;
            if (!ReadDword(d)) return false;
            length = d;
        } else {
            length = w;
        }
        break;
    }
    // UTF-16 lengths count two bytes per unit, and the check comes before any string is sized.
    const std::uint64_t bytes = unicode ? 2 * length : length;
    if (bytes > Remaining()) return Fail(Error::LengthPastEnd, start);
    const size_t n = static_cast<size_t>(bytes);
    if (!unicode) {
        std::string ansi(n, '\0');
        if (!Take(ansi.data(), n)) return false;
        text = FromAnsi(ansi);
        return true;
    }
    std::u16string out;
    if (length >= 2 && m_in.size() - m_pos >= n) {
        // The common case: the text lies in the bytes at hand, so copy it once
        // instead of zero-filling the string first (from two units on, the
        // traits copy is a memcpy, so the odd byte offset needs no alignment).
        out.assign(reinterpret_cast<const char16_t*>(m_in.data() + m_pos), static_cast<size_t>(length));
        m_pos += n;
    } else {
        // This path also covers lengths 0 and 1, and text that runs past the bytes at hand, which
        // Take completes from the file.
        out.resize(static_cast<size_t>(length));
        if (!Take(reinterpret_cast<char*>(out.data()), n)) return false;
    }
    if constexpr (std::endian::native != std::endian::little) {
        // Swaps the bytes of each unit on a big-endian host, since the file stores them
        // little-endian.
        for (char16_t& c : out) c = static_cast<char16_t>((c >> 8) | (c << 8));
    }
    text = std::move(out);
    return true;
}
