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
 * race_seconds (harness/settings.h), whichever comes first, and a program with a
 * long search makes fewer of them.  Once the key or the SIGTERM is sent, SIGCONT
 * follows again and again until the program has ended, so that one
 * lands at each point of the wait's last steps, however long the key
 * takes to reach the program.  The rounds in which a SIGCONT was sent
 * while the program still ran are counted, and must be most of them: on
 * one core a program may end before the first one (3 rounds in 300), but
 * a case whose stream has stopped races nothing, and fails.  The SIGTERM
 * is seen to arrive by the program's end.
 */
#include "harness/cases.h"
#include "harness/expected_output.h"
#include "harness/terminal.h"
#include "harness/text.h"

#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <tuple>

namespace {

struct RaceCase {
	const char *name;
	/* The first signal, or 0 for the key. */
	int first_signal;
};

void PrintTo(const RaceCase &race, std::ostream *out)
{
	*out << race.name;
}

const RaceCase race_cases[] = {
	{ "key_then_sigcont", 0 },
	{ "sigterm_then_sigcont", SIGTERM },
};

/* Poll often: the waits here take microseconds, and a round should cost no more. */
bool comes_true_soon(const std::function<bool()> &holds)
{
	return comes_true(holds, 0.0001);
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

class TerminalWaitRace : public testing::TestWithParam<std::tuple<std::string, RaceCase>> {};

TEST_P(TerminalWaitRace, LeavesTheUserSettingsEveryTime)
{
	const std::string &program = std::get<0>(GetParam());
	const RaceCase &race = std::get<1>(GetParam());
	const std::string expected_screen = on_screen(output_of(program));
	ASSERT_FALSE(expected_screen.empty());

	Clock::time_point start = Clock::now();
	int rounds = 0;
	int raced = 0;
	for (; rounds < race_rounds && seconds_since(start) < race_seconds; rounds++) {
		TerminalOptions options;
		options.before_start = no_leak_check_at_exit;
		Terminal terminal(program, options);
		const struct termios user_settings = terminal.settings();
		ASSERT_TRUE(terminal.read_until_screen_ends_with(expected_screen))
			<< "round " << rounds << ": the output did not come; "
			<< same_text(terminal.screen(), expected_screen).message();
		ASSERT_TRUE(comes_true_soon([&terminal] { return terminal.in_key_mode(); }))
			<< "round " << rounds << ": no key wait";

		if (race.first_signal == 0)
			terminal.type("x");
		else
			ASSERT_TRUE(terminal.send_signal(race.first_signal)) << "round " << rounds << ": ended before the signal";
		/* Nothing is sent once the program has ended and been reaped. */
		Clock::time_point first = Clock::now();
		bool sent = false;
		while (terminal.send_signal(SIGCONT) && seconds_since(first) < settle_seconds)
			sent = true;
		if (sent)
			raced++;
		ASSERT_TRUE(comes_true_soon([&terminal] { return !terminal.running(); }))
			<< "round " << rounds << ": the program did not end";
		if (race.first_signal == 0) {
			ASSERT_TRUE(terminal.exited()) << "round " << rounds << ": ended by signal " << terminal.signal();
			ASSERT_EQ(terminal.exit_status(), 0) << "round " << rounds;
		} else {
			ASSERT_EQ(terminal.signal(), race.first_signal) << "round " << rounds;
		}
		ASSERT_TRUE(same_settings(terminal.settings(), user_settings))
			<< "round " << rounds << ": the wait's settings were left on";
	}
	RecordProperty("rounds", rounds);
	RecordProperty("raced", raced);
	EXPECT_GE(2 * raced, rounds) << "a SIGCONT reached the program before its end in " << raced << " of " << rounds
				     << " rounds only";
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalWaitRace,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(race_cases)),
			 program_and_case<RaceCase>);

} // namespace
