// The program's resources by number: dialog templates, bitmaps, cursors.
#pragma once

// Registers every dialog template of the program. Safe to call again.
void RegisterProgramResources();
