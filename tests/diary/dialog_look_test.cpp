// How the record editor and the filter look: the skinned frame with the
// title each paints, the skin's button faces, and screenshots to look at.
#include "diary_dialog_fixture.h"

#include <filesystem>
#include <functional>

#include "diary/diaryfilterdlg.h"
#include "diary/diaryrecorddlg.h"
#include "platform/gfx/gdiobj.h"
#include "skin/skin_frame.h"

namespace {

class DialogLook : public DiaryDialogTest {};

// The frame PaintSkinFrame draws for a client area of w x h.
Surface ExpectedFrame(int w, int h, const CString& title) {
    // Paints into a memory DC over a bitmap of the client size, so the expected frame can be
    // compared with the screen pixel by pixel.
    CBitmap bmp;
    bmp.CreateFromSurface(Surface(w, h, 0));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CGdiObject* old = dc.SelectObject(&bmp);
    PaintSkinFrame(&dc, w, h, title);
    // The old object is selected back before the surface is copied out, so the DC no longer holds
    // the bitmap.
    dc.SelectObject(old);
    return *bmp.GetSurface();
}

std::string OutputPath(const char* name) {
    // Screenshots go to the folder VELMORA_TEST_OUTPUT names, or to the system temp folder when it
    // is unset; the folder is made if it is missing.
    const char* out = std::getenv("VELMORA_TEST_OUTPUT");
    std::filesystem::path dir = out ? out : std::filesystem::temp_directory_path().string();
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

TEST_F(DialogLook, EachDialogPaintsItsFrameWithItsTitleAndSkinButtons) {
    struct Case {
        const char* screenshot;
        std::function<CSkinnedDialog*()> make;
        const char16_t* windowText;
        const char16_t* painted;
    };
    CDiaryRecordDlg newRecord, changed;
    newRecord.m_strTitle = u"team meeting";
    newRecord.m_strContent = u"line one\r\nline two";
    // The copy differs only in m_bNewRecord, so the painted title alone tells the two editors
    // apart.
    changed = newRecord;
    changed.m_bNewRecord = false;
    CDiaryFilterDlg filter;
    filter.SetInitialTimes(1086078607);
    filter.m_bTitle = TRUE;
    filter.m_strTitle = u"meet";
    Case cases[] = {
        {"record_editor_new.png", [&] { return &newRecord; }, u"Write Diary", u"New Diary"},
        {"record_editor_modify.png", [&] { return &changed; }, u"Write Diary", u"Modify Diary"},
        {"filter_dialog.png", [&] { return &filter; }, u"Select Diary", u"Select Diary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenshot);
        CSkinnedDialog& dlg = *c.make();
        CString windowText;
        // Starting at -1 makes the zero check below fail if the step never ran.
        int captionMismatches = -1, okFacePixels = 0;
        // The step runs while RunModal shows the dialog, and its Escape key ends the dialog with
        // IDCANCEL.
        screen.Step([&] {
            windowText = dlg.GetWindowText();
            CRect client;
            dlg.GetClientRect(&client);
            Surface want = ExpectedFrame(client.Width(), client.Height(), c.painted);
            captionMismatches = 0;
            // Only the top 21 rows, short of the rightmost 25 columns, are compared, each client
            // point first mapped to screen coordinates.
            for (int y = 0; y < 21; ++y)
                for (int x = 0; x < client.Width() - 25; ++x) {
                    CPoint p(x, y);
                    dlg.ClientToScreen(&p);
                    captionMismatches += screen.Pixel(p.x, p.y) != want.GetPixel(x, y);
                }
            // The skin paints OK's face: little of it is the dialog colour.
            CRect ok;
            dlg.GetDlgItem(IDOK)->GetWindowRect(&ok);
            // Scans OK's middle row and counts pixels that are not RGB(204, 235, 255); more than
            // 20 must differ.
            for (int x = ok.left; x < ok.right; ++x)
                okFacePixels += screen.Pixel(x, ok.CenterPoint().y) != RGB(204, 235, 255);
            std::string error;
            EXPECT_TRUE(screen.Screenshot(OutputPath(c.screenshot), &error)) << error;
            screen.Key(VK_ESCAPE);
        });
        EXPECT_EQ(RunModal(dlg), IDCANCEL);
        EXPECT_EQ(windowText, c.windowText);
        EXPECT_EQ(captionMismatches, 0) << "the caption row shows the frame titled " << ToUtf8(c.painted);
        EXPECT_GT(okFacePixels, 20);
    }
}

}  // namespace
