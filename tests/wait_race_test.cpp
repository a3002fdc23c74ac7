/*
 * wait_race_test.cpp - the end of the key wait against a signal that
 * comes at nearly the same moment, run many times over: the key with a
 * SIGCONT close behind it, and a SIGTERM with a SIGCONT close behind it,
 * as a supervisor sends them.  A SIGCONT handler that runs once the
 * user's settings are back would put the wait's settings on again and
 * leave them behind, so after every run the user's settings must be on
 * the terminal.
 *
 * Each run is a fresh program at a pseudo-terminal, so a round costs a
 * start and the whole output; the rounds stop at race_rounds or after
 * race_seconds (harness/limits.h), whichever comes first (unless too
 * few have raced, below), and a program with a long search makes fewer
 * of them.  Once the key or the SIGTERM is sent, SIGCONT follows again
 * and again until the program has ended, so that one lands at each
 * point of the wait's last steps, however long the key takes to reach
 * the program.  The rounds in which a SIGCONT was sent while the
 * program still ran are counted, and must be most of them: on one core
 * a program may end before the first one (3 rounds in 300), but a case
 * whose stream has stopped races nothing, and fails.  On a loaded
 * machine the test may lose the processor between the key and the first
 * SIGCONT long enough for the program to end (one round in eight, four
 * of these cases running beside the suite on fifteen cores), so that
 * the few rounds of a long search may show fewer raced than not: while
 * they do, the rounds go on, until race_rounds or race_seconds_at_most.
 * On a machine loaded beyond its cores, a program woken by the SIGTERM
 * would run at once, ahead of the test, and end before any SIGCONT (no
 * round of four raced, with seven busy programs on two cores), so
 * before the key or the SIGTERM the program is put in the batch
 * scheduling class, where a woken program waits its turn.  The SIGTERM
 * is seen to arrive by the program's end.
 */
#include "harness/deadline.h"
#include "harness/expected_output.h"
#include "harness/pseudo_terminal_case.h"
#include "harness/signal_stream.h"
#include "harness/table.h"
#include "harness/terminal.h"
#include "harness/text.h"

#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

struct RaceCase {
	const char *name;
	/* The first signal, or 0 for the key. */
	int first_signal;
};

const RaceCase race_cases[] = {
	{ "key_then_sigcont", 0 },
	{ "sigterm_then_sigcont", SIGTERM },
};

/* Poll often: the waits here take microseconds, and a round should cost no more. */
bool comes_true_soon(const std::function<bool()> &holds)
{
	return comes_true(Deadline(settle_seconds), holds, pausing(race_poll_seconds));
}

/*
 * In the program's process, before it starts: a program built with
 * AddressSanitizer checks for leaks as it exits by stopping itself under
 * ptrace from a helper of its own, which the stream of SIGCONT throws off,
 * and the program then never ends.  Leaks are not what these cases are
 * about, and the other cases check them.
 */
void no_leak_check_at_exit()
{
	const char *options = std::getenv("ASAN_OPTIONS");
	std::string with = options != nullptr && *options != '\0' ? std::string(options) + ":" : "";
	setenv("ASAN_OPTIONS", (with + "detect_leaks=0").c_str(), 1);
}

class TerminalWaitRace : public Table<RaceCase, PseudoTerminalCase> {};

TEST_P(TerminalWaitRace, LeavesTheUserSettingsEveryTime)
{
	const RaceCase &race = row();
	const std::string expected_screen = on_screen(output_of(program()));
	ASSERT_FALSE(expected_screen.empty());

	Clock::time_point start = Clock::now();
	int rounds = 0;
	int raced = 0;
	/* What the case asks of its rounds in the end. */
	auto most_raced = [&] { return 2 * raced >= rounds; };
	auto more_rounds = [&] {
		double seconds = seconds_since(start);
		return rounds < race_rounds &&
		       (seconds < race_seconds || (!most_raced() && seconds < race_seconds_at_most));
	};
	for (; more_rounds(); rounds++) {
		SCOPED_TRACE("round " + std::to_string(rounds));
		TerminalOptions options;
		options.before_start = no_leak_check_at_exit;
		Terminal terminal(program(), options);
		ASSERT_TRUE(terminal.read_until_screen_ends_with(expected_screen))
			<< "the output did not come; " << same_text(terminal.screen(), expected_screen).message();
		ASSERT_TRUE(comes_true_soon([&terminal] { return terminal.in_key_mode(); })) << "no key wait";
		/* Taken before the program started, read once the wait is on (as AtTerminal::start does). */
		const struct termios user_settings = terminal.user_settings();

		/* Woken by the key or the SIGTERM, the program must not end before the first SIGCONT is sent. */
		terminal.schedule_as_batch();
		if (race.first_signal == 0)
			terminal.type("x");
		else
			ASSERT_TRUE(terminal.send_signal(race.first_signal)) << "ended before the signal";
		/* Nothing is sent once the program has ended and been reaped. */
		if (send_until_refused([&terminal] { return terminal.send_signal(SIGCONT); }, settle_seconds) > 0)
			raced++;
		ASSERT_TRUE(comes_true_soon([&terminal] { return !terminal.running(); })) << "the program did not end";
		if (race.first_signal == 0) {
			ASSERT_TRUE(exited_with_status_zero(terminal.ending()));
		} else {
			ASSERT_TRUE(killed_by(terminal.ending(), race.first_signal));
		}
		ASSERT_TRUE(same_settings(terminal.settings(), user_settings)) << "the wait's settings were left on";
	}
	RecordProperty("rounds", rounds);
	RecordProperty("raced", raced);
	EXPECT_TRUE(most_raced()) << "a SIGCONT reached the program before its end in " << raced << " of " << rounds
				  << " rounds only";
}

INSTANTIATE_PROGRAM_TABLE(TerminalWaitRace, every_program_with(race_cases));

} // namespace
