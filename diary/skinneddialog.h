// The part every skinned dialog of the diary plays in its frame: it sets its
// window text and centres itself, puts the close box in the top right
// corner, paints the frame with its title, moves when the user drags its
// bare surface, and ends with Cancel when the close box is pressed.
#pragma once

#include <memory>

#include "platform/base/text.h"
#include "platform/controls/dialog.h"
#include "skin/skin_button.h"
#include "skin/skin_frame.h"

class CSkinnedDialog : public CDialog {
public:
    using CDialog::CDialog;

    // The title the frame shows; by default the window text.
    virtual CString PaintedTitle() const { return GetWindowText(); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

protected:
    // The control objects a dialog binds to its controls. They are made with
    // its window and dropped with it, so an object of the class that never
    // shows (a record in the diary's list, the kept filter settings) holds
    // none and stays cheap to make and copy.
    struct ControlObjects {
        virtual ~ControlObjects() = default;
    };
    template <class T>
    T& ControlsOf() {
        if (!m_pControls) m_pControls = std::make_unique<T>();
        return static_cast<T&>(*m_pControls);
    }
    void PostNcDestroy() override;

    // The first duty after the standard initialisation.
    void TitleAndCentre(const CString& windowText);
    // OK and Cancel get the text-button faces with their captions drawn,
    // the close box its own faces.
    static void SetUpSkinButtons(CSkinButton& ok, CSkinButton& cancel, CSkinButton& closeBox);

private:
    std::unique_ptr<ControlObjects> m_pControls;
    void OnPaint();
    LRESULT OnLButtonDown(LPARAM clickPos);
};
