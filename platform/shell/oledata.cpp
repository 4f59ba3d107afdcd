/*
 * Keeps the blocks a program offers, by format, and reads them back for a receiver from one of
 * three sources: a data source in memory, the clipboard, or a fetch function for another program's
 * drop. A COleDataObject reads from one source at a time, and each attach first calls Release,
 * which drops the previous source and any text it cached. Text from a fetch is read at most once
 * per attachment and gets a trailing zero, so it matches the CF_TEXT blocks a source holds. A
 * plain counter tracks nested OleInitialize calls.
 */
#include "platform/shell/oledata.h"

#include "platform/shell/clipboard.h"

// ---------------------------------------------------------------- the source
void COleDataSource::CacheData(CLIPFORMAT format, std::string block) { m_blocks[format] = std::move(block); }

const std::string* COleDataSource::Data(CLIPFORMAT format) const {
    auto it = m_blocks.find(format);
    return it == m_blocks.end() ? nullptr : &it->second;
}

BOOL COleDataSource::SetClipboard() {
    // The unique_ptr deletes this source on every return path, so the caller's pointer is dead
    // after the call, whether the text was missing or the clipboard refused it.
    std::unique_ptr<COleDataSource> self(this);
    const std::string* text = Data(CF_TEXT);
    if (!text) return FALSE;
    // CF_TEXT ends at its first zero byte; the zero stays here.
    std::string_view bytes(*text);
    // find gives npos when there is no zero, and substr(0, npos) keeps the whole text. For "ab\0c"
    // only "ab" is handed over.
    bytes = bytes.substr(0, bytes.find('\0'));
    return GetClipboard().SetText(bytes) ? TRUE : FALSE;
}

// ---------------------------------------------------------------- the receiver
BOOL COleDataObject::AttachClipboard() {
    // offersText is false here, so asking whether CF_TEXT is available reads the clipboard once,
    // and GetData later returns that same read.
    AttachReader([](std::string* text) { return GetClipboard().ReadText(text); }, false);
    return TRUE;
}

void COleDataObject::Attach(const COleDataSource* source) {
    Release();
    m_source = source;
}

void COleDataObject::AttachReader(std::function<ClipboardRead(std::string*)> fetch, bool offersText) {
    Release();
    m_fetch = std::move(fetch);
    m_offersText = offersText;
}

void COleDataObject::Release() {
    m_source = nullptr;
    m_fetch = nullptr;
    m_offersText = m_fetched = m_hasText = false;
    m_read = ClipboardRead::NoText;
    std::string().swap(m_text);   // a pasted text may be large: give it back
}

void COleDataObject::Fetch() {
    if (m_fetched) return;
    m_fetched = true;
    m_read = m_fetch(&m_text);
    m_hasText = m_read == ClipboardRead::Text;
    // What CF_TEXT always carries: the zero after the text.
    if (m_hasText) m_text.push_back('\0');
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT format) {
    if (m_source) return m_source->Data(format) != nullptr;
    if (!m_fetch || format != CF_TEXT) return FALSE;
    // A reader that promised text answers yes without the slow fetch. The first GetData does the
    // fetch, and its result may still turn out to be no text.
    if (m_offersText && !m_fetched) return TRUE;
    Fetch();
    return m_hasText;
}

BOOL COleDataObject::GetData(CLIPFORMAT format, std::string* block) {
    if (m_source) {
        // A source answers for any format it cached. The clipboard and drop readers only know
        // CF_TEXT.
        if (!m_source->Data(format)) return FALSE;
        *block = *m_source->Data(format);
        return TRUE;
    }
    if (!m_fetch || format != CF_TEXT) return FALSE;
    Fetch();
    if (!m_hasText) return FALSE;
    *block = m_text;
    return TRUE;
}

// ---------------------------------------------------------------- initialisation
namespace {
int g_oleInitCount = 0;
}

BOOL OleInitialize() {
    ++g_oleInitCount;
    return TRUE;
}

void OleUninitialize() {
    if (g_oleInitCount > 0) --g_oleInitCount;
}

BOOL OleIsInitialized() { return g_oleInitCount > 0; }
