/*
 * Checks when a run ends and when it presses start by itself, without a host or a game. Play
 * stands in for the frame loop: it feeds a scripted list of state announcements to the rule at 60
 * frames a second and records what the rule decided. The tests then compare exact frame counts, so
 * the order of calls within a frame matters: stop check, clock, automatic press, announcements.
 * Moving one of them can shift the expected numbers by a frame.
 */
#include "app/StopRule.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using app::HostOptions;
using app::StopRule;

namespace {

// Times must not decrease: Play walks the list with one index and waits at the first entry still
// ahead of the clock.
struct Timeline {
    std::vector<std::pair<double, std::string>> states; // announcement time, state
};

struct Played {
    std::int64_t frames = 0;
    // Counted from 1, as the frame number is raised before the rule is asked; empty if no press
    // came.
    std::optional<std::int64_t> autoPressFrame;
    std::string outcome;
};

// Plays a run of 60 frames a second against the rule, as the host's loop does.
Played Play(const HostOptions& options, const Timeline& timeline, bool windowed = false) {
    StopRule rule(options, windowed);
    Played run;
    double time = 0;
    std::size_t next = 0;
    // Asked before the frame is counted, so a limit of 0 frames plays none.
    while (!rule.ShouldStop(run.frames, time)) {
        ++run.frames;
        // The float 1/60 is slightly above the exact value, so 240 steps come to just over 4 s and
        // a 4 second limit is met at frame 240, not 241.
        time += static_cast<double>(1.0f / 60.0f);
        if (rule.TakeAutoPress(time)) {
            EXPECT_FALSE(run.autoPressFrame.has_value()) << "a second automatic press";
            run.autoPressFrame = run.frames;
        }
        // Several states may fall in one frame. The small tolerance keeps a state from slipping to
        // the next frame through rounding.
        for (; next < timeline.states.size() && timeline.states[next].first <= time + 1e-9; ++next)
            rule.OnStateAnnounced(timeline.states[next].second, time);
    }
    run.outcome = rule.Outcome();
    return run;
}

// An empty optional means no such limit, which is not the same as 0.
HostOptions With(std::optional<double> seconds, std::optional<std::int64_t> frames, bool untilOutcome,
                 std::string input = "") {
    HostOptions o;
    o.seconds = seconds;
    o.frames = frames;
    o.untilOutcome = untilOutcome;
    o.inputFile = std::move(input);
    return o;
}

TEST(StopRule, StopsAtTheFirstOfItsRules) {
    // The Loading after Win checks that a later state does not wipe the outcome: the 20 second run
    // still reports Win.
    const Timeline won{{{1.0, "Loading"}, {2.0, "Start"}, {3.0, "InGame"}, {10.0, "Win"}, {12.0, "Loading"}}};
    // WaitForLose is not yet an outcome. Counted from it the run would end at frame 360; counted
    // from Lose at 6 s it ends at 420.
    const Timeline lost{{{2.0, "Start"}, {3.0, "InGame"}, {5.0, "WaitForLose"}, {6.0, "Lose"}}};
    const Timeline stuck{{{2.0, "Start"}}};
    struct Case {
        const char* what;
        HostOptions options;
        const Timeline& timeline;
        std::int64_t frames;
        const char* outcome;
    };
    // Frames are seconds times 60: Win at 10 s plus one second gives 660, and the cap of 300 s
    // gives 18000. The cap holds only where no limit was given, so 301 s runs to 18060.
    const Case cases[] = {
        {"--frames 10", With({}, 10, false), won, 10, "none"},
        {"--frames 0", With({}, 0, false), won, 0, "none"},
        {"--seconds 4", With(4.0, {}, false), won, 240, "none"},
        {"--seconds 20 sees the outcome but plays on", With(20.0, {}, false), won, 1200, "Win"},
        {"--until-outcome: one second after Win", With({}, {}, true), won, 660, "Win"},
        {"--until-outcome: one second after Lose", With({}, {}, true), lost, 420, "Lose"},
        {"--until-outcome --seconds 4", With(4.0, {}, true), won, 240, "none"},
        {"--until-outcome --frames 500", With({}, 500, true), lost, 420, "Lose"},
        {"--until-outcome without an outcome stops at the cap", With({}, {}, true), stuck, 18000, "none"},
        {"no stop option: to the outcome", With({}, {}, false), won, 660, "Win"},
        {"no stop option: the cap", With({}, {}, false), stuck, 18000, "none"},
        {"--seconds beyond the cap", With(301.0, {}, false), stuck, 18060, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played run = Play(c.options, c.timeline);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_EQ(run.outcome, c.outcome);
    }
}

// Start comes twice, and a second press at about 4.5 s would fail inside Play. In frame 150 the
// press is taken just before the Loading of 2.5 s is announced.
TEST(StopRule, OnlyAnOpenEndedRunWithoutInputPressesOnceHalfASecondAfterStart) {
    const Timeline timeline{
        {{1.0, "Loading"}, {2.0, "Start"}, {2.5, "Loading"}, {4.0, "Start"}, {9.0, "Lose"}}};
    Played open = Play(With({}, {}, false), timeline);
    EXPECT_EQ(open.autoPressFrame, 150); // Start announced in frame 120; the press counts 30 frames later
    EXPECT_FALSE(Play(With({}, {}, false, "in.jsonl"), timeline).autoPressFrame.has_value());
    EXPECT_FALSE(Play(With({}, {}, true), timeline).autoPressFrame.has_value());
    EXPECT_FALSE(Play(With(20.0, {}, false), timeline).autoPressFrame.has_value());
}

// In the window the player plays on past the outcome and presses for itself; only the stop options
// given end the run (or the window's closing, which the host sees).
TEST(StopRule, AWindowedRunStopsOnlyForTheStopOptionsGiven) {
    const Timeline won{{{2.0, "Start"}, {3.0, "InGame"}, {10.0, "Win"}}};
    struct Case {
        const char* what;
        HostOptions options;
        std::int64_t frames;
    };
    const Case cases[] = {
        {"--seconds 4", With(4.0, std::nullopt, false), 240},
        {"--until-outcome", With(std::nullopt, std::nullopt, true), 660},
        {"--frames 500", With(std::nullopt, 500, false), 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played run = Play(c.options, won, true);
        EXPECT_EQ(run.frames, c.frames);
        EXPECT_FALSE(run.autoPressFrame.has_value());
    }
    // Asked directly, since Play would never return for a rule that does not stop. Both numbers
    // lie far beyond the headless cap of 18000 frames or 300 s and the second after Win.
    StopRule open(With(std::nullopt, std::nullopt, false), true);
    open.OnStateAnnounced("Win", 10.0);
    EXPECT_FALSE(open.ShouldStop(100000, 1000.0)) << "no outcome rule and no cap without a stop option";
    EXPECT_FALSE(open.TakeAutoPress(5.0));
}

} // namespace
