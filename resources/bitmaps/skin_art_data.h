// The skin's resources as the generator writes them (see generate_skin_art.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

struct SkinArtBlob {
    unsigned id;
    const unsigned char* bytes;   // a whole 24-bit BMP file
    std::size_t size;
};

struct SkinArtCursorData {
    int width;
    int height;
    int hotX;
    int hotY;
    std::uint32_t argb[32 * 32];   // 0xAARRGGBB, rows top to bottom
};

extern const SkinArtBlob kSkinBitmapBlobs[];
extern const std::size_t kSkinBitmapBlobCount;
extern const SkinArtCursorData kArrowCursor368;
