/*
 * job.cpp - the test's side of a job: it starts the stand-in shell
 * (stand_in_shell.h) at a terminal, sends it commands and waits for its
 * reports.
 */
#include "job.h"

#include "deadline.h"
#include "process_usage.h"
#include "shell_protocol.h"
#include "stand_in_shell.h"

#include <csignal>
#include <functional>
#include <stdexcept>
#include <utility>

#include <poll.h>
#include <unistd.h>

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

	command(start_command);
	ShellReport first {};
	if (!claim_report(ShellReport::program_started, first) || first.value <= 0)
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

Job::Next Job::next_report(ShellReport &report, const Deadline &deadline)
{
	if (!unclaimed_.empty()) {
		report = unclaimed_.front();
		unclaimed_.erase(unclaimed_.begin());
		return Next::report;
	}
	struct pollfd ready = { reports_.get(), POLLIN, 0 };
	if (poll(&ready, 1, static_cast<int>(deadline.seconds_left() * 1000)) <= 0)
		return Next::none_yet;
	if (read(reports_.get(), &report, sizeof report) != static_cast<ssize_t>(sizeof report))
		return Next::shell_ended;
	if (report.kind == ShellReport::input_flags)
		input_flags_ = report.value;
	if (report.kind == ShellReport::program_input_flags)
		program_input_flags_ = report.value;
	return Next::report;
}

Job::Next Job::report_comes(const std::function<bool(const ShellReport &)> &wanted, double seconds)
{
	Deadline deadline(seconds);
	Next got = Next::none_yet;
	/*
	 * Each look reads every report there is, and waits in poll for the
	 * next until the deadline: nothing is left to do between two looks.
	 */
	comes_true(deadline,
		   [&] {
			   ShellReport next {};
			   while ((got = next_report(next, deadline)) == Next::report)
				   if (wanted(next))
					   return true;
			   return got == Next::shell_ended;
		   },
		   [] {});
	return got;
}

bool Job::claim_report(int kind, ShellReport &claimed)
{
	std::vector<ShellReport> others;
	Next got = report_comes(
		[&](const ShellReport &report) {
			if (report.kind == kind) {
				claimed = report;
				return true;
			}
			others.push_back(report);
			return false;
		},
		settle_seconds);
	unclaimed_.insert(unclaimed_.begin(), others.begin(), others.end());
	return got == Next::report;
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
	ShellReport sent {};
	return claim_report(ShellReport::signal_sent, sent) && sent.value == signal_number;
}

int Job::stop_signal(double seconds)
{
	int stopped_by = 0;
	report_comes(
		[&stopped_by](const ShellReport &report) {
			if (report.kind == ShellReport::stopped)
				stopped_by = report.value;
			return stopped_by != 0;
		},
		seconds);
	return stopped_by;
}

bool Job::bring_to_foreground()
{
	command(foreground_command);
	/* A program that went on and ended before its shell saw it continue has gone on too. */
	return report_comes([](const ShellReport &report) { return report.kind == ShellReport::continued; },
			    settle_seconds) != Next::none_yet;
}

void Job::put_user_settings_back()
{
	command(settings_command);
}

int Job::input_flags_at_program_start()
{
	ShellReport ignored {};
	if (program_input_flags_ < 0)
		claim_report(ShellReport::program_input_flags, ignored);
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

int Job::shared_input_flags_at_end()
{
	/* The shell reports the flags as the program ends, then closes the pipe. */
	if (input_flags_ < 0)
		report_comes([this](const ShellReport &) { return input_flags_ >= 0; }, settle_seconds);
	return input_flags_;
}

JobOptions JobOptions::with_non_blocking_input() const
{
	JobOptions changed = *this;
	changed.non_blocking_input = true;
	return changed;
}

JobOptions JobOptions::ignoring(std::vector<int> signal_numbers) const
{
	JobOptions changed = *this;
	changed.ignored_signals = std::move(signal_numbers);
	return changed;
}

JobOptions JobOptions::at_line_editor() const
{
	JobOptions changed = *this;
	changed.line_editor = true;
	return changed;
}

JobOptions started(JobStart start)
{
	JobOptions options;
	options.start = start;
	return options;
}
