// The editor's rich edit box with a 10,000-tag macro text (about 200 KB): setting it coloured
// against setting the same plain text into the same box, and colouring again after one typed
// character against typing it alone. The goals: colouring costs at most three times the plain
// set, and a typed character never waits on a colouring of the whole text.
#include "../tagged_text.h"
#include "editor/MacroTextColouringWin32.h"
#include "system/KeyNamesWin32.h"

#include <benchmark/benchmark.h>
#include <richedit.h>

#include <string>

namespace tessaly {
namespace {

// One box for every run, as the editor has one.
class Box {
  public:
    Box() {
        window_ = ::CreateWindowExW(0, L"RichEdit20W", L"",
                                    WS_POPUP | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 700,
                                    400, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        colouring_.emplace(window_, services_, EditorColoursOf(Settings{}));
    }
    ~Box() { ::DestroyWindow(window_); }
    Box(const Box&) = delete;
    Box& operator=(const Box&) = delete;

    HWND Handle() const { return window_; }
    CMacroTextColouring& Colouring() { return *colouring_; }

    static Box& Shared() {
        static Box box;
        return box;
    }

  private:
    UniqueModule library_ = LoadRichEdit();
    Win32KeyNames names_;
    KeyVocabulary keys_{names_};
    StandardMessageClassifier classifier_;
    LanguageServices services_{keys_, classifier_};
    HWND window_ = nullptr;
    std::optional<CMacroTextColouring> colouring_;
};

const std::string& Text() {
    static const std::string text = bench::MakeTaggedText();
    return text;
}

void TypeCharacter(HWND box) {
    CHARRANGE middle{50000, 50000};
    ::SendMessageW(box, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&middle));
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"x"));
}

void BM_ColourEditorText(benchmark::State& state) {
    Box& box = Box::Shared();
    for (auto _ : state) {
        box.Colouring().SetText(Text());
    }
    state.counters["bytes"] = static_cast<double>(Text().size());
}
BENCHMARK(BM_ColourEditorText)->Unit(benchmark::kMillisecond);

void BM_ColourEditorText_Baseline(benchmark::State& state) {
    Box& box = Box::Shared();
    for (auto _ : state) {
        SETTEXTEX how{ST_DEFAULT, CP_ACP};
        ::SendMessageW(box.Handle(), EM_SETTEXTEX, reinterpret_cast<WPARAM>(&how),
                       reinterpret_cast<LPARAM>(Text().c_str()));
    }
}
BENCHMARK(BM_ColourEditorText_Baseline)->Unit(benchmark::kMillisecond);

void BM_RecolourAfterTyping(benchmark::State& state) {
    Box& box = Box::Shared();
    box.Colouring().SetText(Text());
    for (auto _ : state) {
        TypeCharacter(box.Handle());
        box.Colouring().Recolour();
    }
}
BENCHMARK(BM_RecolourAfterTyping)->Unit(benchmark::kMillisecond);

void BM_RecolourAfterTyping_Baseline(benchmark::State& state) {
    Box& box = Box::Shared();
    box.Colouring().SetText(Text());
    for (auto _ : state) {
        TypeCharacter(box.Handle());
    }
}
BENCHMARK(BM_RecolourAfterTyping_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tessaly
