/*
 * frame_test.cpp - the run frame every program shares: the closing key
 * wait at a terminal, no wait without one, arguments ignored, and output
 * faults that change neither the exit status nor standard error.
 *
 * Each case runs for every program, as a table.  The suites whose names
 * begin with Terminal need a pseudo-terminal that the program itself
 * talks to (natively, or under qemu-user), and compare the screen and the
 * terminal's settings byte for byte; where a launcher's console stands in
 * between (the Windows programs under Wine), the test preset leaves them
 * out by that name.  KeyWait and OneEndAtTerminal need a pseudo-terminal
 * too, but judge only what shows when there is such a console, so they
 * run there as well.
 */
#include "harness/cases.h"
#include "harness/expected_output.h"
#include "harness/key_wait.h"
#include "harness/run.h"
#include "harness/terminal.h"
#include "harness/text.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <sys/ioctl.h>
#include <unistd.h>

namespace {

std::string name_of(const testing::TestParamInfo<std::string> &info)
{
	return info.param;
}

/*
 * The program at a terminal, its whole output on the screen and the
 * terminal in key mode: the state every terminal case starts from.
 */
class AtTerminal : public testing::Test {
protected:
	void start(const std::string &program, const TerminalOptions &options = {})
	{
		ASSERT_FALSE(output_of(program).empty());
		/* Keys typed ahead are echoed before the program writes. */
		expected_screen = options.typed_ahead + on_screen(output_of(program));
		terminal = std::make_unique<Terminal>(program, options);
		user_settings = terminal->settings();
		/* A terminal as a user has it, so that each setting below is a change. */
		ASSERT_EQ(user_settings.c_lflag & key_wait_modes, key_wait_modes);
		ASSERT_TRUE(user_settings.c_iflag & IXON);
		ASSERT_TRUE(terminal->read_until_screen_ends_with(expected_screen))
			<< "the output did not come; " << same_text(terminal->screen(), expected_screen).message();
		EXPECT_TRUE(same_text(terminal->screen(), expected_screen)) << "the whole output comes before any key";
		ASSERT_TRUE(terminal->wait_for_key_mode()) << "no key wait";
		expect_key_wait_settings(terminal->settings(), user_settings);
	}

	static constexpr tcflag_t key_wait_modes = ECHO | ICANON | ISIG | IEXTEN;

	void expect_settings_restored()
	{
		EXPECT_TRUE(same_settings(terminal->settings(), user_settings)) << "terminal settings left changed";
		EXPECT_EQ(terminal->error_output(), "");
	}

	std::unique_ptr<Terminal> terminal;
	std::string expected_screen;
	struct termios user_settings {};
};

struct KeyCase {
	const char *name;
	const char *keys;
	/*
	 * Typed, and echoed, before the program starts: type-ahead, which the
	 * frame throws away as it enters the wait, so not the key that ends it.
	 */
	const char *typed_ahead;
};

void PrintTo(const KeyCase &key, std::ostream *out)
{
	*out << key.name;
}

const KeyCase key_cases[] = {
	{ "letter", "x", "" },
	{ "enter", "\r", "" },
	{ "arrow", "\x1b[A", "" },	/* an escape sequence of three bytes */
	{ "ctrl_c", "\x03", "" },
	{ "ctrl_z", "\x1a", "" },
	{ "ctrl_s", "\x13", "" },	/* not taken as flow control */
	{ "after_type_ahead", "x", "q" },
};

class TerminalKey : public AtTerminal, public testing::WithParamInterface<std::tuple<std::string, KeyCase>> {};

/* One key, not echoed and without Enter, ends the wait with status 0. */
TEST_P(TerminalKey, EndsTheWaitAndRestoresTheTerminal)
{
	const std::string &program = std::get<0>(GetParam());
	const KeyCase &key = std::get<1>(GetParam());
	TerminalOptions options;
	options.typed_ahead = key.typed_ahead;
	ASSERT_NO_FATAL_FAILURE(start(program, options));

	std::this_thread::sleep_for(std::chrono::duration<double>(still_waiting_seconds));
	ASSERT_TRUE(terminal->running()) << "the program did not wait for a key";

	terminal->type(key.keys);
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalKey,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(key_cases)),
			 program_and_case<KeyCase>);

class TerminalIdle : public AtTerminal, public testing::WithParamInterface<std::string> {};

/* The wait sleeps in its read: a program left waiting at a terminal costs no processor time. */
TEST_P(TerminalIdle, WaitUsesNoProcessorTime)
{
	ASSERT_NO_FATAL_FAILURE(start(GetParam()));
	double used = processor_seconds_while_waiting([this] { return terminal->cpu_seconds(); });
	if (used < 0)
		GTEST_SKIP() << "this system does not say how much processor time a process has used";
	EXPECT_LT(used, idle_cpu_seconds) << "the wait kept the processor busy for " << used << " s of "
					  << idle_watch_seconds << " s";
	terminal->type("x");
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalIdle, testing::ValuesIn(all_programs), name_of);

/*
 * A key whose escape sequence comes in pieces, as from a serial line or
 * a slow link: the wait takes it whole, so nothing of it is left for the
 * shell, and ends soon after its last piece.  A lone Esc is such a key
 * of one piece.
 */
struct SplitKeyCase {
	const char *name;
	std::vector<std::string> pieces;
	/* A signal the wait handles and goes on after, sent between the first two pieces; 0 for none. */
	int signal_number;
};

void PrintTo(const SplitKeyCase &key, std::ostream *out)
{
	*out << key.name;
}

const SplitKeyCase split_keys[] = {
	{ "arrow", { "\x1b", "[A" }, 0 },
	{ "function_key", { "\x1b", "[1", "5~" }, 0 },	/* F5 */
	{ "lone_escape", { "\x1b" }, 0 },
	/* Its handler interrupts the wait for the rest, which goes on with the time left. */
	{ "arrow_with_sigcont_between", { "\x1b", "[A" }, SIGCONT },
};

class TerminalSplitKey : public AtTerminal,
			 public testing::WithParamInterface<std::tuple<std::string, SplitKeyCase>> {};

TEST_P(TerminalSplitKey, EndsTheWaitWithNothingLeft)
{
	const std::string &program = std::get<0>(GetParam());
	const SplitKeyCase &key = std::get<1>(GetParam());
	ASSERT_NO_FATAL_FAILURE(start(program));

	if (key.signal_number == 0) {
		EXPECT_TRUE(terminal->type_apart(key.pieces, split_key_gap_seconds)) << "the wait did not read the whole key";
	} else {
		/* The signal comes once the wait has the ESC and takes the rest of the key. */
		const auto half_gap =
			std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(split_key_gap_seconds / 2));
		Clock::time_point typed = Clock::now();
		terminal->type(key.pieces[0]);
		EXPECT_TRUE(terminal->wait_for_input_read()) << "the wait did not read the ESC";
		std::this_thread::sleep_until(typed + half_gap);
		EXPECT_TRUE(terminal->send_signal(key.signal_number)) << "the program had ended before the signal";
		std::this_thread::sleep_until(typed + 2 * half_gap);
		terminal->type(key.pieces[1]);
	}
	EXPECT_TRUE(terminal->wait_for_exit(escape_end_seconds))
		<< "the wait did not end within " << escape_end_seconds << " s of the key's last byte";
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalSplitKey,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(split_keys)),
			 program_and_case<SplitKeyCase>);

/*
 * Esc held down: its bytes come without a pause for longer than the wait
 * takes the rest of a sequence, which it does for a second at most.
 */
class TerminalHeldEscape : public AtTerminal, public testing::WithParamInterface<std::string> {};

TEST_P(TerminalHeldEscape, EndsTheWaitWithinASecond)
{
	ASSERT_NO_FATAL_FAILURE(start(GetParam()));

	Clock::time_point first = Clock::now();
	while (terminal->running() && seconds_since(first) < 2 * escape_held_seconds) {
		terminal->type("\x1b");
		std::this_thread::sleep_for(std::chrono::duration<double>(split_key_gap_seconds));
	}
	double held = seconds_since(first);
	ASSERT_FALSE(terminal->running()) << "the wait went on while the Esc key was held";
	EXPECT_LT(held, escape_held_seconds) << "the wait took the held key's bytes too long";
	EXPECT_TRUE(terminal->exited()) << "ended by signal " << terminal->signal();
	EXPECT_EQ(terminal->exit_status(), 0);
	/* The bytes typed after its end are the shell's, echoed as it would echo them. */
	expect_settings_restored();
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalHeldEscape, testing::ValuesIn(all_programs), name_of);

/*
 * How soon each kind of key ends the wait, and keys whose bytes come
 * apart further than the split cases' (or one at a time, or in another
 * encoding than UTF-8), each leaving nothing for the shell.  The frame is
 * the same code in every program, so these take the quickest, and the
 * time of each case is the fastest of a few runs.
 */
struct TimedKeyCase {
	const char *name;
	/* Typed gap_seconds apart, as a slow link sends a key's bytes. */
	std::vector<std::string> pieces;
	double gap_seconds;
	/* The one piece typed again and again, gap_seconds apart, as a key held down, until the wait ends. */
	bool held;
	/* The wait ends within this after the last piece (after the first, when held). */
	double ends_within_seconds;
};

void PrintTo(const TimedKeyCase &key, std::ostream *out)
{
	*out << key.name;
}

const TimedKeyCase timed_keys[] = {
	{ "letter", { "x" }, 0, false, key_end_seconds },
	/* The first ends the wait; the second is thrown away with the rest of the queue. */
	{ "two_letters_at_once", { "xy" }, 0, false, key_end_seconds },
	{ "lone_escape", { "\x1b" }, 0, false, escape_gap_end_seconds },
	{ "arrow_80ms_apart", { "\x1b", "[A" }, 0.08, false, escape_gap_end_seconds },
	/* F5 a byte at a time: a read that returns one byte has read a byte of the key. */
	{ "function_key_byte_by_byte", { "\x1b", "[", "1", "5", "~" }, 0.03, false, escape_gap_end_seconds },
	/* é, €, and U+1F600 in halves: a character ends the wait with its last byte. */
	{ "e_acute_split", { "\xc3", "\xa9" }, 0.08, false, key_end_seconds },
	{ "euro_sign_byte_by_byte", { "\xe2", "\x82", "\xac" }, 0.08, false, key_end_seconds },
	{ "four_byte_character_in_halves", { "\xf0\x9f", "\x98\x80" }, 0.08, false, key_end_seconds },
	/* é in ISO 8859-1, a byte that begins a three-byte character in UTF-8: nothing follows it. */
	{ "latin1_e_acute", { "\xe9" }, 0, false, escape_gap_end_seconds },
	{ "held_escape", { "\x1b" }, split_key_gap_seconds, true, held_escape_end_seconds },
};

class TerminalTimedKey : public AtTerminal, public testing::WithParamInterface<TimedKeyCase> {};

TEST_P(TerminalTimedKey, EndsTheWaitInTimeWithNothingLeft)
{
	const TimedKeyCase &key = GetParam();
	const auto gap = std::chrono::duration<double>(key.gap_seconds);
	double fastest = -1;
	int runs = 0;
	int untimely_runs = 0;
	while (runs < timing_runs && !(fastest >= 0 && fastest < key.ends_within_seconds)) {
		SCOPED_TRACE("run " + std::to_string(runs + 1) + ", after " + std::to_string(untimely_runs) +
			     " typed too far apart");
		ASSERT_NO_FATAL_FAILURE(start(quickest_program));
		Clock::time_point last = Clock::now();
		if (key.held) {
			while (terminal->running() && seconds_since(last) < 2 * key.ends_within_seconds) {
				terminal->type(key.pieces[0]);
				std::this_thread::sleep_for(gap);
			}
		} else {
			double widest_gap = 0;
			ASSERT_TRUE(terminal->type_apart(key.pieces, key.gap_seconds, &widest_gap))
				<< "the wait did not read the whole key";
			last = Clock::now();
			if (widest_gap >= wait_gap_seconds) {
				ASSERT_TRUE(terminal->wait_for_exit()) << "the wait did not end";
				ASSERT_LT(++untimely_runs, untimely_runs_allowed)
					<< untimely_runs << " runs typed the pieces further apart than the wait's gap ("
					<< widest_gap << " s the last time): the machine is too busy to judge the wait";
				continue;
			}
		}
		runs++;
		ASSERT_TRUE(comes_true([this] { return !terminal->running(); }, 0.001)) << "the wait did not end";
		double took = seconds_since(last);
		if (fastest < 0 || took < fastest)
			fastest = took;
		if (key.held) {
			/* The bytes typed after its end are the shell's. */
			ASSERT_TRUE(terminal->exited()) << "ended by signal " << terminal->signal();
			ASSERT_EQ(terminal->exit_status(), 0);
			expect_settings_restored();
		} else {
			expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
		}
		if (HasFailure())
			return;
	}
	EXPECT_LT(fastest, key.ends_within_seconds)
		<< "the fastest of " << runs << " runs ended the wait " << fastest << " s after the key's "
		<< (key.held ? "first" : "last") << " byte";
}

std::string quickest_program_and_case(const testing::TestParamInfo<TimedKeyCase> &info)
{
	return quickest_program + "_" + info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalTimedKey, testing::ValuesIn(timed_keys), quickest_program_and_case);

/* Read until the visible characters shown are these; if they never are, say where they differ. */
testing::AssertionResult comes_to_show(Terminal &terminal, const std::string &shown)
{
	VisibleText screen_text;
	if (terminal.read_until_screen_shows(
		    [&](const std::string &screen) { return screen_text.of(screen) == shown; }))
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "the output did not come; what shows: "
					   << same_text(visible(terminal.screen()), shown).message();
}

/*
 * The key wait as any console shows it, the Windows programs' under Wine
 * included.  The screen's bytes are not compared, only what shows; the
 * programs with short output (harness/settings.h) serve, since Wine draws long
 * output slowly and the frame is the same code in all of them.
 */
const KeyCase console_keys[] = {
	{ "letter", "z", "" },
	{ "enter", "\r", "" },
};

class KeyWait : public testing::TestWithParam<std::tuple<std::string, KeyCase>> {};

TEST_P(KeyWait, OneKeyEndsItUnechoedAfterTheOutput)
{
	const std::string &program = std::get<0>(GetParam());
	const KeyCase &key = std::get<1>(GetParam());
	const std::string expected = visible(output_of(program));
	ASSERT_FALSE(expected.empty());
	Terminal terminal(program);

	ASSERT_TRUE(comes_to_show(terminal, expected));
	EXPECT_FALSE(terminal.wait_for_exit(console_waiting_seconds)) << "the program ended without waiting for a key";
	ASSERT_TRUE(terminal.running());
	EXPECT_TRUE(same_text(visible(terminal.screen()), expected)) << "more was written while waiting";
	/*
	 * The key goes only to a key read that has begun: Wine's console
	 * takes the terminal out of canonical mode when the program's read
	 * starts, not before, as the frame's own settings do natively.  A
	 * key typed earlier would wait in the terminal's line, echoed.
	 */
	ASSERT_TRUE(terminal.wait_for_key_mode()) << "nothing reads a key";

	/*
	 * Nothing at all is drawn after the key, not even a blank: an
	 * echoed Enter shows no character, but a console draws it as a
	 * carriage return or a line break (Wine's, as "\r" or "\r\r\n").
	 */
	size_t before_key = terminal.screen().size();
	terminal.type(key.keys);
	ASSERT_TRUE(terminal.wait_for_exit()) << "the key did not end the wait";
	EXPECT_TRUE(terminal.exited()) << "ended by signal " << terminal.signal();
	EXPECT_EQ(terminal.exit_status(), 0);
	EXPECT_TRUE(same_text(terminal.screen().substr(before_key), "")) << "the key was echoed, or more was drawn";
	EXPECT_EQ(terminal.error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, KeyWait,
			 testing::Combine(testing::ValuesIn(short_output_programs), testing::ValuesIn(console_keys)),
			 program_and_case<KeyCase>);

/*
 * A signal that ends the program during the wait: sent from outside, or,
 * for SIGHUP, the terminal hanging up, which also ends the key read: its
 * master side closed, when the read fails with an error, or hung up as by
 * vhangup, when the read ends with end of file.
 */
enum class HangUp { none, master_closed, virtually };

struct SignalCase {
	const char *name;
	int signal_number;
	HangUp hang_up;
	/* As in TerminalOptions. */
	bool non_blocking_input;
};

void PrintTo(const SignalCase &signal_case, std::ostream *out)
{
	*out << signal_case.name;
}

const SignalCase signal_cases[] = {
	{ "sigterm", SIGTERM, HangUp::none, false },
	{ "sighup", SIGHUP, HangUp::none, false },
	{ "sigint", SIGINT, HangUp::none, false },
	{ "sigquit", SIGQUIT, HangUp::none, false },
	{ "hang_up", SIGHUP, HangUp::master_closed, false },
#ifdef TIOCVHANGUP
	{ "virtual_hang_up", SIGHUP, HangUp::virtually, false },
#endif
};

/*
 * The same on a non-blocking terminal, where the read that finds nothing
 * yet fails with EAGAIN: the end of file after the hang-up must end the
 * wait, not send it back to poll and read.  The quickest program serves.
 */
const SignalCase quick_signal_cases[] = {
#ifdef TIOCVHANGUP
	{ "virtual_hang_up_non_blocking", SIGHUP, HangUp::virtually, true },
#endif
	{ "hang_up_non_blocking", SIGHUP, HangUp::master_closed, true },
};

class TerminalSignal : public AtTerminal, public testing::WithParamInterface<std::tuple<std::string, SignalCase>> {
protected:
	/*
	 * Only a process with CAP_SYS_ADMIN (root's) may hang a terminal up
	 * so: an ordinary user's run of the suite leaves the case out, saying
	 * so.  CI runs as root, where a skip fails the run.
	 */
	void SetUp() override
	{
		if (std::get<1>(GetParam()).hang_up == HangUp::virtually && !Terminal::may_hang_up_virtually())
			GTEST_SKIP() << "hanging the terminal up as vhangup does (TIOCVHANGUP) needs CAP_SYS_ADMIN, as root has";
	}

	void deliver(const SignalCase &signal_case)
	{
		switch (signal_case.hang_up) {
		case HangUp::none:
			EXPECT_TRUE(terminal->send_signal(signal_case.signal_number)) << "the program had ended before the signal";
			break;
		case HangUp::master_closed:
			terminal->hang_up();
			break;
		case HangUp::virtually: {
			int error = terminal->hang_up_virtually();
			/* With CAP_SYS_ADMIN (SetUp), a refusal is a fault of the run, never a skip. */
			ASSERT_EQ(error, 0) << "the terminal could not be hung up (TIOCVHANGUP: " << std::strerror(error)
					    << "), though this process has CAP_SYS_ADMIN";
			break;
		}
		}
	}
};

/* The signal ends the program as it would, the settings put back first. */
TEST_P(TerminalSignal, RestoresTheTerminal)
{
	const std::string &program = std::get<0>(GetParam());
	const SignalCase &signal_case = std::get<1>(GetParam());
	TerminalOptions options;
	options.non_blocking_input = signal_case.non_blocking_input;
	ASSERT_NO_FATAL_FAILURE(start(program, options));

	ASSERT_NO_FATAL_FAILURE(deliver(signal_case));
	ASSERT_TRUE(terminal->wait_for_exit()) << "the signal did not end the program";
	EXPECT_FALSE(terminal->exited());
	EXPECT_EQ(terminal->signal(), signal_case.signal_number);
	/* A terminal that has hung up has no settings left to look at. */
	if (signal_case.hang_up != HangUp::none) {
		EXPECT_EQ(terminal->error_output(), "");
	} else {
		expect_settings_restored();
	}
}

/*
 * Started with the signal ignored, as nohup does with SIGHUP, the program
 * keeps it so and goes on waiting; a terminal that has hung up ends the
 * wait, and the program ends as after a key.
 */
TEST_P(TerminalSignal, LeavesAnIgnoredSignalIgnored)
{
	const std::string &program = std::get<0>(GetParam());
	const SignalCase &signal_case = std::get<1>(GetParam());
	TerminalOptions options;
	options.ignored_signal = signal_case.signal_number;
	options.non_blocking_input = signal_case.non_blocking_input;
	ASSERT_NO_FATAL_FAILURE(start(program, options));

	ASSERT_NO_FATAL_FAILURE(deliver(signal_case));
	if (signal_case.hang_up != HangUp::none) {
		ASSERT_TRUE(terminal->wait_for_exit()) << "the program goes on waiting on a terminal that has hung up, having used "
						       << terminal->cpu_seconds() << " s of processor time";
		EXPECT_TRUE(terminal->exited()) << "ended by signal " << terminal->signal();
		EXPECT_EQ(terminal->exit_status(), 0);
		EXPECT_EQ(terminal->error_output(), "");
		return;
	}
	std::this_thread::sleep_for(std::chrono::duration<double>(still_waiting_seconds));
	ASSERT_TRUE(terminal->running()) << "an ignored signal ended the wait";
	terminal->type("x");
	ASSERT_TRUE(terminal->wait_for_exit());
	EXPECT_EQ(terminal->exit_status(), 0);
	expect_settings_restored();
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalSignal,
			 testing::ValuesIn(each_program_and_quickest(signal_cases, quick_signal_cases)),
			 program_and_case<SignalCase>);

/*
 * One end at the terminal and the other not: nobody is there both to see
 * the output and to press a key, so there is no wait.  On Windows the null
 * device counts as a character device too, so the frame must ask whether
 * each end is a console.
 */
struct HalfTerminal {
	const char *name;
	End input;
	End output;
};

void PrintTo(const HalfTerminal &ends, std::ostream *out)
{
	*out << ends.name;
}

const HalfTerminal half_terminals[] = {
	{ "output_to_file", End::terminal, End::file },
	{ "output_to_null_device", End::terminal, End::null_device },
	{ "input_from_null_device", End::null_device, End::terminal },
};

class OneEndAtTerminal : public testing::TestWithParam<std::tuple<std::string, HalfTerminal>> {};

/* The program ends by itself, with status 0, its whole output where it was sent. */
TEST_P(OneEndAtTerminal, NoWait)
{
	const std::string &program = std::get<0>(GetParam());
	const HalfTerminal &ends = std::get<1>(GetParam());
	const std::string &expected = output_of(program);
	const bool console = terminal_behind_console();
	if (console && ends.output == End::terminal && !has_short_output(program))
		GTEST_SKIP() << "the launcher's console draws long output slowly; the frame is the same code in all the programs";
	TerminalOptions options;
	options.input = ends.input;
	options.output = ends.output;
	Terminal terminal(program, options);
	struct termios user_settings = terminal.settings();

	/* Once the output is complete, the end comes within seconds. */
	double end_seconds = settle_seconds;
	if (ends.output == End::file) {
		ASSERT_TRUE(terminal.wait_for_file_output(expected.size()))
			<< "the output did not come; " << same_text(terminal.file_output(), expected).message();
	} else if (ends.output == End::terminal && console) {
		ASSERT_TRUE(comes_to_show(terminal, visible(expected)));
	} else if (ends.output == End::terminal) {
		ASSERT_TRUE(terminal.read_until_screen_ends_with(on_screen(expected)))
			<< "the output did not come; " << same_text(terminal.screen(), on_screen(expected)).message();
	} else {
		/* Written where nobody can see it: the whole run's time. */
		end_seconds = search_seconds;
	}
	ASSERT_TRUE(terminal.wait_for_exit(end_seconds)) << "the program waits for a key";
	EXPECT_TRUE(terminal.exited()) << "ended by signal " << terminal.signal();
	EXPECT_EQ(terminal.exit_status(), 0);

	if (ends.output == End::file) {
		EXPECT_TRUE(same_text(terminal.file_output(), expected));
	}
	std::string shown = ends.output == End::terminal ? expected : "";
	if (console) {
		EXPECT_TRUE(same_text(visible(terminal.screen()), visible(shown)));
	} else {
		EXPECT_TRUE(same_text(terminal.screen(), on_screen(shown)));
		EXPECT_TRUE(same_settings(terminal.settings(), user_settings)) << "terminal settings left changed";
	}
	EXPECT_EQ(terminal.error_output(), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, OneEndAtTerminal,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(half_terminals)),
			 program_and_case<HalfTerminal>);

struct Redirection {
	const char *name;
	Input input;
	Output output;
};

void PrintTo(const Redirection &redirection, std::ostream *out)
{
	*out << redirection.name;
}

const Redirection redirections[] = {
	{ "null_input", Input::null_device, Output::pipe },
	{ "piped_input", Input::pipe_with_data, Output::pipe },
	{ "file_output", Input::null_device, Output::file },
};

class Redirected : public testing::TestWithParam<std::tuple<std::string, Redirection>> {};

/* Without a terminal the program writes its bytes, reads nothing and ends. */
TEST_P(Redirected, RunsThroughWithoutReadingInput)
{
	const std::string &program = std::get<0>(GetParam());
	RunOptions options;
	options.input = std::get<1>(GetParam()).input;
	options.output = std::get<1>(GetParam()).output;
	options.input_data = "a key\nand a line\n";
	RunResult run = run_program(program, options);

	ASSERT_FALSE(run.timed_out) << "the program waited without a terminal";
	EXPECT_TRUE(run.exited);
	EXPECT_EQ(run.exit_status, 0);
	EXPECT_TRUE(same_text(run.out, output_of(program)));
	EXPECT_EQ(run.err, "");
	if (options.input == Input::pipe_with_data) {
		EXPECT_EQ(run.unread, options.input_data) << "the program read its input";
	}
}

INSTANTIATE_TEST_SUITE_P(Programs, Redirected,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(redirections)),
			 program_and_case<Redirection>);

class Frame : public testing::TestWithParam<std::string> {};

/* Arguments are not read: every byte is as without them. */
TEST_P(Frame, ArgumentsChangeNothing)
{
	RunOptions options;
	options.arguments = { "-h", "--help", "1", "", "two words" };
	RunResult run = run_program(GetParam(), options);
	EXPECT_EQ(run.exit_status, 0);
	EXPECT_TRUE(same_text(run.out, output_of(GetParam())));
	EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, Frame, testing::ValuesIn(all_programs), name_of);

struct Fault {
	const char *name;
	Output output;
};

void PrintTo(const Fault &fault, std::ostream *out)
{
	*out << fault.name;
}

const Fault faults[] = {
	{ "closed", Output::closed },
	{ "full_device", Output::full_device },
	{ "broken_pipe", Output::broken_pipe },
};

class OutputFault : public testing::TestWithParam<std::tuple<std::string, Fault>> {};

/* A failed write changes nothing: the run ends with 0 and says nothing. */
TEST_P(OutputFault, LeavesStatusZeroAndStderrEmpty)
{
	RunOptions options;
	options.output = std::get<1>(GetParam()).output;
	/* Linux and the BSDs have it; macOS has not. */
	if (options.output == Output::full_device && access("/dev/full", W_OK) != 0)
		GTEST_SKIP() << "this system has no /dev/full, the device on which every write fails";
	RunResult run = run_program(std::get<0>(GetParam()), options);
	ASSERT_FALSE(run.timed_out);
	EXPECT_TRUE(run.exited) << "killed by signal " << run.signal;
	EXPECT_EQ(run.exit_status, 0);
	EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, OutputFault,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(faults)),
			 program_and_case<Fault>);

} // namespace
