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
 *	PROGRAM_LAUNCHER	a command that runs each program ("wine",
 *				"qemu-aarch64-static")
 *	PROGRAM_LINE_ENDINGS	"crlf" when each newline is written as "\r\n"
 *				(Windows text mode); the helpers then check
 *				that every newline is one and turn it into "\n"
 *	PROGRAM_LAUNCHER_REPORT	the start of the line a launcher writes to
 *				standard error of its own when the program
 *				dies by a signal ("qemu: uncaught target
 *				signal "); such lines are not the program's
 *	PROGRAM_TERMINAL	"console" when the launcher puts a console of
 *				its own between the program and a terminal
 *				(Wine); by default the program is handed the
 *				terminal itself (natively, and under qemu-user)
 */
#ifndef HARNESS_H
#define HARNESS_H

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <termios.h>
#include <sys/types.h>

/* The four programs, for tables of cases that hold for each of them. */
extern const std::vector<std::string> all_programs;

/*
 * True when a program at a terminal talks to a console of its launcher's,
 * not to the terminal: what reaches the screen is that console's drawing,
 * and the terminal's settings are the console's, not the program's.
 */
bool terminal_behind_console();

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

/*
 * The time limits.  A whole run is given search_seconds: the slowest search
 * takes a few seconds at most, even under the sanitizers on two cores with
 * the suite running side by side.  Once a program's output is complete,
 * its next step (entering the key wait, ending after a key) takes
 * milliseconds, and a case that waits settle_seconds for it has failed.
 */
const double search_seconds = 60;
const double settle_seconds = 5;

struct RunOptions {
	std::vector<std::string> arguments;
	Input input = Input::null_device;
	std::string input_data;	/* for Input::pipe_with_data */
	Output output = Output::pipe;
	double timeout_seconds = search_seconds;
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

/* Where a standard stream of a program at a terminal goes. */
enum class End {
	terminal,	/* the pseudo-terminal */
	file,		/* a regular file (standard output only) */
	null_device,	/* /dev/null */
};

struct TerminalOptions {
	End input = End::terminal;
	End output = End::terminal;
	/* A signal the program starts with ignored, as under nohup; 0 for none. */
	int ignored_signal = 0;
	/* Keys typed, and echoed, before the program starts. */
	std::string typed_ahead;
	/*
	 * Called in the new process once its session and standard streams
	 * are in place, just before the program starts; the process that
	 * returns from it becomes the program.  For a test that starts the
	 * program in a way of its own, as a shell starts a job.
	 */
	std::function<void()> before_start;
};

/*
 * A program on a pseudo-terminal, its controlling terminal.  Standard
 * input and output are the terminal unless the options say otherwise.  Standard error is
 * a pipe, so that a test can see it stays empty.  Every signal the program
 * handles starts at its default action unless the options ignore one.
 */
class Terminal {
public:
	explicit Terminal(const std::string &name, const TerminalOptions &options = {});
	~Terminal();
	Terminal(const Terminal &) = delete;
	Terminal &operator=(const Terminal &) = delete;

	/*
	 * Read the screen until it ends with text.  False when the program
	 * ends first, when it has gone quiet in its key wait for
	 * settle_seconds (its output is complete, and not text), or after
	 * search_seconds.
	 */
	bool read_until_end(const std::string &text);
	/*
	 * Read the screen until shown(screen) holds; false when the program
	 * ends first or after search_seconds.  For a console that draws its
	 * text with cursor movements, whose bytes a test cannot foresee.
	 */
	bool read_until(const std::function<bool(const std::string &)> &shown);
	/* Everything the program has shown, "\r\n" as the terminal shows it. */
	const std::string &screen() const { return screen_; }
	/* What the program wrote to its standard output, when that is a file (newlines normalised). */
	std::string file_output() const;
	/* Wait until that file holds bytes bytes; false when the program ends first or after search_seconds. */
	bool wait_for_file_output(size_t bytes);

	/* True while the terminal is out of canonical mode (a key wait). */
	bool in_key_mode() const;
	/* Wait until the terminal leaves canonical mode; false at the limit. */
	bool wait_for_key_mode(double seconds = settle_seconds);
	struct termios settings() const;
	/* Bytes queued on the terminal's input and not yet read. */
	int queued_input() const;

	void type(const std::string &keys);
	void send_signal(int signal_number);
	/* Hang the terminal up, as when a modem line drops. */
	void hang_up();
	bool running();
	/* Wait for the program to end, reading the screen meanwhile. */
	bool wait_for_exit(double seconds = settle_seconds);

	bool exited() const { return exited_; }
	int exit_status() const { return exit_status_; }
	int signal() const { return signal_; }
	/* What the program wrote to standard error; its launcher's report of a signal left out. */
	std::string error_output();

private:
	bool read_available(int timeout_ms);
	bool read_screen_until(const std::function<bool(const std::string &)> &shown, bool quiet_key_mode_fails);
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

/*
 * actual == expected, told in a few lines however long the texts are: on a
 * difference, the line and column where it first is, that line on both
 * sides (a window of it around the difference, control characters
 * escaped), and both lengths.  Comparing long texts with EXPECT_EQ would
 * have GoogleTest print both and build a line diff of them, which for the
 * longest outputs takes gigabytes.
 */
testing::AssertionResult same_text(const std::string &actual, const std::string &expected);

/* The settings fields that a program could change and must put back. */
bool same_settings(const struct termios &a, const struct termios &b);

#endif
