// Data objects of the clipboard and of drag-and-drop: a data source the
// program fills (CF_TEXT bytes, the trailing zero included) and a data
// object through which a receiver reads the clipboard or a drop.
//
// Call flow: copy: COleDataSource::CacheData -> SetClipboard (the clipboard
// takes the source over); paste: COleDataObject::AttachClipboard ->
// IsDataAvailable -> GetData -> Release; drag: COleDataSource::DoDragDrop
// (dragdrop.h) -> the drop targets read it through a COleDataObject.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/base/types.h"

using CLIPFORMAT = unsigned short;
constexpr CLIPFORMAT CF_TEXT = 1;

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000u;

class COleDataSource {
public:
    // Keeps a block of the format; a later block of the same format replaces it.
    void CacheData(CLIPFORMAT format, std::string block);
    // The block of a format, or null.
    const std::string* Data(CLIPFORMAT format) const;
    // Hands the source to the clipboard, which takes it over (the caller
    // must not touch it afterwards). FALSE when the clipboard refused; the
    // source is gone either way.
    BOOL SetClipboard();
    // Runs the modal drag (dragdrop.cpp): the effect the drop target chose
    // among `allowed`, DROPEFFECT_NONE when cancelled or refused.
    DROPEFFECT DoDragDrop(DROPEFFECT allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE);

private:
    std::map<CLIPFORMAT, std::string> m_blocks;
};

class COleDataObject {
public:
    // Reads the clipboard's contents from now on. FALSE when there is no
    // clipboard at all.
    BOOL AttachClipboard();
    // Reads a data source (a drag of this program); not owned.
    void Attach(const COleDataSource* source);
    // Reads text that `fetch` gets when first asked for (another program's
    // drop). With `offersText` the text is known to be there, so asking
    // whether it is available fetches nothing.
    void AttachReader(std::function<ClipboardRead(std::string*)> fetch, bool offersText);
    void Release();

    BOOL IsDataAvailable(CLIPFORMAT format);
    // The whole block of a format (for CF_TEXT: the text and its zero).
    BOOL GetData(CLIPFORMAT format, std::string* block);
    // What reading the clipboard or the drop gave, once it was read: a
    // receiver that got no text tells "none there" apart from "refused".
    ClipboardRead ClipboardResult() const { return m_read; }

private:
    // The clipboard or the drop is asked once per attachment: another
    // program's answer may be slow, and a paste reads what it saw when it asked.
    void Fetch();

    const COleDataSource* m_source = nullptr;
    std::function<ClipboardRead(std::string*)> m_fetch;
    bool m_offersText = false;
    bool m_fetched = false;
    bool m_hasText = false;
    ClipboardRead m_read = ClipboardRead::NoText;
    std::string m_text;
};

// The stand-in for the per-thread OLE initialisation. It cannot fail here,
// but callers keep the answer as they would anywhere.
BOOL OleInitialize();
void OleUninitialize();
// True once OleInitialize ran on this thread and was not undone.
BOOL OleIsInitialized();
