/*
 * run.cpp - start a program on pipes, files or devices, read its pipes as
 * it writes, and wait for its end or its time limit; start it a second
 * time when its launcher ended it before it wrote a byte.
 */
#include "run.h"

#include "deadline.h"
#include "limits.h"
#include "text.h"

#include <csignal>
#include <iostream>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

/* The program's standard input, and the test's hold on what it leaves unread. */
Descriptor open_input(const RunOptions &options)
{
	if (options.input == Input::null_device)
		return open_file("/dev/null", O_RDONLY);
	Pipe input = make_pipe();
	/* The data is small enough to sit in the pipe whole. */
	const std::string &data = options.input_data;
	if (write(input.write.get(), data.data(), data.size()) != static_cast<ssize_t>(data.size()))
		setup_failed("write to the input pipe");
	return std::move(input.read);
}

/* The program's standard output, and where the test reads it back. */
struct OutputEnds {
	Descriptor program;	/* closed for Output::closed */
	Descriptor capture;	/* for Output::pipe and Output::file */
};

OutputEnds open_output(Output output)
{
	OutputEnds ends;
	switch (output) {
	case Output::pipe: {
		Pipe pipe = make_pipe();
		ends.program = std::move(pipe.write);
		ends.capture = std::move(pipe.read);
		set_non_blocking(ends.capture.get());
		break;
	}
	case Output::file:
		ends.program = temporary_file();
		ends.capture.reset(dup(ends.program.get()));
		if (!ends.capture.is_open())
			setup_failed("dup");
		set_close_on_exec(ends.capture.get());
		break;
	case Output::closed:
		break;
	case Output::full_device:
		ends.program = open_file("/dev/full", O_WRONLY);
		break;
	case Output::broken_pipe:
		/* The reading end goes as this block ends. */
		ends.program = make_pipe().write;
		break;
	}
	return ends;
}

/*
 * Read standard output (when it is a pipe) and standard error as the
 * program writes, so that it never blocks, until both are at end of file
 * or the deadline has passed.
 */
void read_pipes(int output, int error, const Deadline &deadline, std::string &out, std::string &err)
{
	bool reading_out = output >= 0;
	bool reading_err = true;
	comes_true(deadline, [&] { return !reading_out && !reading_err; },
		   [&] {
			   struct pollfd fds[2] = { { reading_out ? output : -1, POLLIN, 0 },
						    { reading_err ? error : -1, POLLIN, 0 } };
			   if (poll(fds, 2, pipe_look_ms) <= 0)
				   return;
			   if (reading_out && (fds[0].revents & (POLLIN | POLLHUP)))
				   reading_out = read_ready(output, out);
			   if (reading_err && (fds[1].revents & (POLLIN | POLLHUP)))
				   reading_err = read_ready(error, err);
		   });
}

/* The pipes are at end of file, but the program may not have ended yet: wait, then kill it at the deadline. */
bool ends_in_time(Child &child, const Deadline &deadline)
{
	if (comes_true(deadline, [&child] { return child.ended(); }, pausing(state_poll_seconds)))
		return true;
	child.send(SIGKILL);
	child.wait();
	return false;
}

/*
 * Said, after the program's name, when a program is started a second
 * time; CI's judges of the suite's record know the line, and allow it
 * only under Wine.
 */
const char second_start[] = "started again: it ended under its launcher without writing a byte";

/*
 * Wine now and then ends a program it has just started, before the
 * program writes a byte, with status 0 or 1 as seen so far (as when the
 * server of its prefix is ended under it, which launcher_server.cmake no
 * longer does to another run's), so any status is taken.  That is told
 * from the program's own doing by what the harness sees: every program writes its output on every
 * run whose output the harness reads (a pipe or a file), whatever its
 * input and its arguments, so a run there that ended without a byte on
 * standard output or standard error is not one that the program made.
 * A program that wrote anything, or was ended by a signal or the time
 * limit, ran: its run is judged as it is.
 */
bool lost_at_start(const RunOptions &options, const std::string &out_bytes, const RunResult &run)
{
	bool output_read = options.output == Output::pipe || options.output == Output::file;
	return !launcher_words().empty() && output_read && out_bytes.empty() && run.err.empty() && !run.timed_out &&
	       run.ending.exited;
}

RunResult run_once(const std::string &name, const RunOptions &options, bool &lost)
{
	Descriptor input = open_input(options);
	OutputEnds output = open_output(options.output);
	Pipe error = make_pipe();
	Child child = start_program(name, options.arguments, { input.get(), output.program.get(), error.write.get() });
	/* The program holds its ends now; the pipes end when it has gone. */
	output.program.reset();
	error.write.reset();

	RunResult result;
	std::string out_bytes;
	Deadline deadline(search_seconds);
	read_pipes(options.output == Output::pipe ? output.capture.get() : -1, error.read.get(), deadline, out_bytes,
		   result.err);
	result.timed_out = !ends_in_time(child, deadline);
	result.ending = child.ending();

	if (options.output == Output::file)
		out_bytes = contents(output.capture.get());
	lost = lost_at_start(options, out_bytes, result);
	result.out = output_text(out_bytes);
	/* The write end is closed: what the program left reads to end of file. */
	if (options.input == Input::pipe_with_data) {
		set_non_blocking(input.get());
		read_ready(input.get(), result.unread);
	}
	return result;
}

} // namespace

/* Once more, and once only, for a start the launcher lost. */
RunResult run_program(const std::string &name, const RunOptions &options)
{
	bool lost = false;
	RunResult result = run_once(name, options, lost);
	if (lost) {
		std::cerr << name << " (exit status " << result.ending.exit_status << "): " << second_start << "\n";
		result = run_once(name, options, lost);
	}
	show_error_output(name, result.err);
	return result;
}
