// Report-style list views: columns as wide as their headers, columns widened to fit their texts,
// and the selected line.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// Adds one left-aligned column per header after the list's columns, each as wide as its header
// needs.
void AddColumns(HWND list, std::span<const std::string_view> headers);

// Widens the columns of a list to the texts it is shown. The width a text needs is its width in
// the list's font and one "M" to spare; a column only ever grows, so a short text never hides a
// longer one shown before. The texts are measured in one device context (asking the list for
// each width would take a context per text), and the columns widen when the fitter goes.
class ColumnFitter {
  public:
    explicit ColumnFitter(HWND list);
    ~ColumnFitter();
    ColumnFitter(const ColumnFitter&) = delete;
    ColumnFitter& operator=(const ColumnFitter&) = delete;

    // `extra` is what the column holds beside the text (a picture).
    void Fit(int column, std::string_view text, int extra = 0);
    // A text of any language (mail's senders and subjects).
    void Fit(int column, std::wstring_view text);

  private:
    void Want(int column, int width);

    HWND list_;
    HDC dc_;
    HGDIOBJ previousFont_;
    int margin_;
    std::vector<int> wanted_;
};

// The selected line; nothing when none is.
std::optional<size_t> SelectedLine(HWND list);

// Selects and focuses one line, and no other.
void SelectLine(HWND list, size_t line);

} // namespace tessaly
