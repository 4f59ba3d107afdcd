/*
 * Reads and rewrites single values in a small text file of [section] headers and NAME=VALUE lines,
 * comparing section and value names without regard to case. FindValue and WithValue work on the
 * text in memory through the same line helpers, so both agree on which line holds a value.
 * ReadValue and WriteValue wrap them with a read bounded by kMaxStoreBytes and an atomic write.
 * WriteValue checks the words with CanStore before it touches the file, so what it writes reads
 * back as written.
 */
#include "platform/shell/settings.h"

#include "platform/base/fileio.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace settings {
namespace {

// Strips spaces and tabs at both ends, and a carriage return at the end only, so a line saved with
// CRLF endings parses like one with LF.
std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// The text's lines without their line feeds; views into `text`.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // A final line feed ends the loop without adding an empty line: "a\nb\n" gives two lines,
        // while "a\n\nb" gives three, the middle one empty.
        start = end + 1;
    }
    return lines;
}

// Section header text, or false when the line is not a header.
bool SectionOf(std::string_view line, std::string_view* key) {
    const std::string_view t = Trim(line);
    // "[]" yields an empty section name, while a lone "[" is not a header. Blanks around the
    // brackets are trimmed first.
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    *key = t.substr(1, t.size() - 2);
    return true;
}

bool SplitValue(std::string_view line, std::string_view* name, std::string_view* value) {
    const std::string_view t = Trim(line);
    // Comment lines start with ';' or '#' after any leading blanks. A line without '=' is passed
    // over.
    if (t.empty() || t[0] == ';' || t[0] == '#') return false;
    // The first '=' splits the line, so a value may itself hold '=': "a = b=c" gives name "a" and
    // value "b=c".
    const size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    *name = Trim(t.substr(0, eq));
    *value = Trim(t.substr(eq + 1));
    return true;
}

bool SameName(std::string_view a, const CString& b) {
    // Names of other lengths (in UTF-8, at most three bytes per UTF-16 unit)
    // are not decoded at all: a long line costs no more than its scan.
    if (a.size() > 3 * b.size()) return false;
    return CompareNoCase(FromUtf8(a), b) == 0;
}

bool HasLineBreak(const CString& s) { return s.find_first_of(u"\r\n") != CString::npos; }

}  // namespace

std::string StorePath() {
    // The override wins when it is set and not empty. After it come XDG_CONFIG_HOME, then
    // HOME/.config, and last the current directory.
    if (const char* f = std::getenv("VELMORA_SETTINGS_FILE"); f && *f) return f;
    std::string base;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
        base = x;
    } else if (const char* h = std::getenv("HOME"); h && *h) {
        base = std::string(h) + "/.config";
    } else {
        base = ".";
    }
    return base + "/velmora/settings";
}

bool FindValue(std::string_view text, const CString& key, const CString& name, CString* value) {
    bool inKey = false;
    // Lines before any header belong to no section. Each header resets inKey, so a later section
    // with the same name is searched too, and the first matching name in any matching section
    // wins.
    for (const std::string_view line : SplitLines(text)) {
        std::string_view section, n, v;
        if (SectionOf(line, &section)) {
            inKey = SameName(section, key);
        } else if (inKey && SplitValue(line, &n, &v) && SameName(n, name)) {
            if (value) *value = FromUtf8(v);
            return true;
        }
    }
    return false;
}

std::string WithValue(std::string_view text, const CString& key, const CString& name, const CString& value) {
    std::vector<std::string_view> lines = SplitLines(text);
    const std::string entry = ToUtf8(name) + "=" + ToUtf8(value);
    const std::string header = "[" + ToUtf8(key) + "]";

    bool inKey = false, done = false;
    // Only the first matching section is edited, because the loop stops at the header after it.
    // keyEnd follows that section's last non-blank line, so a new entry lands before the blank
    // lines that end it. Example: for "[k]", "a=1", "", "[m]", setting b gives keyEnd 2, so
    // "b=..." goes in before the blank line.
    size_t keyEnd = std::string::npos;  // index after the key's last line
    for (size_t i = 0; i < lines.size() && !done; ++i) {
        std::string_view section, n, v;
        if (SectionOf(lines[i], &section)) {
            if (inKey) break;
            inKey = SameName(section, key);
            if (inKey) keyEnd = i + 1;
        } else if (inKey) {
            if (SplitValue(lines[i], &n, &v) && SameName(n, name)) {
                // The view points into entry, which lives until the bytes are built below.
                lines[i] = entry;
                done = true;
            } else if (!Trim(lines[i]).empty()) {
                keyEnd = i + 1;
            }
        }
    }
    if (!done) {
        if (keyEnd == std::string::npos) {
            // A new section is set off by a blank line from any non-blank text before it. An empty
            // text gets just the header and the entry.
            if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
            lines.push_back(header);
            lines.push_back(entry);
        } else {
            lines.insert(lines.begin() + long(keyEnd), entry);
        }
    }
    std::string bytes;
    bytes.reserve(text.size() + entry.size() + header.size() + 3);
    // Every line, the last included, gets a line feed, so the result always ends with one even
    // when the input did not.
    for (const std::string_view l : lines) (bytes += l) += '\n';
    return bytes;
}

bool CanStore(const CString& key, const CString& name, const CString& value) {
    if (HasLineBreak(key) || HasLineBreak(name) || HasLineBreak(value)) return false;
    // A name must read back as itself: not blank-edged, not a comment or header.
    const std::string n = ToUtf8(name);
    // find_first_of(";#[") != 0 means the first character is none of those. Trim(n) == n rejects
    // blank edges, because the reader would trim them away and miss the name.
    return key.find(u']') == CString::npos && name.find(u'=') == CString::npos && !n.empty() && Trim(n) == n &&
           n.find_first_of(";#[") != 0;
}

bool ReadValue(const CString& key, const CString& name, CString* value) {
    std::string text;
    // A missing, unreadable or oversized file all read as "no value".
    if (!fileio::ReadFile(StorePath(), text, fileio::RealSysCalls(), kMaxStoreBytes).ok()) return false;
    return FindValue(text, key, name, value);
}

bool WriteValue(const CString& key, const CString& name, const CString& value) {
    if (!CanStore(key, name, value)) return false;
    const std::string path = StorePath();
    std::string text;
    const fileio::Result read = fileio::ReadFile(path, text, fileio::RealSysCalls(), kMaxStoreBytes);
    // A store that is there but unreadable, or not a store at all, is the
    // user's to mend: replacing it with one line would lose the rest.
    if (!read.ok() && read.status != fileio::Status::NotFound) return false;

    std::filesystem::path p(path);
    // The folder is made before the atomic write. A bare file name has no parent path and needs no
    // folder.
    if (p.has_parent_path() && !fileio::MakeDirectories(p.parent_path().string()).ok()) return false;
    // When the file was not found, text is empty, and WithValue builds a file holding just the
    // header and the entry.
    return fileio::WriteFileAtomic(path, WithValue(text, key, name, value)).ok();
}

}  // namespace settings
