// The whole diary program on the virtual screen: a fresh data directory per
// test, the program started as a user starts it (--data-dir), and a script of
// steps that click and type while the program's modal loops run. Each step
// runs when the loop is next idle, inside whatever modal loop is open then, so
// a script reads as what a user does one thing after another.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "diary/workdiary.h"
#include "platform/win/headless_screen.h"
#include "tests/diary/diary_test_support.h"

class DiaryE2E : public ::testing::Test {
public:
    HeadlessScreen screen;

    void SetUp() override;
    void TearDown() override;

    // Queues a step of the script.
    void Then(std::function<void()> step) { screen.Step(std::move(step)); }
    // Starts the program and returns once it has ended (the script closes it,
    // or the loop runs dry when the script is done).
    int RunProgram(std::vector<std::string> extraArgs = {});

    // While the program runs.
    CWorkDiary& Diary();
    CDiaryGrid& Grid();
    // The top-level window that has the keyboard: a dialog or a message box.
    CWnd* Active();
    void ClickControl(CWnd* dialog, int id);
    void ClickDiaryButton(int id) { ClickControl(&Diary(), id); }
    // A click (or a double click) in the middle of a grid cell.
    void ClickCell(int row, int column);
    void DoubleClickCell(int row, int column);
    // The texts of one column, row 1 to the row before the empty last one.
    std::vector<std::u16string> ColumnTexts(int column);
    // The caption and the text of a message box.
    static CString BoxCaption(CWnd* box) { return box->GetWindowText(); }
    static CString BoxText(CWnd* box);
    // The screen pixel at a cell's middle-left, where no text is drawn.
    COLORREF CellPixel(int row, int column);

    std::string Path(const std::string& name) const { return m_dir + name; }
    bool Exists(const std::string& name) const;
    std::string Bytes(const std::string& name) const { return diarytest::ReadAll(Path(name)); }
    void WriteRecords(const CDiaryRecordList& records);

    std::string m_dir;   // ends with '/'
};
