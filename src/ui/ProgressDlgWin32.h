// "Macro Progress": the small window that follows a playback. It shows how far the current run
// is, the repeat text the playback engine computes, and where the mouse is. It must never take the
// focus from the window the macro is typing into. Its Handle() goes to the hook library, which
// moves the bar; it is null while there is no window.
#pragma once

#include "SkinDialogWin32.h"

#include <string_view>

namespace tessaly {

class CProgressDlg : public CSkinDialog {
  public:
    CProgressDlg();

    // Creates the window topmost with its top left corner at the screen point (x, y), keeping its
    // size, with the bar's range 0 to 100; the foreground window stays in front. True when the
    // window exists afterwards (also when it already did).
    bool Create(HWND owner, int x, int y);
    // The text under "Repeat count".
    void SetRepeatText(std::string_view text);
    // The bar's position, 0 to 100.
    void SetBar(int position);
    // The text under "Mouse Location".
    void SetMousePosition(int x, int y);
    // Destroys the window; nothing happens when it does not exist.
    void Close();

  protected:
    BOOL OnInitDialog() override;
};

} // namespace tessaly
