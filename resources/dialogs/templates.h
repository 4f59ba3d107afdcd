// The dialog templates of the program, one file each.
#pragma once

void RegisterDiaryWindowTemplate();   // 315
void RegisterRecordEditorTemplate();  // 316
void RegisterFilterTemplate();        // 372
