/*
 * job.cpp - a stand-in shell in the terminal's session: it starts the
 * program as a job, reports the job's stops and continues over one pipe
 * and takes its commands over another.
 */
#include "job.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/* What the shell tells the test; small enough that each write is whole. */
struct Job::Report {
	enum Kind { started, stopped, continued, input_flags, signal_sent, program_input_flags } kind;
	/*
	 * The program's id, the stop signal, the status flags, the signal
	 * sent (minus errno when kill failed).
	 */
	int value;
};

namespace {

/* The commands, one byte each. */
const char start_command = 'g';
const char foreground_command = 'f';
const char settings_command = 's';
/* Followed by one byte, the number of the signal to send the program. */
const char signal_command = 'k';

void report(int reports, Job::Report::Kind kind, int value)
{
	Job::Report message = { kind, value };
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
		if (poll(&command, 1, 10) > 0) {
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
					report(reports, Job::Report::signal_sent,
					       kill(program, number) == 0 ? number : -errno);
			}
		}
		int status = 0;
		if (waitpid(program, &status, WNOHANG | WUNTRACED | WCONTINUED) != program)
			continue;
		if (WIFSTOPPED(status)) {
			report(reports, Job::Report::stopped, WSTOPSIG(status));
			tcsetpgrp(STDIN_FILENO, getpgrp());
		} else if (WIFCONTINUED(status)) {
			report(reports, Job::Report::continued, 0);
		} else {
			if (input >= 0)
				report(reports, Job::Report::input_flags, fcntl(input, F_GETFL));
			end_as(status);
		}
	}
}

/*
 * In the terminal's new session, led by this process: wait for the test's
 * word to start, then fork.  The child returns, to become the program;
 * this process goes on as the shell and never returns.  A program that is
 * to lead the session itself has no shell: this process becomes it.
 */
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
	pid_t program = options.start == JobStart::session_leader ? 0 : fork();
	/* No program, nothing to signal: kill(-1) would reach every process. */
	if (program < 0)
		_exit(127);
	if (program == 0) {
		if (options.start == JobStart::session_leader) {
			report(reports, Job::Report::started, getpid());
		} else if (options.start == JobStart::other_session) {
			setsid();
		} else {
			setpgid(0, 0);
			if (options.start == JobStart::foreground)
				tcsetpgrp(STDIN_FILENO, getpid());
		}
		if (input >= 0)
			dup2(input, STDIN_FILENO);
		/* The program's own view of its standard input, as it starts. */
		report(reports, Job::Report::program_input_flags, fcntl(STDIN_FILENO, F_GETFL));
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
	report(reports, Job::Report::started, program);
	act_as_shell(program, commands, reports, input, user_settings, options.line_editor);
}

} // namespace

Job::Job(const std::string &name, const JobOptions &options)
{
	Pipe command_pipe = make_pipe();
	Pipe report_pipe = make_pipe();
	int command_end = command_pipe.read.get();
	int report_end = report_pipe.write.get();
	int unused_ends[] = { command_pipe.write.get(), report_pipe.read.get() };

	TerminalOptions terminal_options;
	terminal_options.before_start = [options, command_end, report_end, unused_ends]() {
		for (int fd : unused_ends)
			close(fd);
		start_job(options, command_end, report_end);
	};
	terminal_ = std::make_unique<Terminal>(name, terminal_options);
	commands_ = std::move(command_pipe.write);
	reports_ = std::move(report_pipe.read);

	/* The settings as the user has them, taken before the program can change them. */
	user_settings_ = terminal_->settings();
	command(start_command);
	Report first {};
	if (!claim_report(Report::started, first) || first.value <= 0)
		throw std::runtime_error("the stand-in shell did not report the program started");
	program_ = first.value;
	leads_session_ = options.start == JobStart::session_leader;
}

Job::~Job()
{
	/*
	 * The shell kills a program left running, and ends as it does; a
	 * program that leads the session has no shell, and is killed here.
	 */
	commands_.reset();
	if (leads_session_)
		terminal_->send_signal(SIGKILL);
	if (terminal_ && terminal_->running())
		terminal_->wait_for_exit();
}

void Job::command(char letter)
{
	if (write(commands_.get(), &letter, 1) != 1)
		setup_failed("write to the stand-in shell");
}

Job::Next Job::next_report(Report &report, double seconds)
{
	if (!unclaimed_.empty()) {
		report = unclaimed_.front();
		unclaimed_.erase(unclaimed_.begin());
		return Next::report;
	}
	struct pollfd ready = { reports_.get(), POLLIN, 0 };
	if (poll(&ready, 1, seconds > 0 ? static_cast<int>(seconds * 1000) : 0) <= 0)
		return Next::none_yet;
	if (read(reports_.get(), &report, sizeof report) != static_cast<ssize_t>(sizeof report))
		return Next::shell_ended;
	if (report.kind == Report::input_flags)
		input_flags_ = report.value;
	if (report.kind == Report::program_input_flags)
		program_input_flags_ = report.value;
	return Next::report;
}

bool Job::claim_report(int kind, Report &claimed)
{
	Clock::time_point start = Clock::now();
	std::vector<Report> others;
	bool found = false;
	while (!found && next_report(claimed, settle_seconds - seconds_since(start)) == Next::report)
		if (claimed.kind == kind)
			found = true;
		else
			others.push_back(claimed);
	unclaimed_.insert(unclaimed_.begin(), others.begin(), others.end());
	return found;
}

bool Job::send_signal(int signal_number)
{
	if (!terminal_->running())
		return false;
	/* A program that leads the session is the Terminal's own child. */
	if (leads_session_)
		return terminal_->send_signal(signal_number);
	/*
	 * Otherwise the shell sends it, as the program's parent: the program
	 * cannot have been reaped, and its id taken by another process, in
	 * between.  Never kill(-1) or kill(0).
	 */
	const char message[2] = { signal_command, static_cast<char>(signal_number) };
	if (program_ <= 0 || write(commands_.get(), message, sizeof message) != static_cast<ssize_t>(sizeof message))
		return false;
	/* Sent only once the shell says its kill did it. */
	Report sent {};
	return claim_report(Report::signal_sent, sent) && sent.value == signal_number;
}

int Job::stop_signal(double seconds)
{
	Clock::time_point start = Clock::now();
	Report next {};
	while (next_report(next, seconds - seconds_since(start)) == Next::report)
		if (next.kind == Report::stopped)
			return next.value;
	return 0;
}

bool Job::bring_to_foreground()
{
	command(foreground_command);
	Clock::time_point start = Clock::now();
	Report next {};
	for (;;) {
		switch (next_report(next, settle_seconds - seconds_since(start))) {
		case Next::report:
			if (next.kind == Report::continued)
				return true;
			break;
		case Next::shell_ended:
			/* The program went on and ended before its shell saw it continue. */
			return true;
		case Next::none_yet:
			return false;
		}
	}
}

void Job::put_user_settings_back()
{
	command(settings_command);
}

int Job::program_input_status_flags()
{
	Report ignored {};
	if (program_input_flags_ < 0)
		claim_report(Report::program_input_flags, ignored);
	return program_input_flags_;
}

double Job::cpu_seconds() const
{
	return program_ > 0 && terminal_->running() ? cpu_seconds_of(program_) : -1;
}

long long Job::context_switches() const
{
	return program_ > 0 && terminal_->running() ? context_switches_of(program_) : -1;
}

int Job::input_status_flags()
{
	/* The shell reports the flags as the program ends, then closes the pipe. */
	Report next {};
	while (input_flags_ < 0 && next_report(next, settle_seconds) == Next::report)
		;
	return input_flags_;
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
