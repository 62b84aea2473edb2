// The collection: the rows of the macro list, each a record with its column texts and image.
#pragma once

#include "MacroRecord.h"

#include <array>
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The row image: bit 0 disabled, bit 1 secure.
enum RowImage : int {
    kImageEnabled = 0,
    kImageDisabled = 1,
    kImageSecure = 2,
    kImageSecureDisabled = 3,
};

inline bool IsEnabledImage(int image) {
    return (image & kImageDisabled) == 0;
}

struct MacroRow {
    CMacroRecord record;
    std::string description; // column 2
    std::string typeText;    // column 3
    std::string date;        // column 4
    int image = kImageEnabled;

    // Column 0: the trigger text.
    const std::string& TriggerText() const { return record.trigger; }
    // Column 1: "Hot Key", "Alpha-Macro" or "Wait for a window".
    std::string_view TriggerTypeColumn() const { return TriggerTypeText(record.triggerKind); }
};

inline constexpr std::size_t kMacroColumnCount = 5;
// The headers of the macro list's columns, on screen and on paper.
inline constexpr std::array<std::string_view, kMacroColumnCount> kMacroColumnHeaders = {
    "Trigger", "Trigger Type", "Description", "Type", "Date"};

// The text of column 0 to 4 of a row, the trigger in full; empty for other columns.
std::string_view ColumnText(const MacroRow& row, int column);

// The date column text ("%B %d, %Y", English month) of a UTC date.
std::string DateColumnText(const std::tm& utc);
// Today's date column text from the system clock.
std::string TodayDateText();

class MacroCollection {
  public:
    size_t Size() const { return rows_.size(); }
    bool Empty() const { return rows_.empty(); }
    const MacroRow& Row(size_t index) const { return rows_.at(index); }
    MacroRow& Row(size_t index) { return rows_.at(index); }
    const std::vector<MacroRow>& Rows() const { return rows_; }

    // New, imported and copied macros always go to the end.
    size_t Append(MacroRow row);
    void Replace(size_t index, MacroRow row);
    void Delete(size_t index);
    void Clear();

    void SetEnabled(size_t index, bool enabled);
    // Enables every macro when all are disabled, else disables every one; secure stays secure.
    void ToggleEnableAll();

    // The first row whose trigger equals `trigger` exactly (run mode).
    std::optional<size_t> FindByTrigger(std::string_view trigger) const;
    // The rows whose column 0 equals `text` ignoring case. A secure macro whose trigger is shown
    // blank is passed over when `secureHidden` is set.
    std::vector<size_t> FindByColumn0(std::string_view text, bool secureHidden = false) const;
    // The first row with this trigger and description, both exact (menu entries, CallMacro). A
    // secure macro whose trigger is shown blank is passed over when `secureHidden` is set.
    std::optional<size_t> FindByTriggerAndDescription(std::string_view trigger,
                                                      std::string_view description,
                                                      bool secureHidden = false) const;

    // Whether a hot-key text may be given to another macro: not when a Program macro has it, nor,
    // for a macro that works with any program, when a keystroke macro for any program has it. A
    // macro for a specific program may share the key of an any-program keystroke macro.
    bool IsHotKeyAvailable(std::string_view hotKeyText, bool secureHidden = false,
                           bool anyProgram = true) const;
    // The first row that keeps a hot-key text from another macro, by the same rule; nothing when
    // the key is free.
    std::optional<size_t> HotKeyHolder(std::string_view hotKeyText, bool secureHidden = false,
                                       bool anyProgram = true) const;

    // Appends a copy of row `index` under a new hot key (enabled, not secure, today's date).
    size_t CopyMacro(size_t index, std::string_view newHotKey, std::string_view date);

    // Reorders the rows ascending by a column's text (0 to 4), compared as byte strings; the
    // new order is the order the file is saved in.
    void SortByColumn(int column);

  private:
    std::vector<MacroRow> rows_;
};

} // namespace tessaly
