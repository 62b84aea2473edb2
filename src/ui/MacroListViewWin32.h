// The macros of a collection in a list view, as the main list shows them: the five columns, a
// secure macro's trigger blank while secure macros are hidden, and the row pictures when the list
// has them. The list holds no texts of its own (its template asks for owner data): it asks for
// each cell as it draws it, so a file of any size shows at once. The main window and the pages
// and dialogs that pick a macro show their macros through it.
#pragma once

#include "../store/MacroCollection.h"

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <string>

namespace tessaly {

class CMacroListView {
  public:
    explicit CMacroListView(const MacroCollection& macros) : macros_(macros) {}

    // Takes the list control: full-row selection, the five columns, and with `pictures` the
    // pictures of enabled, disabled and secure rows.
    void Attach(HWND list, bool pictures);
    HWND Handle() const { return list_; }

    // Shows the collection's rows as they are now; the columns widen to the rows from `first`
    // on.
    void ShowRows(size_t first = 0);
    // The row is gone from the collection: the lines after it move up, and the selection with
    // them.
    void RemoveRow(size_t row);
    // Secure macros' triggers are shown blank while hidden.
    void SetSecureHidden(bool hidden);

    // The text a cell shows.
    std::string CellText(size_t row, int column) const;
    std::optional<size_t> Selected() const;
    void Select(size_t row);

    // Answers the list's questions for its cells (LVN_GETDISPINFO, in either character set);
    // false for any other notification.
    bool OnNotify(const NMHDR& header) const;

  private:
    const MacroCollection& macros_;
    HWND list_ = nullptr;
    int pictureWidth_ = 0;
    bool secureHidden_ = true;
};

} // namespace tessaly
