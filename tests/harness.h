/*
 * harness.h - run a built program as a black box and judge its bytes.
 *
 * run_program() starts a program with a chosen standard input and standard
 * output and returns what it wrote, what it left unread and how it ended.
 * Terminal runs the program on a pseudo-terminal, as a person at a terminal
 * would, and lets a test type keys, read the screen and look at the
 * terminal's settings.
 *
 * Which programs run, and how, comes from the environment, with the build's
 * own programs as the default:
 *	PROGRAM_DIR		the folder that holds the programs
 *	PROGRAM_SUFFIX		appended to each name (".exe")
 *	PROGRAM_LAUNCHER	a command that runs each program ("wine")
 *	PROGRAM_LINE_ENDINGS	"crlf" when each newline is written as "\r\n"
 *				(Windows text mode); the helpers then check
 *				that every newline is one and turn it into "\n"
 */
#ifndef HARNESS_H
#define HARNESS_H

#include <string>
#include <vector>

#include <termios.h>
#include <sys/types.h>

/* The four programs, for tables of cases that hold for each of them. */
extern const std::vector<std::string> all_programs;

/* True when the programs run under a launcher (another platform's build). */
bool programs_under_launcher();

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
	double timeout_seconds = 120;
};

struct RunResult {
	std::string out;	/* standard output (newlines normalised) */
	std::string err;	/* standard error */
	std::string unread;	/* what was left in the input pipe */
	bool timed_out = false;	/* killed at the time limit */
	bool exited = false;	/* ended by exit, not by a signal */
	int exit_status = -1;	/* when exited */
	int signal = 0;		/* when killed by a signal */
};

RunResult run_program(const std::string &name, const RunOptions &options = {});

/*
 * The output of a plain run (stdin /dev/null, stdout a pipe), made once per
 * test process and shared by the tests that read it.
 */
const std::string &output_of(const std::string &name);

/* Split text into lines at "\n"; a last line without newline is kept. */
std::vector<std::string> split_lines(const std::string &text);

/*
 * A program on a pseudo-terminal.  Standard input is the terminal; standard
 * output is the terminal too unless output_to_terminal is false, when it is
 * a file.  Standard error is a pipe, so that a test can see it stays empty.
 * The program starts with the given signal ignored, as under nohup, or
 * with every signal at its default action when that is 0.
 */
class Terminal {
public:
	explicit Terminal(const std::string &name, bool output_to_terminal = true, int ignored_signal = 0);
	~Terminal();
	Terminal(const Terminal &) = delete;
	Terminal &operator=(const Terminal &) = delete;

	/* Read the screen until it ends with text; false at the time limit. */
	bool read_until_end(const std::string &text, double seconds = 120);
	/* Everything the program has shown, "\r\n" as the terminal shows it. */
	const std::string &screen() const { return screen_; }
	/* What the program wrote to its standard output, when that is a file. */
	std::string file_output() const;

	/* Wait until the terminal leaves canonical mode; false at the limit. */
	bool wait_for_key_mode(double seconds = 30);
	struct termios settings() const;
	/* Bytes queued on the terminal's input and not yet read. */
	int queued_input() const;

	void type(const std::string &keys);
	void send_signal(int signal_number);
	bool running();
	/* Wait for the program to end, reading the screen meanwhile. */
	bool wait_for_exit(double seconds = 30);

	bool exited() const { return exited_; }
	int exit_status() const { return exit_status_; }
	int signal() const { return signal_; }
	std::string error_output();

private:
	void read_available(int timeout_ms);
	void note_status(int status);

	int master_ = -1;
	int slave_ = -1;
	int error_pipe_ = -1;
	int output_file_ = -1;
	pid_t child_ = -1;
	std::string screen_;
	bool ended_ = false;
	bool exited_ = false;
	int exit_status_ = -1;
	int signal_ = 0;
};

/* The settings fields that a program could change and must put back. */
bool same_settings(const struct termios &a, const struct termios &b);

#endif
