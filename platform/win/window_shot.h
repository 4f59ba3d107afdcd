// A window as the screen shows it, written as a PNG: the program's and the
// gallery's --screenshot.
#pragma once

#include <string>

class CWnd;

bool WriteWindowShot(const CWnd& wnd, const std::string& path, std::string* error);
