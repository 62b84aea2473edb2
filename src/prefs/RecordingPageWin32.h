// The Preferences page "Recording": what a new macro records, how it plays back by default, and
// where the playback progress window appears.
#pragma once

#include "../system/HandlesWin32.h"
#include "../ui/ProgressDlgWin32.h"
#include "../ui/SkinPropertySheetWin32.h"
#include "PreferencesCommit.h"
#include "RecordingPagePicking.h"

#include <functional>

namespace tessaly {

class CRecordingPage : public CSkinPropertyPage {
  public:
    explicit CRecordingPage(PreferencesPages& values);
    ~CRecordingPage() override;

    // Copies the page's controls into values.recording; nothing when the page's window does not
    // exist. The sheet calls it before every OK or Apply.
    void Read();

  protected:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnTimer(UINT_PTR id) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

  private:
    // The progress window opened where the user clicked; it tells the page where it was when it
    // goes, however it goes.
    class Preview : public CProgressDlg {
      public:
        explicit Preview(std::function<void(ScreenPoint)> closed) : closed_(std::move(closed)) {}

      protected:
        bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result) override;

      private:
        std::function<void(ScreenPoint)> closed_;
    };

    void Changed();
    void PressPositionButton();
    void StartPicking();
    void Picked(ScreenPoint point);
    void StopPicking();
    void PreviewClosed(ScreenPoint topLeft);
    void ShowPosition(ScreenPoint point);
    void SetButtonBold(bool bold);
    void BringToFront();

    PreferencesPages& values_;
    ProgressPositionPicking picking_{{}};
    // Set while the page fills its controls: their change notifications are not the user's.
    bool filling_ = false;
    UniqueWindow catcher_;
    UniqueFont boldFont_;
    Preview preview_;
};

} // namespace tessaly
