/*
 * job.h - run a program at a pseudo-terminal as a shell runs a job.
 *
 * Linux ignores SIGTSTP, SIGTTIN and SIGTTOU sent to a process group that
 * no parent outside it ties to its session (an orphaned group), and a
 * program that leads its own session is such a group.  So here a small
 * parent stands in for the shell: it leads the terminal's session, with
 * the terminal as its controlling one, and starts the program in a
 * process group of its own, in the foreground or the background.  Like a
 * shell it takes the terminal back when the program stops, and on a
 * command from the test puts its own settings back on the terminal or
 * brings the program to the foreground and continues it (fg); as a shell
 * with a line editor it may hold the terminal in a mode of its own while
 * the program is in the background (JobOptions::line_editor).  It tells
 * the test each stop and continue of the program, the status flags of
 * the program's standard input as it starts (its own view, taken in its
 * process just before exec) and the result of each kill it makes, and
 * ends as the program ended, so that the Terminal sees the program's exit
 * status or signal.
 *
 * The test is in no session of the terminal's; it has the shell send the
 * program signals, as a user does with kill from another terminal, so
 * that a signal goes to the program's id only while the program is its
 * parent's and not yet reaped.
 *
 * This is the test's side; the shell's, which runs after fork in the
 * terminal's session, is stand_in_shell.cpp, and what the two say to each
 * other over their pipes is shell_protocol.h.
 */
#ifndef JOB_H
#define JOB_H

#include "deadline.h"
#include "terminal.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>
#include <termios.h>

/* What the stand-in shell tells the test (shell_protocol.h). */
struct ShellReport;

enum class JobStart {
	foreground,	/* a process group of its own, the terminal's foreground one */
	background,	/* a process group of its own in the background, as "program &" */
	other_session,	/* a session of its own, without a controlling terminal */
	/*
	 * The leader of the terminal's session, with no shell, as a terminal
	 * emulator starts a command: an orphaned process group, which the
	 * system does not let SIGTSTP stop.
	 */
	session_leader,
	/*
	 * A process group of its own in the background, whose parent has
	 * left the terminal's session, as "(program &)" leaves it once the
	 * subshell has ended: an orphaned group, which the system lets
	 * neither SIGTTOU nor SIGTTIN stop.
	 */
	orphaned_background,
};

struct JobOptions {
	JobStart start = JobStart::foreground;
	/*
	 * Standard input a file description of the terminal of its own,
	 * non-blocking (O_NONBLOCK), as another program may leave the one
	 * it shares with the shell; standard output stays blocking.
	 */
	bool non_blocking_input = false;
	/*
	 * The signals the program starts with ignored: SIGTSTP, as a shell
	 * without job control leaves it, or SIGTTOU and SIGTTIN both, as
	 * some scripts and launchers leave them.
	 */
	std::vector<int> ignored_signals;
	/*
	 * The shell edits its command line while the program is in the
	 * background, as fish and busybox ash do: it holds the terminal in
	 * line_editor_settings from a background start until fg, and puts
	 * the user's settings back just before it, as bash and fish do.
	 */
	bool line_editor = false;

	/* The same options, changed as said: for tables of cases, each row's options in one line. */
	JobOptions with_non_blocking_input() const;
	JobOptions ignoring(std::vector<int> signal_numbers) const;
	JobOptions at_line_editor() const;
};

/* A job started so, with the other options as by default. */
JobOptions started(JobStart start);

class Job {
public:
	explicit Job(const std::string &name, const JobOptions &options = {});
	~Job();
	Job(const Job &) = delete;
	Job &operator=(const Job &) = delete;

	/* The program's terminal: its screen, its settings, its keys and the program's end. */
	Terminal &terminal() { return *terminal_; }
	/* The terminal's settings as the user has them, taken before the stand-in shell started. */
	const struct termios &user_settings() const { return terminal_->user_settings(); }

	/*
	 * Send the program a signal, as kill from another terminal; true once
	 * the shell confirms its kill sent it, false when it has ended.
	 */
	bool send_signal(int signal_number);
	/* The signal that stops the program within seconds; 0 when it does not stop. */
	int stop_signal(double seconds = settle_seconds);
	/* As fg: the program's group made the foreground one and continued; true once it goes on. */
	bool bring_to_foreground();
	/* As a shell does for its prompt while the program is stopped: the user's settings put back. */
	void put_user_settings_back();
	/*
	 * The status flags of the program's standard input as it was about
	 * to start, taken in its own process; -1 if unknown.
	 */
	int input_flags_at_program_start();
	/*
	 * Once the program has ended: the status flags of the terminal's file
	 * description that it shared with the shell as its standard input
	 * (for non_blocking_input), taken in the shell; -1 if unknown.
	 */
	int shared_input_flags_at_end();
	/* As cpu_seconds_of (process_usage.h), for the program while it runs; -1 otherwise. */
	double cpu_seconds() const;
	/* As context_switches_of (process_usage.h), for the program while it runs; -1 otherwise. */
	long long context_switches() const;

private:
	enum class Next { report, none_yet, shell_ended };
	/* The next report, waited for until the deadline. */
	Next next_report(ShellReport &report, const Deadline &deadline);
	/*
	 * Read reports until wanted() takes one, the shell ends or seconds
	 * have passed: Next::report when one was taken.  Each report read is
	 * handed to wanted(), which may keep it.
	 */
	Next report_comes(const std::function<bool(const ShellReport &)> &wanted, double seconds);
	/*
	 * Wait up to settle_seconds for a report of this kind; the others
	 * that come first are kept, in order, for the next reader.
	 */
	bool claim_report(int kind, ShellReport &claimed);
	void command(char letter);

	Descriptor commands_;
	Descriptor reports_;
	std::unique_ptr<Terminal> terminal_;
	pid_t program_ = -1;
	bool leads_session_ = false;
	int input_flags_ = -1;
	int program_input_flags_ = -1;
	/* Reports read while waiting for another kind, not yet taken. */
	std::vector<ShellReport> unclaimed_;
};

#endif
