/*
 * stand_in_shell.cpp - the shell's side of a job (job.h), run in the
 * terminal's session after fork: it starts the program as a job, reports
 * the job's stops and continues over one pipe and takes the test's
 * commands over another.
 */
#include "stand_in_shell.h"

#include "limits.h"
#include "shell_protocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void report(int reports, ShellReport::Kind kind, int value)
{
	ShellReport message = { kind, value };
	if (write(reports, &message, sizeof message) < 0)
		return;
}

/* End as the program ended: the same exit status, or the same signal. */
[[noreturn]] void end_as(int status)
{
	if (WIFEXITED(status))
		_exit(WEXITSTATUS(status));
	int signal_number = WTERMSIG(status);
	struct rlimit no_core = { 0, 0 };
	setrlimit(RLIMIT_CORE, &no_core);
	signal(signal_number, SIG_DFL);
	sigset_t all;
	sigemptyset(&all);
	sigprocmask(SIG_SETMASK, &all, nullptr);
	kill(getpid(), signal_number);
	_exit(128 + signal_number);
}

/*
 * The shell's part, until the program ends.  A stopped program gives the
 * terminal back to the shell's own group; when the test has gone (its
 * command pipe at end of file) the program is killed.
 */
[[noreturn]] void act_as_shell(pid_t program, int commands, int reports, int input,
			       const struct termios &user_settings, bool line_editor)
{
	for (;;) {
		struct pollfd command = { commands, POLLIN, 0 };
		if (poll(&command, 1, shell_look_ms) > 0) {
			char letter = 0;
			if (read(commands, &letter, 1) <= 0) {
				kill(program, SIGKILL);
				close(commands);
				commands = -1;
			} else if (letter == foreground_command) {
				if (line_editor)
					tcsetattr(STDIN_FILENO, TCSADRAIN, &user_settings);
				tcsetpgrp(STDIN_FILENO, program);
				kill(-program, SIGCONT);
			} else if (letter == settings_command) {
				tcsetattr(STDIN_FILENO, TCSADRAIN, &user_settings);
			} else if (letter == signal_command) {
				/*
				 * The program's parent, which has not reaped
				 * it yet: its process id is still the program's.
				 */
				char number = 0;
				if (read(commands, &number, 1) == 1)
					report(reports, ShellReport::signal_sent,
					       kill(program, number) == 0 ? number : -errno);
			}
		}
		int status = 0;
		if (waitpid(program, &status, WNOHANG | WUNTRACED | WCONTINUED) != program)
			continue;
		if (WIFSTOPPED(status)) {
			report(reports, ShellReport::stopped, WSTOPSIG(status));
			tcsetpgrp(STDIN_FILENO, getpgrp());
		} else if (WIFCONTINUED(status)) {
			report(reports, ShellReport::continued, 0);
		} else {
			if (input >= 0)
				report(reports, ShellReport::input_flags, fcntl(input, F_GETFL));
			end_as(status);
		}
	}
}

/*
 * For an orphaned group: this process, which leads the session, hands
 * the shell's part to a child, waits for it and ends as it ended.  The
 * child returns, to start the program and then leave the session.
 */
void hand_the_shell_to_a_child(int commands, int reports)
{
	pid_t shell = fork();
	if (shell < 0)
		_exit(127);
	if (shell == 0)
		return;
	close(commands);
	close(reports);
	int status = 0;
	while (waitpid(shell, &status, 0) < 0)
		if (errno != EINTR)
			_exit(127);
	end_as(status);
}

} // namespace

/* A shell's own setting for the job it starts, then the fork. */
void start_job(const JobOptions &options, int commands, int reports)
{
	/* A shell ignores SIGTTOU, to hand the terminal over from the background. */
	signal(SIGTTOU, SIG_IGN);
	struct termios user_settings {};
	tcgetattr(STDIN_FILENO, &user_settings);
	int input = -1;
	if (options.non_blocking_input) {
		const char *name = ttyname(STDIN_FILENO);
		input = name != nullptr ? open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
	}
	char letter = 0;
	if (read(commands, &letter, 1) != 1 || letter != start_command)
		_exit(127);

	/* The shell is back at its prompt while a background job runs. */
	if (options.line_editor && options.start == JobStart::background) {
		struct termios editing = line_editor_settings(user_settings);
		tcsetattr(STDIN_FILENO, TCSADRAIN, &editing);
	}
	bool orphaned = options.start == JobStart::orphaned_background;
	if (orphaned)
		hand_the_shell_to_a_child(commands, reports);
	/* Closed by the shell once it has left the session: the program's group is orphaned before it runs. */
	int shell_gone[2] = { -1, -1 };
	if (orphaned && pipe(shell_gone) != 0)
		_exit(127);
	pid_t program = options.start == JobStart::session_leader ? 0 : fork();
	/* No program, nothing to signal: kill(-1) would reach every process. */
	if (program < 0)
		_exit(127);
	if (program == 0) {
		if (options.start == JobStart::session_leader) {
			report(reports, ShellReport::program_started, getpid());
		} else if (options.start == JobStart::other_session) {
			setsid();
		} else if (orphaned) {
			setpgid(0, 0);
			close(shell_gone[1]);
			char none = 0;
			while (read(shell_gone[0], &none, 1) < 0 && errno == EINTR)
				;
			close(shell_gone[0]);
		} else {
			setpgid(0, 0);
			if (options.start == JobStart::foreground)
				tcsetpgrp(STDIN_FILENO, getpid());
		}
		if (input >= 0)
			dup2(input, STDIN_FILENO);
		/* The program's own view of its standard input, as it starts. */
		report(reports, ShellReport::program_input_flags, fcntl(STDIN_FILENO, F_GETFL));
		const std::vector<int> &ignored = options.ignored_signals;
		for (int signal_number : { SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH, SIGCHLD })
			signal(signal_number, std::find(ignored.begin(), ignored.end(), signal_number) != ignored.end()
						      ? SIG_IGN
						      : SIG_DFL);
		sigset_t none;
		sigemptyset(&none);
		sigprocmask(SIG_SETMASK, &none, nullptr);
		return;
	}
	if (options.start != JobStart::other_session)
		setpgid(program, program);
	if (orphaned) {
		/* Not a group's leader, so free to lead a session of its own. */
		setsid();
		close(shell_gone[0]);
		close(shell_gone[1]);
	}
	report(reports, ShellReport::program_started, program);
	act_as_shell(program, commands, reports, input, user_settings, options.line_editor);
}

/*
 * As a line editor has it: keys one at a time without echo, Enter, Ctrl-S
 * and Ctrl-Q read as keys, and the suspend and quit keys too, not sent as
 * signals.  Every field changed here is one a program that read it in the
 * background would put back in place of the user's.
 */
struct termios line_editor_settings(struct termios user_settings)
{
	user_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
	user_settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
	user_settings.c_cc[VSUSP] = _POSIX_VDISABLE;
	user_settings.c_cc[VQUIT] = _POSIX_VDISABLE;
	user_settings.c_cc[VMIN] = 1;
	user_settings.c_cc[VTIME] = 0;
	return user_settings;
}
