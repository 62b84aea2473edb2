/*
 * Keeps the macro rows in one vector and answers searches over it. Callers name a row by its
 * index, which holds only until Delete, Clear or SortByColumn moves the rows. Searches run from
 * the front, so the earliest match wins. The hot-key questions share one path: IsHotKeyAvailable
 * asks HotKeyHolder, which gathers the rows with that text through FindByColumn0 and tests each
 * with BlocksHotKey.
 */
#include "MacroCollection.h"

#include "../language/TextCase.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <utility>

namespace tessaly {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Whether a row's trigger keeps its hot key from a candidate macro: a Program macro always does;
// a keystroke macro for any program does when the candidate also works with any program.
bool BlocksHotKey(const CMacroRecord& record, bool candidateAnyProgram) {
    if (record.programs) {
        return true;
    }
    // A row with neither programs nor events never blocks; an empty programTitle marks a keystroke
    // macro for any program.
    return candidateAnyProgram && record.events && record.events->programTitle.empty();
}

} // namespace

std::string DateColumnText(const std::tm& utc) {
    // A month outside 0 to 11 would index past the table; it is left blank instead, and the text
    // then starts with the space before the day.
    const bool knownMonth = utc.tm_mon >= 0 && utc.tm_mon < 12;
    const std::string_view month = knownMonth ? kMonthNames[utc.tm_mon] : std::string_view();
    char dayAndYear[32];
    std::snprintf(dayAndYear, sizeof dayAndYear, " %02d, %d", utc.tm_mday, utc.tm_year + 1900);
    return std::string(month) + dayAndYear;
}

std::string TodayDateText() {
    using namespace std::chrono;
    // The system clock counts in UTC, so the date changes at midnight UTC, not local midnight.
    const year_month_day today{floor<days>(system_clock::now())};
    std::tm utc{};
    // std::tm counts years from 1900 and months from 0: March 2024 becomes 124 and 2, which
    // DateColumnText turns back into "March" and 2024.
    utc.tm_year = static_cast<int>(today.year()) - 1900;
    utc.tm_mon = static_cast<int>(static_cast<unsigned>(today.month())) - 1;
    utc.tm_mday = static_cast<int>(static_cast<unsigned>(today.day()));
    return DateColumnText(utc);
}

size_t MacroCollection::Append(MacroRow row) {
    rows_.push_back(std::move(row));
    return rows_.size() - 1;
}

void MacroCollection::Replace(size_t index, MacroRow row) {
    rows_.at(index) = std::move(row);
}

void MacroCollection::Delete(size_t index) {
    // The index must be below Size(); the rows behind it move down by one.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MacroCollection::Clear() {
    rows_.clear();
}

void MacroCollection::SetEnabled(size_t index, bool enabled) {
    int& image = rows_.at(index).image;
    // Only the disabled bit changes: a secure disabled row goes from 3 to 2 when enabled, and back
    // to 3 when disabled.
    image = enabled ? (image & ~kImageDisabled) : (image | kImageDisabled);
}

void MacroCollection::ToggleEnableAll() {
    // Settled before the loop changes any row: a mixed list is first disabled as a whole, and the
    // next call enables it.
    const bool anyEnabled =
        std::ranges::any_of(rows_, [](const MacroRow& row) { return IsEnabledImage(row.image); });
    for (MacroRow& row : rows_) {
        row.image = anyEnabled ? (row.image | kImageDisabled) : (row.image & ~kImageDisabled);
    }
}

std::optional<size_t> MacroCollection::FindByTrigger(std::string_view trigger) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].record.trigger == trigger) {
            return i;
        }
    }
    return std::nullopt;
}

std::vector<size_t> MacroCollection::FindByColumn0(std::string_view text, bool secureHidden) const {
    std::vector<size_t> found;
    for (size_t i = 0; i < rows_.size(); ++i) {
        const MacroRow& row = rows_[i];
        if (secureHidden && row.record.secure != 0) {
            continue;
        }
        if (EqualsIgnoringCase(row.TriggerText(), text)) {
            found.push_back(i);
        }
    }
    return found;
}

std::optional<size_t> MacroCollection::FindByTriggerAndDescription(std::string_view trigger,
                                                                   std::string_view description,
                                                                   bool secureHidden) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (secureHidden && rows_[i].record.secure != 0) {
            continue;
        }
        if (rows_[i].record.trigger == trigger && rows_[i].description == description) {
            return i;
        }
    }
    return std::nullopt;
}

bool MacroCollection::IsHotKeyAvailable(std::string_view hotKeyText, bool secureHidden,
                                        bool anyProgram) const {
    return !HotKeyHolder(hotKeyText, secureHidden, anyProgram).has_value();
}

std::optional<size_t> MacroCollection::HotKeyHolder(std::string_view hotKeyText, bool secureHidden,
                                                    bool anyProgram) const {
    // Several rows may share the text, so a first match that does not block must not hide a later
    // one that does.
    for (const size_t i : FindByColumn0(hotKeyText, secureHidden)) {
        if (BlocksHotKey(rows_[i].record, anyProgram)) {
            return i;
        }
    }
    return std::nullopt;
}

size_t MacroCollection::CopyMacro(size_t index, std::string_view newHotKey, std::string_view date) {
    // This refers into the vector, so everything needed is copied before Append, which may move
    // the rows to new storage.
    const MacroRow& source = rows_.at(index);
    MacroRow copy;
    // The content is copied deeply; the copy starts as a new hot-key macro of its own.
    copy.record = source.record;
    copy.record.triggerKind = kTriggerHotKey;
    copy.record.secure = 0;
    copy.record.scheduleId = 0;
    copy.record.text.clear();
    copy.record.trigger = newHotKey;
    copy.description = source.description;
    copy.typeText = source.typeText;
    copy.date = date;
    copy.image = kImageEnabled;
    return Append(std::move(copy));
}

void MacroCollection::SortByColumn(int column) {
    // Stable, so rows with equal text keep their order: sorting by description and then by type
    // leaves each type's rows ordered by description. Dates compare as text too, which puts "April
    // 02, 2024" before "January 01, 2023".
    std::ranges::stable_sort(rows_, [column](const MacroRow& a, const MacroRow& b) {
        return ColumnText(a, column) < ColumnText(b, column);
    });
}

std::string_view ColumnText(const MacroRow& row, int column) {
    switch (column) {
    case 0:
        return row.TriggerText();
    case 1:
        return row.TriggerTypeColumn();
    case 2:
        return row.description;
    case 3:
        return row.typeText;
    case 4:
        return row.date;
    default:
        return {};
    }
}

} // namespace tessaly
