// Whether a hot key may start a macro, and the free key offered, on the US key names.
#include "../support/macro_rows.h"
#include "triggers/HotKeyRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

using test::KeystrokeRow;
using test::MenuRow;
using test::ProgramRow;

// Checks which rows of a macro collection hold a hot key, how a refused key is reported, and which
// free key is suggested. The fixture joins a collection, the secure-hidden flag and one US key
// vocabulary into the scope that CheckHotKey and SuggestFreeHotKey both take. Rows carry their
// triggers as text, while the keys under test are flags and a key code. Expected holders are row
// indexes, so the order in which rows are appended matters.
constexpr unsigned kF5 = 0x74;

class HotKeyRules : public ::testing::Test {
  protected:
    HotKeyScope Scope(const MacroCollection& macros, bool secureHidden = false) const {
        return {macros, secureHidden, keys_};
    }

    KeyVocabulary keys_{UsKeyNames()};
};

// The rows of every kind, and a trigger typed in another case than the key's text.
MacroCollection RowsOfEveryKind() {
    // AvailabilityRows has to supply exactly six rows, indexes 0 to 5, because the table of cases
    // expects the row appended here as holder 6.
    MacroCollection rows = test::AvailabilityRows();
    rows.Append(KeystrokeRow("ctrl + shift + f", "typed in lower case"));
    return rows;
}

TEST_F(HotKeyRules, TheRowsThatTakeAKey) {
    const MacroCollection rows = RowsOfEveryKind();
    const struct {
        HotKey key;
        bool anyProgram;
        bool secureHidden;
        // Row 0 is a real holder, so an empty optional, not a zero, stands for a free key.
        std::optional<size_t> holder; // none: the key is free
        std::string_view text;
    } cases[] = {
        {{kModCtrl, 'A'}, true, false, 0, "Ctrl + A"},   // a Program macro's key
        {{kModCtrl, 'A'}, false, false, 0, "Ctrl + A"},  // ... from every candidate
        {{kModCtrl, 'B'}, true, false, 1, "Ctrl + B"},   // any program meets any program
        {{kModCtrl, 'B'}, false, false, {}, "Ctrl + B"}, // a specific program may share
        {{kModCtrl, 'C'}, true, false, {}, "Ctrl + C"},  // specific-program rows never
        {{kModCtrl, 'C'}, false, false, {}, "Ctrl + C"},
        {{kModCtrl, 'D'}, true, false, {}, "Ctrl + D"}, // nor Menu macros
        {{kModCtrl, 'E'}, true, false, 5, "Ctrl + E"},
        {{kModCtrl, 'E'}, true, true, {}, "Ctrl + E"}, // secure rows shown blank
        {{kModCtrl | kModShift, 'F'}, true, false, 6, "Ctrl + Shift + F"},
        {{kModAlt, 'A'}, true, false, {}, "Alt + A"},
        {{kModShift | kModAlt | kModCtrl, 'G'}, true, false, {}, "Ctrl + Alt + Shift + G"},
        {{kModShift, kF5}, true, false, {}, "Shift + F5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.anyProgram ? " any program" : " specific program") +
                     (c.secureHidden ? ", secure hidden" : ""));
        const HotKeyVerdict verdict = CheckHotKey(c.key, c.anyProgram, Scope(rows, c.secureHidden));
        EXPECT_EQ(verdict.Free(), !c.holder.has_value());
        // The text comes back for free and taken keys alike, with the modifiers in the order Ctrl,
        // Alt, Shift however the flags were combined.
        EXPECT_EQ(verdict.text, c.text);
        EXPECT_EQ(verdict.holder, c.holder);
        EXPECT_EQ(verdict.refusal,
                  c.holder ? "Hot key is already used.  Select another." : std::string_view());
    }
    const MacroCollection none;
    EXPECT_TRUE(CheckHotKey({kModCtrl, 'A'}, true, Scope(none)).Free());
}

TEST_F(HotKeyRules, NoKeyIsNeverFree) {
    const MacroCollection none;
    // A modifier alone is no hot key: Ctrl with key code 0 is refused just like no flags at all,
    // although the empty collection holds nothing to clash with.
    for (const unsigned flags : {0u, unsigned{kModCtrl}}) {
        SCOPED_TRACE(flags);
        const HotKeyVerdict verdict = CheckHotKey({flags, 0}, true, Scope(none));
        EXPECT_FALSE(verdict.Free());
        EXPECT_EQ(verdict.refusal, "Please select a hot key");
        EXPECT_EQ(verdict.text, "");
        EXPECT_EQ(verdict.holder, std::nullopt);
    }
}

std::vector<std::string> Keys(std::string_view prefix) {
    std::vector<std::string> keys;
    // The order matters: 9 comes last, so dropping the last element frees exactly that key. Each
    // prefix yields 36 texts, and three prefixes make the 108 of the last case.
    for (const char key : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        keys.push_back(std::string(prefix) + key);
    }
    return keys;
}

TEST_F(HotKeyRules, SuggestsTheFirstFreeKeyInItsOrder) {
    std::vector<std::string> allButCtrl9 = Keys("Ctrl + ");
    allButCtrl9.pop_back();
    std::vector<std::string> allCtrl = Keys("Ctrl + ");
    std::vector<std::string> allCtrlAndCtrlAlt = allCtrl;
    for (std::string& key : Keys("Ctrl + Alt + ")) {
        allCtrlAndCtrlAlt.push_back(std::move(key));
    }
    std::vector<std::string> all = allCtrlAndCtrlAlt;
    for (std::string& key : Keys("Ctrl + Shift + ")) {
        all.push_back(std::move(key));
    }
    const struct {
        const char* name;
        // A reference, so the vectors built above must outlive the table and stay unchanged while
        // it is used.
        const std::vector<std::string>& programKeys;
        std::optional<HotKey> suggested;
        std::string_view text;
    } cases[] = {
        {"Ctrl + letters and 0 to 8 taken", allButCtrl9, HotKey{kModCtrl, '9'}, "Ctrl + 9"},
        {"every Ctrl key taken", allCtrl, HotKey{kModCtrl | kModAlt, 'A'}, "Ctrl + Alt + A"},
        {"every Ctrl and Ctrl + Alt key taken", allCtrlAndCtrlAlt,
         HotKey{kModCtrl | kModShift, 'A'}, "Ctrl + Shift + A"},
        {"all 108 taken", all, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MacroCollection rows;
        for (const std::string& key : c.programKeys) {
            rows.Append(ProgramRow(key, "taken"));
        }
        const std::optional<HotKey> suggested = SuggestFreeHotKey(Scope(rows));
        EXPECT_EQ(suggested, c.suggested);
        // With no suggestion a default HotKey stands in, and its text is expected to be empty.
        EXPECT_EQ(HotKeyText(suggested.value_or(HotKey{}), keys_), c.text);
    }
}

// The suggestion is for a macro that works with any program: keys held only by macros that
// never take one are offered, and secure macros shown blank are passed over.
TEST_F(HotKeyRules, SuggestionPassesOverRowsThatDoNotTakeTheKey) {
    MacroCollection rows;
    rows.Append(MenuRow("Ctrl + A", "menu"));
    rows.Append(KeystrokeRow("Ctrl + A", "notepad only", {}, "Notepad"));
    EXPECT_EQ(SuggestFreeHotKey(Scope(rows)), (HotKey{kModCtrl, 'A'}));

    // This row works with any program and so takes Ctrl + A, which the two rows before it did not.
    // The secure row takes Ctrl + B, leaving C; once secure rows are hidden, B is offered again.
    rows.Append(KeystrokeRow("Ctrl + A", "any program"));
    MacroRow secure = ProgramRow("Ctrl + B", "secure");
    secure.record.secure = 1;
    rows.Append(std::move(secure));
    EXPECT_EQ(SuggestFreeHotKey(Scope(rows)), (HotKey{kModCtrl, 'C'}));
    EXPECT_EQ(SuggestFreeHotKey(Scope(rows, true)), (HotKey{kModCtrl, 'B'}));
}

} // namespace
} // namespace tessaly
