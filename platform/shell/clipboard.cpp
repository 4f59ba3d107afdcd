#include "platform/shell/clipboard.h"

#include "platform/base/text.h"
#include "platform/win/user.h"

bool CMemoryClipboard::SetText(std::string_view ansi) {
    m_text.assign(ansi);
    m_has = true;
    return true;
}

ClipboardRead CMemoryClipboard::ReadText(std::string* ansi) {
    if (!m_has) return ClipboardRead::NoText;
    *ansi = m_text;
    return ClipboardRead::Text;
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
    ClipboardRead ReadText(std::string* ansi) override {
        Backend* backend = GetBackend();
        if (!backend) return ClipboardRead::NoText;
        CString text;
        const ClipboardRead read = backend->ReadClipboardText(&text);
        if (read == ClipboardRead::Text) *ansi = ToAnsi(text);
        return read;
    }
    bool HasText() override {
        Backend* backend = GetBackend();
        return backend && backend->ClipboardHasText();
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
