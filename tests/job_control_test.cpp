/*
 * job_control_test.cpp - the closing key wait under a shell's job
 * control, and on terminals out of the ordinary: stopped and continued,
 * started in the background, sent a resize or a stray SIGCONT, on a
 * terminal that is not the controlling one or that is non-blocking.
 *
 * Each program runs as a shell's job (harness/job.h) at a pseudo-terminal, which
 * the program itself must talk to, so the suites' names begin with
 * Terminal, like the other cases that compare the screen byte for byte.
 * Every case ends the same way: one key, not echoed and without Enter,
 * ends the run with status 0 and the user's settings back.
 */
#include "harness/cases.h"
#include "harness/expected_output.h"
#include "harness/job.h"
#include "harness/key_wait.h"
#include "harness/text.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <tuple>

#include <fcntl.h>

namespace {

/* A program as a job at a terminal, its whole output on the screen. */
class AtJob : public testing::Test {
protected:
	void start(const std::string &program, const JobOptions &options)
	{
		ASSERT_FALSE(output_of(program).empty());
		expected_screen = on_screen(output_of(program));
		job = std::make_unique<Job>(program, options);
		user_settings = job->user_settings();
		wait_settings = key_wait_settings(user_settings);
		/* A terminal as a user has it, so that the wait's settings are a change. */
		ASSERT_FALSE(same_settings(user_settings, wait_settings));
		/*
		 * A shell's line editor takes the terminal out of canonical
		 * mode from the start, so a quiet screen then does not mean
		 * that the program is in its wait: the whole run's time.
		 */
		const std::string &expected = expected_screen;
		auto all_shown = [&expected](const std::string &screen) { return ends_with(screen, expected); };
		Terminal &terminal = job->terminal();
		bool shown = options.line_editor ? terminal.read_until_screen_shows(all_shown)
						 : terminal.read_until_screen_ends_with(expected);
		ASSERT_TRUE(shown) << "the output did not come; " << same_text(terminal.screen(), expected).message();
		/* The program's own view of its standard input, which the shell reports from just before exec. */
		int flags = job->program_input_status_flags();
		ASSERT_NE(flags, -1) << "the stand-in shell did not report the program's standard input";
		ASSERT_EQ((flags & O_NONBLOCK) != 0, options.non_blocking_input)
			<< (options.non_blocking_input ? "the program's standard input is not non-blocking"
						       : "the program's standard input is non-blocking");
	}

	/* The stand-in shell puts its own settings back, as for its prompt, and they are on the terminal. */
	void put_user_settings_back()
	{
		job->put_user_settings_back();
		ASSERT_TRUE(comes_true([this] { return same_settings(job->terminal().settings(), user_settings); }))
			<< "the stand-in shell's settings did not come on the terminal";
	}

	/* The program uses next to no processor time while it waits. */
	void expect_idle_wait()
	{
		double used = processor_seconds_while_waiting([this] { return job->cpu_seconds(); });
		if (used >= 0) {
			EXPECT_LT(used, idle_cpu_seconds) << "the wait kept the processor busy for " << used << " s of "
							  << idle_watch_seconds << " s";
		}
	}

	/* The program in its key wait: the wait's settings on the terminal. */
	void expect_key_wait()
	{
		ASSERT_TRUE(job->terminal().wait_for_key_mode()) << "no key wait";
		expect_key_wait_settings(job->terminal().settings(), user_settings);
	}

	/* True once holds() is, within settle_seconds. */
	static bool comes_true(const std::function<bool()> &holds)
	{
		return ::comes_true(holds, 0.01);
	}

	bool key_wait_settings_come_back()
	{
		return comes_true([this] { return same_settings(job->terminal().settings(), wait_settings); });
	}

	/* The key typed is queued on the terminal, unread. */
	bool key_queued()
	{
		return comes_true([this] { return job->terminal().queued_input() == 1; });
	}

	/* Still waiting a while later, neither stopped nor ended, nor its settings changed. */
	void expect_still_waiting()
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(still_waiting_seconds));
		EXPECT_EQ(job->stop_signal(0), 0) << "the program stopped";
		ASSERT_TRUE(job->terminal().running()) << "the program ended without a key";
		EXPECT_TRUE(same_settings(job->terminal().settings(), wait_settings)) << "the wait's settings changed";
	}

	/* One key ends the run: status 0, nothing echoed, the user's settings back. */
	void expect_key_ends_the_run(bool type_key = true)
	{
		if (type_key)
			job->terminal().type("x");
		expect_run_ended_by_the_key(job->terminal(), expected_screen, user_settings);
	}

	std::unique_ptr<Job> job;
	std::string expected_screen;
	struct termios user_settings {};
	struct termios wait_settings {};
};

/*
 * The program stopped, then brought back by fg: by SIGTSTP, by SIGSTOP,
 * which it cannot catch, or by the system when it sets the terminal from
 * the background; also on a non-blocking terminal, where the continue
 * interrupts the wait's poll, and started with SIGCONT ignored, which
 * the wait must catch all the same to put its settings on again.
 */
enum class WhileStopped {
	user_settings,
	wait_settings,
	line_editor_settings,	/* the shell's own, for its prompt */
};

struct StopCase {
	const char *name;
	JobStart start;
	int signal_number;	/* sent during the wait; 0 for none */
	int stop_signal;	/* the signal that stops the program */
	/* The settings on the terminal while the program is stopped. */
	WhileStopped while_stopped;
	/* A shell puts its own settings back while the program is stopped. */
	bool shell_puts_its_settings_back;
	/* A key typed while stopped, with the wait's settings on: it ends the wait once continued. */
	bool key_typed_while_stopped;
	/* As in JobOptions. */
	bool non_blocking_input;
	/* The shell edits its command line while the program is in the background (JobOptions). */
	bool line_editor;
	/* A signal the program starts with ignored; 0 for none. */
	int ignored_signal;
};

void PrintTo(const StopCase &stop, std::ostream *out)
{
	*out << stop.name;
}

const StopCase stop_cases[] = {
	{ "sigtstp", JobStart::foreground, SIGTSTP, SIGTSTP, WhileStopped::user_settings, false, false, false, false, 0 },
	{ "sigstop", JobStart::foreground, SIGSTOP, SIGSTOP, WhileStopped::wait_settings, true, false, false, false, 0 },
	{ "key_typed_while_stopped", JobStart::foreground, SIGSTOP, SIGSTOP, WhileStopped::wait_settings, false, true,
	  false, false, 0 },
	/*
	 * The terminal's tostop is off: the output comes, and the program
	 * stops as it comes to the wait, before it changes the terminal.
	 */
	{ "started_in_background", JobStart::background, 0, SIGTTOU, WhileStopped::user_settings, false, false, false,
	  false, 0 },
	/* The same, with the shell's line editor mode on the terminal until fg. */
	{ "started_in_background_at_line_editor", JobStart::background, 0, SIGTTOU,
	  WhileStopped::line_editor_settings, false, false, false, true, 0 },
	/*
	 * With SIGTTOU ignored nothing stops the program before its key
	 * read, which the system stops with SIGTTIN: the wait waits from the
	 * background, neither hanging nor looping before it.
	 */
	{ "started_in_background_sigttou_ignored", JobStart::background, 0, SIGTTIN, WhileStopped::wait_settings,
	  false, false, false, false, SIGTTOU },
	{ "sigtstp_non_blocking", JobStart::foreground, SIGTSTP, SIGTSTP, WhileStopped::user_settings, false, false,
	  true, false, 0 },
	{ "sigstop_non_blocking", JobStart::foreground, SIGSTOP, SIGSTOP, WhileStopped::wait_settings, true, false,
	  true, false, 0 },
	{ "sigstop_sigcont_ignored", JobStart::foreground, SIGSTOP, SIGSTOP, WhileStopped::wait_settings, true, false,
	  false, false, SIGCONT },
};

class TerminalJobStop : public AtJob, public testing::WithParamInterface<std::tuple<std::string, StopCase>> {};

TEST_P(TerminalJobStop, WaitsForOneKeyWhenContinued)
{
	const std::string &program = std::get<0>(GetParam());
	const StopCase &stop = std::get<1>(GetParam());
	JobOptions options;
	options.start = stop.start;
	options.non_blocking_input = stop.non_blocking_input;
	options.line_editor = stop.line_editor;
	if (stop.ignored_signal != 0)
		options.ignored_signals.push_back(stop.ignored_signal);
	ASSERT_NO_FATAL_FAILURE(start(program, options));
	if (stop.start == JobStart::foreground) {
		ASSERT_NO_FATAL_FAILURE(expect_key_wait());
	}

	if (stop.signal_number != 0) {
		ASSERT_TRUE(job->send_signal(stop.signal_number)) << "the stand-in shell did not confirm the signal sent";
	}
	int stopped_by = job->stop_signal();
	ASSERT_NE(stopped_by, 0) << "the program did not stop";
	EXPECT_EQ(stopped_by, stop.stop_signal);
	switch (stop.while_stopped) {
	case WhileStopped::user_settings:
		EXPECT_TRUE(same_settings(job->terminal().settings(), user_settings))
			<< "the user's settings are not on while the program is stopped";
		break;
	case WhileStopped::wait_settings:
		EXPECT_TRUE(same_settings(job->terminal().settings(), wait_settings))
			<< "the wait's settings changed while the program could not act";
		break;
	case WhileStopped::line_editor_settings:
		EXPECT_TRUE(same_settings(job->terminal().settings(), line_editor_settings(user_settings)))
			<< "the program changed the settings of the shell's prompt from the background";
		break;
	}
	if (stop.shell_puts_its_settings_back) {
		ASSERT_NO_FATAL_FAILURE(put_user_settings_back());
	}
	if (stop.key_typed_while_stopped) {
		job->terminal().type("x");
		ASSERT_TRUE(key_queued()) << "the key did not reach the terminal";
	}

	ASSERT_TRUE(job->bring_to_foreground()) << "the program did not go on";
	if (stop.key_typed_while_stopped) {
		expect_key_ends_the_run(false);
		return;
	}
	ASSERT_TRUE(key_wait_settings_come_back())
		<< "the wait's settings, made from the user's, are not on; "
		<< (same_settings(job->terminal().settings(), key_wait_settings(line_editor_settings(user_settings)))
			    ? "they were made from the shell's line editor mode"
			    : "other settings are on");
	ASSERT_NO_FATAL_FAILURE(expect_still_waiting());
	expect_key_ends_the_run();
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalJobStop,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(stop_cases)),
			 program_and_case<StopCase>);

/*
 * A signal that must leave the wait as it is: a window resize, a SIGCONT
 * with no stop before it, a SIGTSTP ignored at start, as a shell without
 * job control leaves it, and a SIGTSTP that cannot stop the program.
 */
struct UndisturbedCase {
	const char *name;
	int signal_number;
	int ignored_signal;
	JobStart start;
	bool non_blocking_input;
	/*
	 * The program catches the signal, and wakes to handle it: so it is
	 * seen to arrive, also where only kill() says it was sent (to a
	 * program that leads its session, which has no stand-in shell).  A
	 * signal ignored, or whose default is to be ignored, is thrown away
	 * as it is sent, and wakes nothing.
	 */
	bool caught;
};

void PrintTo(const UndisturbedCase &signal_case, std::ostream *out)
{
	*out << signal_case.name;
}

const UndisturbedCase undisturbed_cases[] = {
	{ "sigwinch", SIGWINCH, 0, JobStart::foreground, false, false },
	{ "sigcont", SIGCONT, 0, JobStart::foreground, false, true },
	/* The handler interrupts the wait's poll, which must go on. */
	{ "sigcont_non_blocking", SIGCONT, 0, JobStart::foreground, true, true },
	{ "ignored_sigtstp", SIGTSTP, SIGTSTP, JobStart::foreground, false, false },
	/* The stop is discarded, and the wait goes on with its own settings. */
	{ "sigtstp_in_orphaned_group", SIGTSTP, 0, JobStart::session_leader, false, true },
};

class TerminalJobSignal : public AtJob, public testing::WithParamInterface<std::tuple<std::string, UndisturbedCase>> {};

TEST_P(TerminalJobSignal, LeavesTheWaitAsItIs)
{
	const std::string &program = std::get<0>(GetParam());
	const UndisturbedCase &signal_case = std::get<1>(GetParam());
	JobOptions options;
	if (signal_case.ignored_signal != 0)
		options.ignored_signals.push_back(signal_case.ignored_signal);
	options.start = signal_case.start;
	options.non_blocking_input = signal_case.non_blocking_input;
	ASSERT_NO_FATAL_FAILURE(start(program, options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	/* Asleep in its read, it is switched off the processor no more until something wakes it. */
	long long switches = job->context_switches();
	ASSERT_TRUE(job->send_signal(signal_case.signal_number)) << "the stand-in shell did not confirm the signal sent";
	if (signal_case.caught && switches >= 0) {
		EXPECT_TRUE(comes_true([&] { return job->context_switches() > switches; }))
			<< "the signal did not reach the program: nothing woke it";
	}
	ASSERT_NO_FATAL_FAILURE(expect_still_waiting());
	expect_key_ends_the_run();
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalJobSignal,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(undisturbed_cases)),
			 program_and_case<UndisturbedCase>);

/*
 * In the background with SIGTTOU and SIGTTIN both ignored, as some scripts
 * and launchers leave them: nothing stops the program, and its key read
 * fails with EIO, which ends the wait at once, as a hang-up does, with
 * the user's settings back.  A wait that made the read again would spin.
 */
class TerminalJobReadError : public AtJob, public testing::WithParamInterface<std::string> {};

TEST_P(TerminalJobReadError, EndsTheWaitWithTheUserSettings)
{
	JobOptions options;
	options.start = JobStart::background;
	options.ignored_signals = { SIGTTOU, SIGTTIN };
	ASSERT_NO_FATAL_FAILURE(start(GetParam(), options));

	Terminal &terminal = job->terminal();
	ASSERT_TRUE(terminal.wait_for_exit()) << "the wait goes on after its read failed, having used "
					      << job->cpu_seconds() << " s of processor time";
	EXPECT_EQ(job->stop_signal(0), 0) << "the program stopped";
	EXPECT_TRUE(terminal.exited()) << "ended by signal " << terminal.signal();
	EXPECT_EQ(terminal.exit_status(), 0);
	EXPECT_TRUE(same_settings(terminal.settings(), user_settings)) << "terminal settings left changed";
	EXPECT_EQ(terminal.error_output(), "");
}

/* The frame is the same code in every program, and the quickest serves. */
INSTANTIATE_TEST_SUITE_P(Programs, TerminalJobReadError, testing::Values(quickest_program),
			 [](const testing::TestParamInfo<std::string> &param) { return param.param; });

/*
 * A terminal that is not the program's controlling one (the program in a
 * session of its own, without one), and a terminal whose file description
 * another program left non-blocking: the wait is the same, and the file's
 * status flags stay as they were.
 */
struct UnusualTerminal {
	const char *name;
	JobStart start;
	bool non_blocking_input;
};

void PrintTo(const UnusualTerminal &unusual, std::ostream *out)
{
	*out << unusual.name;
}

const UnusualTerminal unusual_terminals[] = {
	{ "not_the_controlling_terminal", JobStart::other_session, false },
	{ "non_blocking", JobStart::foreground, true },
};

class TerminalJobUnusual : public AtJob, public testing::WithParamInterface<std::tuple<std::string, UnusualTerminal>> {};

TEST_P(TerminalJobUnusual, WaitsAllTheSame)
{
	const std::string &program = std::get<0>(GetParam());
	const UnusualTerminal &unusual = std::get<1>(GetParam());
	JobOptions options;
	options.start = unusual.start;
	options.non_blocking_input = unusual.non_blocking_input;
	ASSERT_NO_FATAL_FAILURE(start(program, options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	ASSERT_NO_FATAL_FAILURE(expect_still_waiting());
	expect_idle_wait();
	expect_key_ends_the_run();
	if (unusual.non_blocking_input) {
		int flags = job->input_status_flags();
		ASSERT_NE(flags, -1);
		EXPECT_TRUE(flags & O_NONBLOCK) << "the program changed the status flags of a file it shares";
	}
}

/* An arrow key's bytes that come apart are taken whole on these terminals too. */
TEST_P(TerminalJobUnusual, TakesASplitArrowKeyWhole)
{
	JobOptions options;
	options.start = std::get<1>(GetParam()).start;
	options.non_blocking_input = std::get<1>(GetParam()).non_blocking_input;
	ASSERT_NO_FATAL_FAILURE(start(std::get<0>(GetParam()), options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	EXPECT_TRUE(job->terminal().type_apart({ "\x1b", "[A" }, split_key_gap_seconds)) << "the wait did not read the ESC";
	expect_key_ends_the_run(false);
}

INSTANTIATE_TEST_SUITE_P(Programs, TerminalJobUnusual,
			 testing::Combine(testing::ValuesIn(all_programs), testing::ValuesIn(unusual_terminals)),
			 program_and_case<UnusualTerminal>);

} // namespace
