// The artwork of the skin: the frame pieces, the button faces and the
// picker's arrow cursor, drawn from the descriptions in skin_art.cpp. The
// generator (generate_skin_art.cpp) runs this at build time and turns the
// results into the program's bitmap and cursor resources; nothing here is
// linked into the program itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/surface.h"

struct SkinArtPiece {
    unsigned id;       // resource number
    const char* name;  // file name of the review copy
    Surface image;
};

// Every bitmap resource of the skin, in resource-number order.
std::vector<SkinArtPiece> DrawSkinBitmaps();

// Cursor 368: a 32 x 32 yellow arrow, hot spot at the top left.
struct SkinArtCursor {
    int width = 32;
    int height = 32;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> argb;   // 0xAARRGGBB, alpha 0 or 255
};
SkinArtCursor DrawArrowCursor();
