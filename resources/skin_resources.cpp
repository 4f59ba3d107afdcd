/*
 * Serves the skin's generated bitmaps and arrow cursor by resource number; RegisterSkinResources
 * installs both lookups as loaders that copy from the static tables.
 */
#include <algorithm>
#include <cstring>

#include "platform/gfx/gdiobj.h"
#include "platform/win/user.h"
#include "resources/bitmaps/skin_art_data.h"
#include "resources/resources.h"

bool FindSkinBitmapBytes(UINT id, std::vector<BYTE>& bytes) {
    const SkinArtBlob* end = kSkinBitmapBlobs + kSkinBitmapBlobCount;
    const SkinArtBlob* it = std::find_if(kSkinBitmapBlobs, end, [id](const SkinArtBlob& b) { return b.id == id; });
    // An unknown id returns false and leaves the vector untouched.
    if (it == end) return false;
    bytes.assign(it->bytes, it->bytes + it->size);
    return true;
}

bool FindSkinCursor(UINT id, CursorImage& image) {
    if (id != kArrowCursorId) return false;
    const SkinArtCursorData& c = kArrowCursor368;
    // Reset first so fields not set below start from their defaults.
    image = CursorImage{};
    image.width = c.width;
    image.height = c.height;
    image.hotSpot = CPoint(c.hotX, c.hotY);
    image.argb.assign(std::begin(c.argb), std::end(c.argb));
    return true;
}

void RegisterSkinResources() {
    SetBitmapResourceLoader(FindSkinBitmapBytes);
    SetCursorResourceLoader(FindSkinCursor);
}
