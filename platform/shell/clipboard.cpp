#include "platform/shell/clipboard.h"

#include "platform/base/text.h"
#include "platform/win/user.h"

bool CMemoryClipboard::SetText(std::string_view ansi) {
    m_text.assign(ansi);
    m_has = true;
    return true;
}

bool CMemoryClipboard::GetText(std::string* ansi) {
    if (!m_has) return false;
    *ansi = m_text;
    return true;
}

namespace {

// The display's clipboard, which the edit controls use too. It holds the
// system's UTF-16 text; the ANSI code page is UTF-8, so text that came from
// the program goes there and back unchanged.
class CDisplayClipboard : public IClipboard {
public:
    bool SetText(std::string_view ansi) override {
        Backend* backend = GetBackend();
        return backend && backend->SetClipboardText(FromAnsi(ansi));
    }
    bool GetText(std::string* ansi) override {
        Backend* backend = GetBackend();
        CString text;
        if (!backend || !backend->GetClipboardText(&text)) return false;
        *ansi = ToAnsi(text);
        return true;
    }
};

IClipboard* g_override = nullptr;

}  // namespace

IClipboard& GetClipboard() {
    static CMemoryClipboard memory;
    static CDisplayClipboard display;
    if (g_override) return *g_override;
    return GetBackend() ? static_cast<IClipboard&>(display) : memory;
}

void SetClipboardOverride(IClipboard* clipboard) { g_override = clipboard; }
