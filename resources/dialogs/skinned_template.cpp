/*
 * Builds the parts shared by skinned dialog templates: a borderless popup base, owner-drawn skin
 * buttons, the close box and the list words.
 */
#include "resources/dialogs/skinned_template.h"

DialogTemplate SkinnedDialogTemplate(int cx, int cy)
{
    DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    t.exStyle = WS_EX_APPWINDOW;
    t.place = CRect(0, 0, cx, cy);
    return t;
}

void AddSkinTextButton(DialogTemplate& t, int id, const char16_t* text, int x, int y)
{
    t.Add(WC_BUTTON, id, text, WS_TABSTOP | BS_OWNERDRAW, x, y, 36, 14);
}

void AddSkinCloseBox(DialogTemplate& t, int cx)
{
    // For cx 398 the box starts at x 381 and ends flush with the right edge.
    t.Add(WC_BUTTON, 1064, u"Close", WS_TABSTOP | BS_OWNERDRAW, cx - 17, 0, 17, 11);
}

std::vector<CString> WeatherWords()
{
    return {u"Sunny", u"Fine", u"Bright", u"Cloudy", u"Windy", u"Mist",
            u"Foggy", u"Rain", u"Shower", u"Storm", u"Dew",  u"Snow"};
}

std::vector<CString> ScheduleStates()
{
    return {u"on Schedule", u"behind Schedule", u"ahead of Schedule", u"Cancellation"};
}
