// A skinned dialog with every piece of the skin: the frame and its title,
// six text buttons, the close and help boxes, the four state pickers in the
// diary's default colours, a label and an edit field. The gallery's --skin
// page shows it; the skin's tests and benchmark drive it.
#pragma once

#include <string>

#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "skin/color_picker.h"
#include "skin/skin_button.h"

class SkinDemoDialog : public CDialog {
public:
    enum {
        kNew = 1066, kModify = 1067, kDelete = 1070, kSelect = 1071, kShowAll = 1072, kClose = 1044,
        kOnSchedule = 1074, kBehind = 1075, kAhead = 1076, kCancellation = 1077, kLabel = 1080, kEdit = 1081,
    };
    static constexpr int kButtonCount = 6;
    static constexpr int kPickerCount = 4;

    // clientSize: the dialog's client area in pixels.
    explicit SkinDemoDialog(CSize clientSize = CSize(520, 300), CWnd* parent = nullptr);

    CSkinButton m_buttons[kButtonCount];
    CSkinButton m_closeBox;
    CSkinButton m_helpBox;
    CColorPicker m_pickers[kPickerCount];
    CEdit m_edit;
    int m_helpClicks = 0;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    static const int kButtonIds[kButtonCount];
    static const int kPickerIds[kPickerCount];

private:
    void OnPaint();
    void LayOut();
    DialogTemplate m_template;
    CSize m_clientSize;
};

// The skin's bitmaps and cursor, and the diary's dialog colours, for a
// window system that has just started.
void PrepareSkinDemo();

// The gallery's --skin page: with a file name, shows the dialog with its
// buttons in their four faces and one palette open and writes the screen
// around them as a PNG; without, runs the dialog until it is closed.
int RunSkinPage(const std::string& shot);
