/*
 * terminal_wait_test.cpp - the closing key wait at a terminal, which
 * every program's run frame makes: one key ends it, whole however its
 * bytes come and soon after its last, without using the processor
 * meanwhile; a signal that ends the program, or a terminal that hangs
 * up, puts the user's settings back first.
 *
 * Each case runs for every program, as a table, but for the timed ones,
 * which the quickest serves.  The suites whose names begin with Terminal
 * need a pseudo-terminal that the program itself talks to (natively, or
 * under qemu-user), and compare the screen and the terminal's settings
 * byte for byte; where a launcher's console stands in between (the
 * Windows programs under Wine), the test preset leaves them out by that
 * name.  KeyWait needs a pseudo-terminal too, but judges only what shows
 * when there is such a console, so it runs there as well.
 */
#include "harness/deadline.h"
#include "harness/expected_output.h"
#include "harness/fastest_run.h"
#include "harness/pseudo_terminal_case.h"
#include "harness/table.h"
#include "harness/terminal.h"
#include "harness/terminal_checks.h"
#include "harness/text.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/ioctl.h>

namespace {

/*
 * The program at a terminal, its whole output on the screen and the
 * terminal in key mode: the state every terminal case starts from.
 */
class AtTerminal : public PseudoTerminalCase {
protected:
	void start(const std::string &program, const TerminalOptions &options = {})
	{
		ASSERT_FALSE(output_of(program).empty());
		/* Keys typed ahead are echoed before the program writes. */
		expected_screen = options.typed_ahead + on_screen(output_of(program));
		terminal = std::make_unique<Terminal>(program, options);
		ASSERT_TRUE(terminal->read_until_screen_ends_with(expected_screen))
			<< "the output did not come; " << same_text(terminal->screen(), expected_screen).message();
		EXPECT_TRUE(same_text(terminal->screen(), expected_screen)) << "the whole output comes before any key";
		ASSERT_TRUE(terminal->wait_for_key_mode()) << "no key wait";
		/*
		 * The user's settings, which the terminal took before the
		 * program started; read once the wait is on, so that settings
		 * taken any later would be the wait's and fail below.
		 */
		user_settings = terminal->user_settings();
		/* A terminal as a user has it, so that each setting below is a change. */
		ASSERT_EQ(user_settings.c_lflag & key_wait_modes, key_wait_modes);
		ASSERT_TRUE(user_settings.c_iflag & IXON);
		expect_key_wait_settings(terminal->settings(), user_settings);
	}

	static constexpr tcflag_t key_wait_modes = ECHO | ICANON | ISIG | IEXTEN;

	/*
	 * A run whose pieces came further apart than the wait's gap, as on a
	 * machine too busy to wake the test in time, tests the wait's end
	 * after a lone Esc, not a key split as a slow link splits it: it does
	 * not count, and its wait is let end.  True for such a run; the case
	 * fails once untimely_runs_allowed of them have come.
	 */
	bool typed_too_far_apart(double widest_gap, int &untimely_runs)
	{
		if (widest_gap < wait_gap_seconds)
			return false;
		EXPECT_TRUE(terminal->wait_for_exit()) << "the wait did not end";
		EXPECT_LT(++untimely_runs, untimely_runs_allowed)
			<< untimely_runs << " runs typed the pieces further apart than the wait's gap (" << widest_gap
			<< " s the last time): the machine is too busy to judge the wait";
		return true;
	}

	/*
	 * Start the program and type a key at it by type_key, which says how
	 * far apart the key's pieces came, until a run has typed them within
	 * the wait's gap (typed_too_far_apart).  The case stops at a failure.
	 */
	void start_and_type_in_time(const std::string &program, const std::function<void(double &widest_gap)> &type_key,
				    const TerminalOptions &options = {})
	{
		for (int untimely_runs = 0;;) {
			SCOPED_TRACE("after " + std::to_string(untimely_runs) + " runs typed too far apart");
			ASSERT_NO_FATAL_FAILURE(start(program, options));
			double widest_gap = 0;
			type_key(widest_gap);
			if (HasFatalFailure() || !typed_too_far_apart(widest_gap, untimely_runs) || HasFailure())
				return;
		}
	}

	/* After the program's end: the user's settings back, and nothing on standard error. */
	void expect_user_settings_and_no_error_output()
	{
		EXPECT_TRUE(same_settings(terminal->settings(), user_settings)) << "terminal settings left changed";
		EXPECT_EQ(terminal->error_output(), "");
	}

	/* Esc held down: its byte typed split_key_gap_seconds apart until the program ends, or seconds pass. */
	void hold_escape(double seconds)
	{
		comes_true(Deadline(seconds), [this] { return !terminal->running(); },
			   [this] {
				   terminal->type("\x1b");
				   std::this_thread::sleep_for(std::chrono::duration<double>(split_key_gap_seconds));
			   });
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

const KeyCase key_cases[] = {
	{ "letter", "x", "" },
	{ "enter", "\r", "" },
	{ "arrow", "\x1b[A", "" },	/* an escape sequence of three bytes */
	{ "ctrl_c", "\x03", "" },
	{ "ctrl_z", "\x1a", "" },
	{ "ctrl_s", "\x13", "" },	/* not taken as flow control */
	{ "after_type_ahead", "x", "q" },
};

class TerminalKey : public Table<KeyCase, AtTerminal> {};

/* One key, not echoed and without Enter, ends the wait with status 0. */
TEST_P(TerminalKey, EndsTheWaitAndRestoresTheTerminal)
{
	TerminalOptions options;
	options.typed_ahead = row().typed_ahead;
	ASSERT_NO_FATAL_FAILURE(start(program(), options));

	std::this_thread::sleep_for(std::chrono::duration<double>(still_waiting_seconds));
	ASSERT_TRUE(terminal->running()) << "the program did not wait for a key";

	terminal->type(row().keys);
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_PROGRAM_TABLE(TerminalKey, every_program_with(key_cases));

class TerminalIdle : public EachProgram<AtTerminal> {};

/* The wait sleeps in its read: a program left waiting at a terminal costs no processor time. */
TEST_P(TerminalIdle, WaitUsesNoProcessorTime)
{
	ASSERT_NO_FATAL_FAILURE(start(program()));
	double used = processor_seconds_while_waiting([this] { return terminal->cpu_seconds(); });
	if (used < 0)
		GTEST_SKIP() << "this system does not say how much processor time a process has used";
	EXPECT_LT(used, idle_cpu_seconds) << "the wait kept the processor busy for " << used << " s of "
					  << idle_watch_seconds << " s";
	terminal->type("x");
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_PROGRAM_TABLE(TerminalIdle, all_programs);

/*
 * A key whose escape sequence comes in pieces, as from a serial line or
 * a slow link: the wait takes it whole, so nothing of it is left for the
 * shell, and ends soon after its last piece.  A lone Esc is such a key
 * of one piece.
 */
struct SplitKeyCase {
	const char *name;
	std::vector<std::string> pieces;
};

const SplitKeyCase split_keys[] = {
	{ "arrow", { "\x1b", "[A" } },
	{ "function_key", { "\x1b", "[1", "5~" } },	/* F5 */
	{ "lone_escape", { "\x1b" } },
};

class TerminalSplitKey : public Table<SplitKeyCase, AtTerminal> {};

TEST_P(TerminalSplitKey, EndsTheWaitWithNothingLeft)
{
	start_and_type_in_time(program(), [this](double &widest_gap) {
		ASSERT_TRUE(terminal->type_apart(row().pieces, split_key_gap_seconds, &widest_gap))
			<< "the wait did not read the whole key";
	});
	if (HasFailure())
		return;
	EXPECT_TRUE(terminal->wait_for_exit(escape_end_seconds))
		<< "the wait did not end within " << escape_end_seconds << " s of the key's last byte";
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_PROGRAM_TABLE(TerminalSplitKey, every_program_with(split_keys));

/*
 * A key in two pieces with a signal that the wait handles and goes on
 * after between them: its handler interrupts the wait for the rest, which
 * goes on with the time left.
 */
struct SplitKeyAndSignalCase {
	const char *name;
	const char *first_piece;
	const char *second_piece;
	int signal_number;
};

const SplitKeyAndSignalCase split_keys_and_signals[] = {
	{ "arrow_with_sigcont_between", "\x1b", "[A", SIGCONT },
};

class TerminalSplitKeyAndSignal : public Table<SplitKeyAndSignalCase, AtTerminal> {};

TEST_P(TerminalSplitKeyAndSignal, EndsTheWaitWithNothingLeft)
{
	/* The signal comes once the wait has the ESC and takes the rest of the key. */
	const auto half_gap =
		std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(split_key_gap_seconds / 2));
	start_and_type_in_time(program(), [this, half_gap](double &widest_gap) {
		Clock::time_point typed = Clock::now();
		terminal->type(row().first_piece);
		ASSERT_TRUE(terminal->wait_for_input_read()) << "the wait did not read the ESC";
		std::this_thread::sleep_until(typed + half_gap);
		ASSERT_TRUE(terminal->send_signal(row().signal_number)) << "the program had ended before the signal";
		std::this_thread::sleep_until(typed + 2 * half_gap);
		widest_gap = seconds_since(typed);
		terminal->type(row().second_piece);
	});
	if (HasFailure())
		return;
	EXPECT_TRUE(terminal->wait_for_exit(escape_end_seconds))
		<< "the wait did not end within " << escape_end_seconds << " s of the key's last byte";
	expect_run_ended_by_the_key(*terminal, expected_screen, user_settings);
}

INSTANTIATE_PROGRAM_TABLE(TerminalSplitKeyAndSignal, every_program_with(split_keys_and_signals));

/*
 * Esc held down: its bytes come without a pause for longer than the wait
 * takes the rest of a sequence, which it does for escape_limit_seconds at
 * most.
 */
class TerminalHeldEscape : public EachProgram<AtTerminal> {};

TEST_P(TerminalHeldEscape, EndsTheWaitWithinTheSequenceLimit)
{
	ASSERT_NO_FATAL_FAILURE(start(program()));

	Clock::time_point first = Clock::now();
	hold_escape(2 * escape_held_seconds);
	double held = seconds_since(first);
	ASSERT_FALSE(terminal->running()) << "the wait went on while the Esc key was held";
	EXPECT_LT(held, escape_held_seconds) << "the wait took the held key's bytes too long";
	EXPECT_TRUE(exited_with_status_zero(terminal->ending()));
	/* The bytes typed after its end are the shell's, echoed as it would echo them. */
	expect_user_settings_and_no_error_output();
}

INSTANTIATE_PROGRAM_TABLE(TerminalHeldEscape, all_programs);

/*
 * How soon each kind of key ends the wait, and keys whose bytes come
 * apart further than the split cases' (or one at a time, or in another
 * encoding than UTF-8), each leaving nothing for the shell.  The frame is
 * the same code in every program, so these take the quickest, and the
 * time of each case is the fastest of a few runs.
 *
 * The timed runs of one key: run after run until one ends the wait
 * within ends_within_seconds, timing_runs at most.  type_key types the
 * key at the program just started, sets when its end is timed from and
 * says how far apart its pieces came; a run whose pieces came further
 * apart than the wait's gap does not count, untimely_runs_allowed times
 * at most.  judge_end judges each run's end.
 */
class TimedKeyRuns : public AtTerminal {
protected:
	void expect_timely_end(const std::string &program, double ends_within_seconds, const char *timed_from,
			       const std::function<void(Clock::time_point &from, double &widest_gap)> &type_key,
			       const std::function<void()> &judge_end)
	{
		FastestRun timed;
		int untimely_runs = 0;
		while (timed.runs() < timing_runs && !timed.under(ends_within_seconds)) {
			SCOPED_TRACE("run " + std::to_string(timed.runs() + 1) + ", after " + std::to_string(untimely_runs) +
				     " typed too far apart");
			ASSERT_NO_FATAL_FAILURE(start(program));
			Clock::time_point from = Clock::now();
			double widest_gap = 0;
			type_key(from, widest_gap);
			if (HasFatalFailure())
				return;
			if (typed_too_far_apart(widest_gap, untimely_runs)) {
				if (HasFailure())
					return;
				continue;
			}
			ASSERT_TRUE(comes_true(Deadline(settle_seconds), [this] { return !terminal->running(); },
					       pausing(end_poll_seconds)))
				<< "the wait did not end";
			timed.add(seconds_since(from));
			judge_end();
			if (HasFailure())
				return;
		}
		EXPECT_TRUE(timed.within(ends_within_seconds)) << "the wait's end, after the key's " << timed_from << " byte";
	}
};

struct TimedKeyCase {
	const char *name;
	/* Typed gap_seconds apart, as a slow link sends a key's bytes. */
	std::vector<std::string> pieces;
	double gap_seconds;
	/* The wait ends within this after the last piece. */
	double ends_within_seconds;
};

const TimedKeyCase timed_keys[] = {
	{ "letter", { "x" }, 0, key_end_seconds },
	/* The first ends the wait; the second is thrown away with the rest of the queue. */
	{ "two_letters_at_once", { "xy" }, 0, key_end_seconds },
	{ "lone_escape", { "\x1b" }, 0, escape_gap_end_seconds },
	{ "arrow_over_a_slow_link", { "\x1b", "[A" }, slow_link_gap_seconds, escape_gap_end_seconds },
	/* F5 a byte at a time: a read that returns one byte has read a byte of the key. */
	{ "function_key_byte_by_byte", { "\x1b", "[", "1", "5", "~" }, byte_by_byte_gap_seconds, escape_gap_end_seconds },
	/* é, €, and U+1F600 in halves: a character ends the wait with its last byte. */
	{ "e_acute_split", { "\xc3", "\xa9" }, slow_link_gap_seconds, key_end_seconds },
	{ "euro_sign_byte_by_byte", { "\xe2", "\x82", "\xac" }, slow_link_gap_seconds, key_end_seconds },
	{ "four_byte_character_in_halves", { "\xf0\x9f", "\x98\x80" }, slow_link_gap_seconds, key_end_seconds },
	/* é in ISO 8859-1, a byte that begins a three-byte character in UTF-8: nothing follows it. */
	{ "latin1_e_acute", { "\xe9" }, 0, escape_gap_end_seconds },
	/* The lead bytes' edges: £ (0xc2, the lowest) and U+100000 (0xf4, the highest), split. */
	{ "pound_sign_split", { "\xc2", "\xa3" }, slow_link_gap_seconds, key_end_seconds },
	{ "last_plane_character_in_halves", { "\xf4\x80", "\x80\x80" }, slow_link_gap_seconds, key_end_seconds },
	/* 0xf5 to 0xff begin no character, so no byte is waited for after them. */
	{ "byte_f5", { "\xf5" }, 0, key_end_seconds },
	{ "byte_ff", { "\xff" }, 0, key_end_seconds },
};

class TerminalTimedKey : public Table<TimedKeyCase, TimedKeyRuns> {};

TEST_P(TerminalTimedKey, EndsTheWaitInTimeWithNothingLeft)
{
	const TimedKeyCase &key = row();
	expect_timely_end(
		program(), key.ends_within_seconds, "last",
		[this, &key](Clock::time_point &from, double &widest_gap) {
			ASSERT_TRUE(terminal->type_apart(key.pieces, key.gap_seconds, &widest_gap))
				<< "the wait did not read the whole key";
			from = Clock::now();
		},
		[this] { expect_run_ended_by_the_key(*terminal, expected_screen, user_settings); });
}

INSTANTIATE_PROGRAM_TABLE(TerminalTimedKey, quickest_program_with(timed_keys));

/*
 * An Esc held down: its byte typed again and again, split_key_gap_seconds
 * apart, until the wait ends, within held_escape_end_seconds of the first.
 */
class TerminalTimedHeldEscape : public EachProgram<TimedKeyRuns> {};

TEST_P(TerminalTimedHeldEscape, EndsTheWaitInTime)
{
	expect_timely_end(
		program(), held_escape_end_seconds, "first",
		[this](const Clock::time_point &, double &) { hold_escape(2 * held_escape_end_seconds); },
		[this] {
			/* The bytes typed after its end are the shell's. */
			ASSERT_TRUE(exited_with_status_zero(terminal->ending()));
			expect_user_settings_and_no_error_output();
		});
}

INSTANTIATE_PROGRAM_TABLE(TerminalTimedHeldEscape, std::vector<std::string>{ quickest_program });

/*
 * The key wait as any console shows it, the Windows programs' under Wine
 * included.  The screen's bytes are not compared, only what shows; the
 * programs with short output (settings.h) serve, since Wine draws long
 * output slowly and the frame is the same code in all of them.
 */
const KeyCase console_keys[] = {
	{ "letter", "z", "" },
	{ "enter", "\r", "" },
};

class KeyWait : public Table<KeyCase, PseudoTerminalCase> {};

TEST_P(KeyWait, OneKeyEndsItUnechoedAfterTheOutput)
{
	const std::string expected = visible(output_of(program()));
	ASSERT_FALSE(expected.empty());
	Terminal terminal(program());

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
	terminal.type(row().keys);
	ASSERT_TRUE(terminal.wait_for_exit()) << "the key did not end the wait";
	EXPECT_TRUE(exited_with_status_zero(terminal.ending()));
	EXPECT_TRUE(same_text(terminal.screen().substr(before_key), "")) << "the key was echoed, or more was drawn";
	EXPECT_EQ(terminal.error_output(), "");
}

INSTANTIATE_PROGRAM_TABLE(KeyWait, short_output_programs_with(console_keys));

/* A signal sent from outside that ends the program during the wait. */
struct SignalCase {
	const char *name;
	int signal_number;
};

const SignalCase signal_cases[] = {
	{ "sigterm", SIGTERM },
	{ "sighup", SIGHUP },
	{ "sigint", SIGINT },
	{ "sigquit", SIGQUIT },
};

class TerminalSignal : public Table<SignalCase, AtTerminal> {};

/* The signal ends the program as it would, the settings put back first. */
TEST_P(TerminalSignal, RestoresTheTerminal)
{
	ASSERT_NO_FATAL_FAILURE(start(program()));

	EXPECT_TRUE(terminal->send_signal(row().signal_number)) << "the program had ended before the signal";
	ASSERT_TRUE(terminal->wait_for_exit()) << "the signal did not end the program";
	EXPECT_TRUE(killed_by(terminal->ending(), row().signal_number));
	expect_user_settings_and_no_error_output();
}

/* Started with the signal ignored, as nohup does with SIGHUP, the program keeps it so and goes on waiting. */
TEST_P(TerminalSignal, LeavesAnIgnoredSignalIgnored)
{
	TerminalOptions options;
	options.ignored_signal = row().signal_number;
	ASSERT_NO_FATAL_FAILURE(start(program(), options));

	EXPECT_TRUE(terminal->send_signal(row().signal_number)) << "the program had ended before the signal";
	std::this_thread::sleep_for(std::chrono::duration<double>(still_waiting_seconds));
	ASSERT_TRUE(terminal->running()) << "an ignored signal ended the wait";
	terminal->type("x");
	ASSERT_TRUE(terminal->wait_for_exit());
	EXPECT_TRUE(exited_with_status_zero(terminal->ending()));
	expect_user_settings_and_no_error_output();
}

INSTANTIATE_PROGRAM_TABLE(TerminalSignal, every_program_with(signal_cases));

/*
 * The terminal hanging up during the wait, which sends the program
 * SIGHUP and also ends its key read: its master side closed, when the
 * read fails with an error, or hung up as by vhangup, when the read ends
 * with end of file.
 */
enum class HangUp { master_closed, virtually };

struct HangUpCase {
	const char *name;
	HangUp how;
	/* As in TerminalOptions. */
	bool non_blocking_input;
	/* Typed just before the hang-up: the first byte of a character whose rest never comes, or nothing. */
	const char *typed_first;
};

const HangUpCase hang_ups[] = {
	{ "hang_up", HangUp::master_closed, false, "" },
#ifdef TIOCVHANGUP
	{ "virtual_hang_up", HangUp::virtually, false, "" },
#endif
};

/*
 * The same on a non-blocking terminal, where the read that finds nothing
 * yet fails with EAGAIN: the end of file after the hang-up must end the
 * wait, not send it back to poll and read.  The quickest program serves.
 */
const HangUpCase quick_hang_ups[] = {
#ifdef TIOCVHANGUP
	{ "virtual_hang_up_non_blocking", HangUp::virtually, true, "" },
	/*
	 * The end of file comes while the wait takes the rest of é: with SIGHUP
	 * ignored, a wait that read on past it would spin for good.
	 */
	{ "virtual_hang_up_inside_a_character", HangUp::virtually, false, "\xc3" },
#endif
	{ "hang_up_non_blocking", HangUp::master_closed, true, "" },
};

class TerminalHangUp : public Table<HangUpCase, AtTerminal> {
protected:
	/*
	 * Only a process with CAP_SYS_ADMIN (root's) may hang a terminal up
	 * as vhangup does: an ordinary user's run of the suite leaves the
	 * case out, saying so.  CI runs as root, where a skip fails the run.
	 */
	void SetUp() override
	{
		AtTerminal::SetUp();
		if (IsSkipped())
			return;
		if (row().how == HangUp::virtually && !Terminal::may_hang_up_virtually())
			GTEST_SKIP() << "hanging the terminal up as vhangup does (TIOCVHANGUP) needs CAP_SYS_ADMIN, as root has";
	}

	/* The row's terminal, the program started with ignored_signal ignored (0 for none). */
	TerminalOptions options_ignoring(int ignored_signal) const
	{
		TerminalOptions options;
		options.ignored_signal = ignored_signal;
		options.non_blocking_input = row().non_blocking_input;
		return options;
	}

	/*
	 * Type the row's first byte, and hang up once the wait has read it;
	 * widest_gap is how long that took, which must be within the wait's
	 * gap for the hang-up to come while the wait takes the rest.
	 */
	void type_first_and_hang_up(double &widest_gap)
	{
		Clock::time_point typed = Clock::now();
		terminal->type(row().typed_first);
		ASSERT_TRUE(terminal->wait_for_input_read()) << "the wait did not read the key's first byte";
		ASSERT_NO_FATAL_FAILURE(hang_up());
		widest_gap = seconds_since(typed);
	}

	void hang_up()
	{
		if (row().how == HangUp::master_closed) {
			terminal->hang_up();
			return;
		}
		int error = terminal->hang_up_virtually();
		/* With CAP_SYS_ADMIN (SetUp), a refusal is a fault of the run, never a skip. */
		ASSERT_EQ(error, 0) << "the terminal could not be hung up (TIOCVHANGUP: " << std::strerror(error)
				    << "), though this process has CAP_SYS_ADMIN";
	}
};

/*
 * The hang-up ends the program by its SIGHUP; a terminal that has hung
 * up has no settings left to look at.
 *
 * When the master side closes, Linux wakes the program's read, which then
 * fails, before it sends the SIGHUP, and in between it takes a lock that
 * the opening and closing of every pseudo-terminal take.  While another
 * test's terminal holds it, the program runs on: it ends its wait on the
 * failed read and exits with status 0 before the signal comes.  Such a
 * run shows nothing of the signal and is made again, at most
 * read_first_reruns_allowed times; a program that the signal does not end
 * exits with status 0 in every run.
 */
TEST_P(TerminalHangUp, EndsTheProgramBySighup)
{
	for (int reruns = 0;; reruns++) {
		SCOPED_TRACE("after " + std::to_string(reruns) +
			     " runs that exited with status 0, as when the read fails before the SIGHUP comes");
		ASSERT_NO_FATAL_FAILURE(start(program(), options_ignoring(0)));

		/* The signal ends the program however long the hang-up took. */
		double typed_gap = 0;
		ASSERT_NO_FATAL_FAILURE(type_first_and_hang_up(typed_gap));
		ASSERT_TRUE(terminal->wait_for_exit()) << "the signal did not end the program";
		EXPECT_EQ(terminal->error_output(), "");
		bool may_have_read_first =
			row().how == HangUp::master_closed && exited_with_status_zero(terminal->ending());
		if (!may_have_read_first || reruns == read_first_reruns_allowed) {
			EXPECT_TRUE(killed_by(terminal->ending(), SIGHUP));
			return;
		}
	}
}

/*
 * Started with SIGHUP ignored, as under nohup: the terminal that has hung
 * up ends the wait all the same, and the program ends as after a key.
 */
TEST_P(TerminalHangUp, EndsTheWaitWithSighupIgnored)
{
	start_and_type_in_time(
		program(), [this](double &widest_gap) { type_first_and_hang_up(widest_gap); }, options_ignoring(SIGHUP));
	if (HasFailure())
		return;
	ASSERT_TRUE(terminal->wait_for_exit()) << "the program goes on waiting on a terminal that has hung up, having used "
					       << terminal->cpu_seconds() << " s of processor time";
	EXPECT_TRUE(exited_with_status_zero(terminal->ending()));
	EXPECT_EQ(terminal->error_output(), "");
}

INSTANTIATE_PROGRAM_TABLE(TerminalHangUp, every_program_and_quickest_with(hang_ups, quick_hang_ups));

} // namespace
