/*
 * Feeds key presses and releases to AlphaMacroMatcher and checks which report completes which
 * row's key sequence. The matcher keeps the latest reports in a ring, renders them as text and
 * looks for a sequence at the end of that text. A test therefore sets the sequences first, feeds
 * the reports next and may then look at the rendered ring to see why a match came or not. The test
 * framework builds a new fixture for each test, so no ring carries over.
 */
#include "triggers/AlphaMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

struct Report {
    unsigned vk;
    bool release;
};

std::vector<Report> Tap(unsigned vk) {
    return {{vk, false}, {vk, true}};
}

class AlphaMatcher : public ::testing::Test {
  protected:
    // Members are built in the order they are declared: the names and the classifier must come
    // before the services, and the services before the matcher.
    KeyVocabulary keys{UsKeyNames()};
    StandardMessageClassifier classifier;
    LanguageServices services{keys, classifier};
    AlphaMacroMatcher matcher{services};

    // Feeds the reports; gives the index of each report that matched, with the row it matched.
    std::vector<std::pair<size_t, size_t>> Feed(const std::vector<Report>& reports) {
        std::vector<std::pair<size_t, size_t>> matches;
        for (size_t i = 0; i < reports.size(); ++i) {
            if (const auto match = matcher.KeyReport(reports[i].vk, reports[i].release)) {
                matches.emplace_back(i, match->row);
            }
        }
        return matches;
    }
};

TEST_F(AlphaMatcher, CapitalMatchesWhenShiftIsReleased) {
    matcher.SetSequences({{4, "nP"}});
    // The match comes at index 6, the Shift release, and not at index 3 where P goes down: the
    // capital is known only once Shift is up. The repeated Shift press at index 5 adds nothing to
    // the rendered text.
    const std::vector<std::pair<size_t, size_t>> expected{{6, 4}};
    // n, Shift down, P, Shift up.
    EXPECT_EQ(Feed({{78, false},
                    {78, true},
                    {16, false},
                    {80, false},
                    {80, true},
                    {16, false},
                    {16, true}}),
              expected);
    EXPECT_EQ(matcher.RenderedRing(), "n<Shift Down>p<Shift Up>");
}

TEST_F(AlphaMatcher, MatchOnAPressStillHoldsAtTheNextRelease) {
    matcher.SetSequences({{0, "<F2>x"}});
    // The press of x at index 2 completes the text; its release at index 3 renders nothing new, so
    // the same ending matches again.
    const std::vector<std::pair<size_t, size_t>> expected{{2, 0}, {3, 0}};
    EXPECT_EQ(Feed({{113, false}, {113, true}, {88, false}, {88, true}}), expected);
}

TEST_F(AlphaMatcher, CapsLockIsNotShift) {
    matcher.SetSequences({{0, "nP"}});
    std::vector<Report> reports = Tap(20);
    for (unsigned vk : {78u, 80u}) {
        const std::vector<Report> tap = Tap(vk);
        reports.insert(reports.end(), tap.begin(), tap.end());
    }
    EXPECT_TRUE(Feed(reports).empty());
    EXPECT_EQ(matcher.RenderedRing(), "<Caps Lock>np");
}

TEST_F(AlphaMatcher, FirstMatchingRowWinsAndEmptySequencesNeverMatch) {
    matcher.SetSequences({{0, ""}, {1, "<Delay (5)>"}, {2, "xy"}, {3, "y"}});
    // After a and y the text ends in "y", which is row 3. After x and y it ends in "xy", which
    // fits rows 2 and 3, and the earlier row is given. Rows 0 and 1 hold no keys; if they counted
    // as a match, index 0 would already report one.
    const std::vector<std::pair<size_t, size_t>> expected{{2, 3}, {3, 3}, {6, 2}, {7, 2}};
    EXPECT_EQ(Feed({{65, false},
                    {65, true},
                    {89, false},
                    {89, true},
                    {88, false},
                    {88, true},
                    {89, false},
                    {89, true}}),
              expected);
}

TEST_F(AlphaMatcher, OnlyWhatThirtyTwoReportsRenderCanMatch) {
    const std::string fits = "abcdefghijklmnop"; // 16 taps fill the ring
    const std::string tooLong = "abcdefghijklmnopq";
    matcher.SetSequences({{0, tooLong}, {1, fits}});
    std::vector<Report> reports;
    for (char c : tooLong) {
        // The virtual-key code of a letter is the ASCII code of its capital, so 'c' becomes 67.
        const std::vector<Report> tap = Tap(static_cast<unsigned>(c - 'a' + 'A'));
        reports.insert(reports.end(), tap.begin(), tap.end());
    }
    // The sixteenth letter goes down at index 30 and up at 31, when the ring holds exactly 32
    // reports. The seventeenth pushes out both reports of "a", so the longer sequence never stands
    // whole in the ring although it comes first.
    const std::vector<std::pair<size_t, size_t>> expected{{30, 1}, {31, 1}};
    EXPECT_EQ(Feed(reports), expected);
    EXPECT_EQ(matcher.RenderedRing(), "bcdefghijklmnopq");

    matcher.ClearRing();
    EXPECT_EQ(matcher.RenderedRing(), "");
    EXPECT_TRUE(Feed(Tap('P')).empty());
}

} // namespace
} // namespace tessaly
