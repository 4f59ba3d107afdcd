/*
 * Saves a window as it appears on screen to a PNG file. It captures the whole screen through the
 * backend, crops to the window's rectangle clipped to the screen, and passes that crop to the PNG
 * writer.
 */
#include "platform/win/window_shot.h"

#include "platform/backend/backend.h"
#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "platform/win/user.h"
#include "platform/win/wnd.h"

bool WriteWindowShot(const CWnd& wnd, const std::string& path, std::string* error) {
    Surface screen;
    Backend* backend = GetBackend();
    if (!backend || !backend->CaptureScreen(&screen)) {
        *error = "the screen could not be read";
        return false;
    }
    CRect wr;
    wnd.GetWindowRect(&wr);
    // Clipping to the screen keeps every read below inside the capture, so a window partly off
    // screen yields only its visible part.
    wr = wr.intersected(screen.bounds());
    Surface shot(wr.Width(), wr.Height());
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) shot.setPixel(x, y, screen.pixel(wr.left + x, wr.top + y));
    return WritePng(shot, path, error);
}
