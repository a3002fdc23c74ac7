/*
 * job_control_test.cpp - the closing key wait under a shell's job
 * control, and on terminals out of the ordinary: stopped and continued,
 * started in the background (in an orphaned group too), sent a resize or
 * a stray SIGCONT, on a terminal that is not the controlling one or that
 * is non-blocking.
 *
 * Each program runs as a shell's job (harness/job.h) at a
 * pseudo-terminal, which the program itself must talk to, so the suites'
 * names begin with Terminal, like the other cases that compare the screen
 * byte for byte.
 * Every case ends the same way: one key, not echoed and without Enter,
 * ends the run with status 0 and the user's settings back; where no key
 * can be read, the run ends at once, as it does.
 */
#include "harness/deadline.h"
#include "harness/expected_output.h"
#include "harness/job.h"
#include "harness/pseudo_terminal_case.h"
#include "harness/stand_in_shell.h"
#include "harness/table.h"
#include "harness/terminal_checks.h"
#include "harness/text.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>

namespace {

/* A program as a job at a terminal, its whole output on the screen. */
class AtJob : public PseudoTerminalCase {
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
		int flags = job->input_flags_at_program_start();
		ASSERT_NE(flags, -1) << "the stand-in shell did not report the program's standard input";
		ASSERT_EQ((flags & O_NONBLOCK) != 0, options.non_blocking_input)
			<< (options.non_blocking_input ? "the program's standard input is not non-blocking"
						       : "the program's standard input is non-blocking");
	}

	/* The stand-in shell puts its own settings back, as for its prompt, and they are on the terminal. */
	void put_user_settings_back()
	{
		job->put_user_settings_back();
		ASSERT_TRUE(settings_come(user_settings)) << "the stand-in shell's settings did not come on the terminal";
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

	/* True once holds() is, within settle_seconds; a job's state is looked at every state_poll_seconds. */
	static bool settles(const std::function<bool()> &holds)
	{
		return comes_true(Deadline(settle_seconds), holds, pausing(state_poll_seconds));
	}

	/* The terminal's settings come to be expected, within settle_seconds; else the flags that differ. */
	testing::AssertionResult settings_come(const struct termios &expected)
	{
		if (settles([&] { return same_settings(job->terminal().settings(), expected); }))
			return testing::AssertionSuccess();
		return same_settings(job->terminal().settings(), expected);
	}

	/* The program, continued, puts the wait's settings on again. */
	void expect_key_wait_settings_back()
	{
		ASSERT_TRUE(settings_come(wait_settings))
			<< "the wait's settings, made from the user's, are not on"
			<< (same_settings(job->terminal().settings(), key_wait_settings(line_editor_settings(user_settings)))
				    ? "; they were made from the shell's line editor mode"
				    : "");
	}

	/* The key typed is queued on the terminal, unread. */
	bool key_queued()
	{
		return settles([this] { return job->terminal().queued_input() == 1; });
	}

	/* Still waiting a while later, neither stopped nor ended, nor its settings changed. */
	void expect_still_waiting()
	{
		std::this_thread::sleep_for(std::chrono::duration<double>(still_waiting_seconds));
		EXPECT_EQ(job->stop_signal(0), 0) << "the program stopped";
		ASSERT_TRUE(job->terminal().running()) << "the program ended without a key";
		EXPECT_TRUE(same_settings(job->terminal().settings(), wait_settings)) << "the wait's settings changed";
	}

	/* A key typed ends the run: status 0, nothing echoed, the user's settings back. */
	void expect_key_ends_the_run()
	{
		job->terminal().type("x");
		expect_the_run_ended_by_the_key();
	}

	/* With no key typed the run ends at once, never stopped: status 0, the user's settings on. */
	void expect_run_ended_at_once()
	{
		Terminal &terminal = job->terminal();
		ASSERT_TRUE(terminal.wait_for_exit()) << "the wait goes on where no key can be read, having used "
						      << job->cpu_seconds() << " s of processor time";
		EXPECT_EQ(job->stop_signal(0), 0) << "the program stopped";
		EXPECT_TRUE(exited_with_status_zero(terminal.ending()));
		EXPECT_TRUE(same_settings(terminal.settings(), user_settings))
			<< "the terminal's settings were left changed";
		EXPECT_EQ(terminal.error_output(), "");
	}

	/* The key already typed has ended the run, as expect_key_ends_the_run() says. */
	void expect_the_run_ended_by_the_key()
	{
		expect_run_ended_by_the_key(job->terminal(), expected_screen, user_settings);
	}

	std::unique_ptr<Job> job;
	std::string expected_screen;
	struct termios user_settings {};
	struct termios wait_settings {};
};

/* A case of a job's table: its name, and the job as it is started. */
struct JobRow {
	const char *name;
	JobOptions options;
};

/* The settings on the terminal while the program is stopped. */
enum class WhileStopped {
	user_settings,
	wait_settings,
	line_editor_settings,	/* the shell's own, for its prompt */
};

/* A job stopped, then brought back by fg, and the settings on while it is stopped. */
class AtStoppedJob : public AtJob {
protected:
	/* The program has stopped, by stop_signal, with these settings on. */
	void expect_stopped(int stop_signal, WhileStopped while_stopped)
	{
		int stopped_by = job->stop_signal();
		ASSERT_NE(stopped_by, 0) << "the program did not stop";
		EXPECT_EQ(stopped_by, stop_signal);
		struct termios expected {};
		const char *changed = "";
		switch (while_stopped) {
		case WhileStopped::user_settings:
			expected = user_settings;
			changed = "the user's settings are not on while the program is stopped";
			break;
		case WhileStopped::wait_settings:
			expected = wait_settings;
			changed = "the wait's settings changed while the program could not act";
			break;
		case WhileStopped::line_editor_settings:
			expected = line_editor_settings(user_settings);
			changed = "the program changed the settings of the shell's prompt from the background";
			break;
		}
		EXPECT_TRUE(same_settings(job->terminal().settings(), expected)) << changed;
	}

	/* Brought back by fg, the program waits again with its own settings, and one key ends it. */
	void expect_waiting_again_after_fg()
	{
		ASSERT_TRUE(job->bring_to_foreground()) << "the program did not go on";
		ASSERT_NO_FATAL_FAILURE(expect_key_wait_settings_back());
		ASSERT_NO_FATAL_FAILURE(expect_still_waiting());
		expect_key_ends_the_run();
	}
};

/*
 * The program stopped in its wait by SIGTSTP, or by SIGSTOP, which it
 * cannot catch and which leaves the wait's settings on, so that the
 * shell puts its own back while the program is stopped, as shells do;
 * also on a non-blocking terminal, where the continue interrupts the
 * wait's poll, and started with SIGCONT ignored, which the wait must
 * catch all the same to put its settings on again.
 */
struct SignalStop {
	const char *name;
	int stop_signal;	/* sent during the wait */
	JobOptions options;
	WhileStopped while_stopped;
};

const SignalStop signal_stops[] = {
	{ "sigtstp", SIGTSTP, started(JobStart::foreground), WhileStopped::user_settings },
	{ "sigstop", SIGSTOP, started(JobStart::foreground), WhileStopped::wait_settings },
	{ "sigtstp_non_blocking", SIGTSTP, started(JobStart::foreground).with_non_blocking_input(),
	  WhileStopped::user_settings },
	{ "sigstop_non_blocking", SIGSTOP, started(JobStart::foreground).with_non_blocking_input(),
	  WhileStopped::wait_settings },
	{ "sigstop_sigcont_ignored", SIGSTOP, started(JobStart::foreground).ignoring({ SIGCONT }),
	  WhileStopped::wait_settings },
};

class TerminalJobStop : public Table<SignalStop, AtStoppedJob> {};

TEST_P(TerminalJobStop, WaitsForOneKeyWhenContinued)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	ASSERT_TRUE(job->send_signal(row().stop_signal)) << "the stand-in shell did not confirm the signal sent";
	ASSERT_NO_FATAL_FAILURE(expect_stopped(row().stop_signal, row().while_stopped));
	if (row().while_stopped == WhileStopped::wait_settings) {
		ASSERT_NO_FATAL_FAILURE(put_user_settings_back());
	}
	expect_waiting_again_after_fg();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobStop, every_program_with(signal_stops));

/*
 * A key typed while the program is stopped by SIGSTOP, with the wait's
 * settings still on, is queued for it: continued, the wait takes it and
 * the run ends.
 */
class TerminalJobStopKey : public EachProgram<AtStoppedJob> {};

TEST_P(TerminalJobStopKey, TakesTheKeyTypedWhileStopped)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), started(JobStart::foreground)));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	ASSERT_TRUE(job->send_signal(SIGSTOP)) << "the stand-in shell did not confirm the signal sent";
	ASSERT_NO_FATAL_FAILURE(expect_stopped(SIGSTOP, WhileStopped::wait_settings));
	job->terminal().type("x");
	ASSERT_TRUE(key_queued()) << "the key did not reach the terminal";

	ASSERT_TRUE(job->bring_to_foreground()) << "the program did not go on";
	expect_the_run_ended_by_the_key();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobStopKey, all_programs);

/*
 * Started in the background, the program stops as it comes to the wait,
 * before it reads or changes the terminal's settings, then is brought
 * back by fg.  The terminal's tostop is off: the output comes first.
 */
struct BackgroundStart {
	const char *name;
	JobOptions options;
	int stop_signal;	/* the stop as it comes to the wait */
	WhileStopped while_stopped;
};

const BackgroundStart background_starts[] = {
	{ "started_in_background", started(JobStart::background), SIGTTOU, WhileStopped::user_settings },
	/* The same, with the shell's line editor mode on the terminal until fg. */
	{ "started_in_background_at_line_editor", started(JobStart::background).at_line_editor(), SIGTTOU,
	  WhileStopped::line_editor_settings },
	/*
	 * With SIGTTOU ignored the system cannot stop the program for a
	 * change of the terminal: it stops itself with SIGTTIN, as its read
	 * would be stopped, before it reads the settings, which are still
	 * the line editor's where the shell has one.
	 */
	{ "started_in_background_sigttou_ignored", started(JobStart::background).ignoring({ SIGTTOU }), SIGTTIN,
	  WhileStopped::user_settings },
	{ "started_in_background_sigttou_ignored_at_line_editor",
	  started(JobStart::background).ignoring({ SIGTTOU }).at_line_editor(), SIGTTIN,
	  WhileStopped::line_editor_settings },
};

class TerminalJobBackground : public Table<BackgroundStart, AtStoppedJob> {};

TEST_P(TerminalJobBackground, WaitsForOneKeyWhenBroughtToTheForeground)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));

	ASSERT_NO_FATAL_FAILURE(expect_stopped(row().stop_signal, row().while_stopped));
	expect_waiting_again_after_fg();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobBackground, every_program_with(background_starts));

/*
 * A SIGCONT without fg, as from kill -CONT, to a program that came to the
 * wait in the background and stopped there: it stops again, as it did,
 * with the terminal's settings as they were, and waits only after fg.
 * The frame is the same code in every program, and the quickest serves.
 */
class TerminalJobContinuedInBackground : public Table<BackgroundStart, AtStoppedJob> {};

TEST_P(TerminalJobContinuedInBackground, StopsAgainUntilFg)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));
	ASSERT_NO_FATAL_FAILURE(expect_stopped(row().stop_signal, row().while_stopped));

	ASSERT_TRUE(job->send_signal(SIGCONT)) << "the stand-in shell did not confirm the signal sent";
	ASSERT_NO_FATAL_FAILURE(expect_stopped(row().stop_signal, row().while_stopped));
	expect_waiting_again_after_fg();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobContinuedInBackground, quickest_program_with(background_starts));

/*
 * A signal that must leave the wait as it is: a window resize, a SIGCONT
 * with no stop before it, a SIGTSTP ignored at start, as a shell without
 * job control leaves it, and a SIGTSTP that cannot stop the program.
 */
struct UndisturbedCase {
	const char *name;
	int signal_number;
	JobOptions options;
	/*
	 * The program catches the signal, and wakes to handle it: so it is
	 * seen to arrive, also where only kill() says it was sent (to a
	 * program that leads its session, which has no stand-in shell).  A
	 * signal ignored, or whose default is to be ignored, is thrown away
	 * as it is sent, and wakes nothing.
	 */
	bool caught;
};

const UndisturbedCase undisturbed_cases[] = {
	{ "sigwinch", SIGWINCH, started(JobStart::foreground), false },
	{ "sigcont", SIGCONT, started(JobStart::foreground), true },
	/* The handler interrupts the wait's poll, which must go on. */
	{ "sigcont_non_blocking", SIGCONT, started(JobStart::foreground).with_non_blocking_input(), true },
	{ "ignored_sigtstp", SIGTSTP, started(JobStart::foreground).ignoring({ SIGTSTP }), false },
	/* The stop is discarded, and the wait goes on with its own settings. */
	{ "sigtstp_in_orphaned_group", SIGTSTP, started(JobStart::session_leader), true },
};

class TerminalJobSignal : public Table<UndisturbedCase, AtJob> {};

TEST_P(TerminalJobSignal, LeavesTheWaitAsItIs)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	/* Asleep in its read, it is switched off the processor no more until something wakes it. */
	long long switches = job->context_switches();
	ASSERT_TRUE(job->send_signal(row().signal_number)) << "the stand-in shell did not confirm the signal sent";
	if (row().caught && switches >= 0) {
		EXPECT_TRUE(settles([&] { return job->context_switches() > switches; }))
			<< "the signal did not reach the program: nothing woke it";
	}
	ASSERT_NO_FATAL_FAILURE(expect_still_waiting());
	expect_key_ends_the_run();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobSignal, every_program_with(undisturbed_cases));

/*
 * In the background with SIGTTOU and SIGTTIN both ignored, as some scripts
 * and launchers leave them: nothing stops the program, and its key read
 * fails with EIO, which ends the wait at once, as a hang-up does, with
 * the user's settings back.  A wait that made the read again would spin.
 */
class TerminalJobReadError : public EachProgram<AtJob> {};

TEST_P(TerminalJobReadError, EndsTheWaitWithTheUserSettings)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), started(JobStart::background).ignoring({ SIGTTOU, SIGTTIN })));
	expect_run_ended_at_once();
}

/* The frame is the same code in every program, and the quickest serves. */
INSTANTIATE_PROGRAM_TABLE(TerminalJobReadError, std::vector<std::string>{ quickest_program });

/*
 * In the background in an orphaned process group, which the system
 * does not let SIGTTOU or SIGTTIN stop, and where the terminal refuses a
 * read: the wait goes on from the background, and ends at once, as
 * above, neither hanging nor asking for a stop over and over.
 */
const JobRow orphaned_starts[] = {
	{ "orphaned_background", started(JobStart::orphaned_background) },
	{ "orphaned_background_sigttou_ignored", started(JobStart::orphaned_background).ignoring({ SIGTTOU }) },
};

class TerminalJobOrphaned : public Table<JobRow, AtJob> {};

TEST_P(TerminalJobOrphaned, EndsTheWaitWithTheUserSettings)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));
	expect_run_ended_at_once();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobOrphaned, quickest_program_with(orphaned_starts));

/*
 * A terminal that is not the program's controlling one (the program in a
 * session of its own, without one), and a terminal whose file description
 * another program left non-blocking: the wait is the same, and the file's
 * status flags stay as they were.
 */
const JobRow unusual_terminals[] = {
	{ "not_the_controlling_terminal", started(JobStart::other_session) },
	{ "non_blocking", started(JobStart::foreground).with_non_blocking_input() },
};

class TerminalJobUnusual : public Table<JobRow, AtJob> {};

TEST_P(TerminalJobUnusual, WaitsAllTheSame)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	ASSERT_NO_FATAL_FAILURE(expect_still_waiting());
	expect_idle_wait();
	expect_key_ends_the_run();
	if (row().options.non_blocking_input) {
		int flags = job->shared_input_flags_at_end();
		ASSERT_NE(flags, -1) << "the stand-in shell did not report the shared file's status flags";
		EXPECT_TRUE(flags & O_NONBLOCK) << "the program changed the status flags of a file it shares";
	}
}

/* An arrow key's bytes that come apart are taken whole on these terminals too. */
TEST_P(TerminalJobUnusual, TakesASplitArrowKeyWhole)
{
	ASSERT_NO_FATAL_FAILURE(start(program(), row().options));
	ASSERT_NO_FATAL_FAILURE(expect_key_wait());

	EXPECT_TRUE(job->terminal().type_apart({ "\x1b", "[A" }, split_key_gap_seconds)) << "the wait did not read the ESC";
	expect_the_run_ended_by_the_key();
}

INSTANTIATE_PROGRAM_TABLE(TerminalJobUnusual, every_program_with(unusual_terminals));

} // namespace
