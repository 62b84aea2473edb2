// The skin's cost. Opening the wizard on its biggest page, painting it whole and closing it, with
// the skin against without; and a new skin applied to ten open dialogs against repainting the
// same ten. The goals: the skin costs at most 1.3 times the plain opening, and applying a skin
// at most twice a plain repaint.
#include "../../support/skin_pictures.h"
#include "resources/resource.h"
#include "skins/SkinEngineWin32.h"
#include "ui/SkinDialogWin32.h"
#include "ui/SkinPropertySheetWin32.h"

#include <benchmark/benchmark.h>
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// Two skins of shaded pictures about the size a shipped skin has.
class SkinFolder {
  public:
    SkinFolder() {
        folder_ = fs::temp_directory_path() /
                  ("tessaly-bench-skins-" + std::to_string(::GetCurrentProcessId()));
        fs::create_directories(folder_);
        std::ofstream ini(folder_ / "skins.ini");
        ini << "[Skins]\nSkin0=first\nSkin1=second\n";
        for (const char* name : {"first", "second"}) {
            const int shade = name[0] == 'f' ? 0 : 60;
            test::WriteBitmapFile(
                folder_ / (std::string(name) + "-left.bmp"), 48, 32,
                [shade](int x, int y) { return RGB(60 + shade + y * 3, 100 + x, 160 - shade); });
            test::WriteBitmapFile(
                folder_ / (std::string(name) + "-right.bmp"), 6, 32,
                [shade](int x, int y) { return RGB(40 + x * 10, 60 + y, shade); });
            ini << "[" << name << "]\nbtnleft=" << name << "-left.bmp\nbtnright=" << name
                << "-right.bmp\nTextColor=16777215\n";
        }
    }
    ~SkinFolder() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string Path() const { return folder_.string() + "\\"; }

    static SkinFolder& Shared() {
        static SkinFolder folder;
        return folder;
    }

  private:
    fs::path folder_;
};

constexpr UINT kPaintAndClose = WM_APP + 1;

// The wizard's biggest page: once it is up it paints its sheet whole and cancels it.
class ClosingPage : public CSkinPropertyPage {
  public:
    ClosingPage() : CSkinPropertyPage(IDD_MACRO_PAGE) {}

  protected:
    BOOL OnInitDialog() override {
        ::PostMessageW(Handle(), kPaintAndClose, 0, 0);
        return TRUE;
    }
    bool OnMessage(UINT message, WPARAM, LPARAM, INT_PTR&) override {
        if (message != kPaintAndClose) {
            return false;
        }
        ::RedrawWindow(Sheet(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::PostMessageW(Sheet(), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        return true;
    }
};

void OpenAndCloseWizard(benchmark::State& state) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    for (auto _ : state) {
        ClosingPage page;
        CSkinPropertySheet sheet(L"Macro Wizard", true);
        sheet.AddPage(page);
        if (sheet.DoModal(nullptr) < 0) {
            state.SkipWithError("the sheet did not open");
            return;
        }
    }
}

void BM_OpenWizardSkinned(benchmark::State& state) {
    CSkinEngine engine(SkinFolder::Shared().Path());
    SetDialogFilter(&engine);
    OpenAndCloseWizard(state);
    SetDialogFilter(nullptr);
}
BENCHMARK(BM_OpenWizardSkinned)->Unit(benchmark::kMillisecond);

void BM_OpenWizardSkinned_Baseline(benchmark::State& state) {
    OpenAndCloseWizard(state);
}
BENCHMARK(BM_OpenWizardSkinned_Baseline)->Unit(benchmark::kMillisecond);

// Ten "Repeat" dialogs shown side by side, drawn with the skin.
class OpenDialogs {
  public:
    explicit OpenDialogs(CSkinEngine& engine) {
        SetDialogFilter(&engine);
        for (int index = 0; index < 10; ++index) {
            auto& dialog = dialogs_.emplace_back(std::make_unique<CSkinDialog>(IDD_REPEAT));
            dialog->Create(nullptr);
            ::SetWindowPos(dialog->Handle(), HWND_TOP, 10 + 40 * index, 10 + 30 * index, 0, 0,
                           SWP_NOSIZE | SWP_SHOWWINDOW);
            ::UpdateWindow(dialog->Handle());
        }
    }
    ~OpenDialogs() {
        dialogs_.clear();
        SetDialogFilter(nullptr);
    }
    void RepaintAll() const {
        for (const auto& dialog : dialogs_) {
            ::RedrawWindow(dialog->Handle(), nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
    }

  private:
    std::vector<std::unique_ptr<CSkinDialog>> dialogs_;
};

void BM_ApplySkinToTenDialogs(benchmark::State& state) {
    CSkinEngine engine(SkinFolder::Shared().Path());
    const OpenDialogs dialogs(engine);
    bool second = false;
    for (auto _ : state) {
        second = !second;
        engine.ApplySkin(second ? "second" : "first");
    }
}
BENCHMARK(BM_ApplySkinToTenDialogs)->Unit(benchmark::kMillisecond);

void BM_ApplySkinToTenDialogs_Baseline(benchmark::State& state) {
    CSkinEngine engine(SkinFolder::Shared().Path());
    const OpenDialogs dialogs(engine);
    for (auto _ : state) {
        dialogs.RepaintAll();
    }
}
BENCHMARK(BM_ApplySkinToTenDialogs_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
