/*
 * run.h - run a built program with its standard input and output
 * redirected, as from a shell, and collect what it does.
 *
 * run_program() starts a program with a chosen standard input and standard
 * output and returns what it wrote, what it left unread and how it ended.
 * Standard error is always a pipe.  settings.h says where the programs
 * come from.
 */
#ifndef RUN_H
#define RUN_H

#include "process.h"

#include <string>
#include <vector>

enum class Input {
	null_device,	/* /dev/null */
	pipe_with_data,	/* a pipe holding RunOptions::input, left open */
};

enum class Output {
	pipe,		/* captured through a pipe */
	file,		/* captured through a regular file */
	closed,		/* file descriptor 1 closed */
	full_device,	/* /dev/full: every write fails with ENOSPC */
	broken_pipe,	/* a pipe whose reader has gone: EPIPE, or SIGPIPE */
};

struct RunOptions {
	std::vector<std::string> arguments;
	Input input = Input::null_device;
	std::string input_data;	/* for Input::pipe_with_data */
	Output output = Output::pipe;
};

struct RunResult {
	std::string out;	/* standard output (newlines normalised) */
	std::string err;	/* standard error */
	std::string unread;	/* what was left in the input pipe */
	bool timed_out = false;	/* killed after search_seconds */
	Ending ending;
};

RunResult run_program(const std::string &name, const RunOptions &options = {});

#endif
