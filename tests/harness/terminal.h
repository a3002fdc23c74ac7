/*
 * terminal.h - run a built program on a pseudo-terminal, as a person at a
 * terminal would, type keys, read the screen and look at the terminal's
 * settings.  settings.h says where the programs come from.
 */
#ifndef TERMINAL_H
#define TERMINAL_H

#include "limits.h"
#include "process.h"
#include "terminal_settings.h"

#include <functional>
#include <string>
#include <vector>

#include <termios.h>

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
	/*
	 * Standard input a file description of the terminal of its own,
	 * non-blocking (O_NONBLOCK), as another program may leave the one it
	 * shares with the shell (input End::terminal only).
	 */
	bool non_blocking_input = false;
	/* Keys typed, and echoed, before the program starts. */
	std::string typed_ahead;
	/* As StartOptions::before_start: the program started a test's own way. */
	std::function<void()> before_start;
};

/*
 * A program on a pseudo-terminal of 24 lines of 80 columns, its
 * controlling terminal.  Standard input and output are the terminal unless
 * the options say otherwise.  Standard error is a pipe, so that a test can
 * see it stays empty.  Every signal the program handles starts at its
 * default action unless the options ignore one.
 */
class Terminal {
public:
	explicit Terminal(const std::string &name, const TerminalOptions &options = {});
	/* Shows what the program wrote on standard error (show_error_output). */
	~Terminal();
	Terminal(const Terminal &) = delete;
	Terminal &operator=(const Terminal &) = delete;

	/*
	 * Read the screen until it ends with text.  False when the program
	 * ends first, when it has gone quiet in its key wait for
	 * settle_seconds (its output is complete, and not text), or after
	 * search_seconds.
	 */
	bool read_until_screen_ends_with(const std::string &text);
	/*
	 * Read the screen until shown(screen) holds; false when the program
	 * ends first or after search_seconds.  For a console that draws its
	 * text with cursor movements, whose bytes a test cannot foresee.
	 */
	bool read_until_screen_shows(const std::function<bool(const std::string &)> &shown);
	/* Everything the program has shown, "\r\n" as the terminal shows it. */
	const std::string &screen() const { return screen_; }
	/* What the program wrote to its standard output, when that is a file (newlines normalised). */
	std::string file_output() const;
	/* Wait until that file holds bytes bytes; false when the program ends first or after search_seconds. */
	bool wait_for_file_output(size_t bytes);

	/* True while the terminal is out of canonical mode (a key wait). */
	bool in_key_mode() const;
	/* Wait until the terminal leaves canonical mode; false after settle_seconds. */
	bool wait_for_key_mode();
	/* The terminal's settings now. */
	struct termios settings() const;
	/*
	 * The terminal's settings before the program started: the user's,
	 * which it must leave as it found them.  Taken before fork, so that a
	 * program quick to reach its wait cannot have changed them first.
	 */
	const struct termios &user_settings() const { return user_settings_; }
	/* Bytes queued on the terminal's input and not yet read. */
	int queued_input() const;
	/*
	 * Once the program has ended: what the next reader of the terminal
	 * gets, read as a shell's line editor reads it, byte by byte with
	 * line editing off, whether or not a line is complete.  The
	 * terminal's settings are as before once it returns.
	 */
	std::string left_for_next_reader();

	void type(const std::string &keys);
	/* Wait until the program has read all that was typed; false after settle_seconds. */
	bool wait_for_input_read();
	/*
	 * Type the pieces as a slow link sends a key's bytes: each one
	 * gap_seconds after the one before, or later, once the program has
	 * read that one.  False when a piece before the last is left unread.
	 * widest_gap, if given, is set to the longest time between two pieces
	 * as they were typed.
	 */
	bool type_apart(const std::vector<std::string> &pieces, double gap_seconds, double *widest_gap = nullptr);
	/* Send the program a signal; false when it has already ended, and nothing is sent. */
	bool send_signal(int signal_number);
	/* Hang the terminal up, as when a modem line drops. */
	void hang_up();
	/*
	 * Hang the terminal up as vhangup does, its master side left open,
	 * so that the program's reads end with end of file, not an error.
	 * 0, or the error that refused it: EPERM without CAP_SYS_ADMIN,
	 * ENOTSUP on a system without TIOCVHANGUP.
	 */
	int hang_up_virtually();
	/*
	 * False when this process is known to lack CAP_SYS_ADMIN, as an
	 * ordinary user's does, so that hang_up_virtually() would be refused.
	 */
	static bool may_hang_up_virtually();
	/*
	 * Empty where this system gives pseudo-terminals; where it gives none
	 * (a chroot or a container without devpts on /dev/pts), one line that
	 * names what is missing and how to get it.
	 */
	static std::string missing_pseudo_terminals();
	bool running();
	/* As cpu_seconds_of (process_usage.h), for the program while it runs; -1 otherwise. */
	double cpu_seconds() { return child_.cpu_seconds(); }
	/* As Child::schedule_as_batch (process.h). */
	void schedule_as_batch() { child_.schedule_as_batch(); }
	/* Wait for the program to end, reading the screen meanwhile. */
	bool wait_for_exit(double seconds = settle_seconds);

	/* How the program ended, once it has. */
	const Ending &ending() const { return child_.ending(); }
	/* What the program wrote to standard error; its launcher's report of a signal left out. */
	std::string error_output();

private:
	void open_pseudo_terminal();
	void type_ahead(const std::string &keys);
	bool read_available(int timeout_ms);
	bool read_screen_until(const std::function<bool(const std::string &)> &shown, bool quiet_key_mode_fails);

	Descriptor master_;
	Descriptor slave_;
	Descriptor error_pipe_;
	Descriptor output_file_;
	std::string name_;
	/* All the program has written on standard error so far. */
	std::string error_;
	std::string screen_;
	struct termios user_settings_ {};
	/* Last, so that a program still running is killed before its terminal closes. */
	Child child_;
};

#endif
