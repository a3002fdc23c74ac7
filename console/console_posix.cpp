/*
 * console_posix.cpp - the run frame on POSIX systems.
 *
 * The closing wait takes one key straight from the terminal: line editing
 * (ICANON), echo (ECHO), the signal keys (ISIG), the literal-next key
 * (IEXTEN) and output flow control (IXON) are switched off, so that Enter
 * is not needed, nothing appears on the screen, and Ctrl-C, Ctrl-Z, Ctrl-V,
 * Ctrl-S and Ctrl-Q are keys like any other.  Exactly one byte is read.
 * The user's settings are then put back with TCSAFLUSH, which throws away
 * whatever else is queued, such as the rest of the escape sequence that an
 * arrow or function key sends, so none of it reaches the shell.
 *
 * The settings are put back on every way out of the wait: after the key,
 * when the read ends with end of file or an error (the terminal hung up),
 * and when SIGTERM, SIGHUP, SIGQUIT or SIGINT arrives from outside; the
 * handler restores the settings (tcsetattr is async-signal-safe) and
 * raises the signal again with its default action.  A signal that was
 * ignored when the program started is left ignored.
 */
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

namespace {

/* The terminal as the user had it; the signal handler reads it. */
struct termios saved_settings;

/* Signals whose default action ends the process during the wait. */
const int ending_signals[] = { SIGTERM, SIGHUP, SIGQUIT, SIGINT };
const int ending_signal_count = sizeof ending_signals / sizeof ending_signals[0];
struct sigaction saved_actions[ending_signal_count];

void restore_and_reraise(int signal_number)
{
	tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
	signal(signal_number, SIG_DFL);
	/* Blocked while this handler runs; delivered, and fatal, on return. */
	raise(signal_number);
}

void catch_ending_signals()
{
	struct sigaction action {};
	action.sa_handler = restore_and_reraise;
	sigemptyset(&action.sa_mask);
	for (int i = 0; i < ending_signal_count; i++)
		sigaddset(&action.sa_mask, ending_signals[i]);
	for (int i = 0; i < ending_signal_count; i++) {
		sigaction(ending_signals[i], nullptr, &saved_actions[i]);
		/* A signal ignored by whoever started us (nohup) stays ignored. */
		if (saved_actions[i].sa_handler != SIG_IGN)
			sigaction(ending_signals[i], &action, nullptr);
	}
}

void release_ending_signals()
{
	for (int i = 0; i < ending_signal_count; i++)
		sigaction(ending_signals[i], &saved_actions[i], nullptr);
}

/* A person is there only when both ends of the program are a terminal. */
bool at_terminal()
{
	return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

/*
 * Wait for one key press and forget it.  If the settings cannot be read
 * or changed, there is no wait.  Type-ahead from during the search is
 * flushed on the way in, so the key that ends the wait is one pressed
 * after the results are on the screen.
 */
void wait_for_key()
{
	if (tcgetattr(STDIN_FILENO, &saved_settings) != 0)
		return;

	struct termios key_settings = saved_settings;
	key_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
	key_settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
	key_settings.c_cc[VMIN] = 1;	/* a read returns after one byte */
	key_settings.c_cc[VTIME] = 0;	/* and waits for it as long as it takes */

	catch_ending_signals();
	if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &key_settings) == 0) {
		unsigned char key;
		ssize_t got;
		do
			got = read(STDIN_FILENO, &key, 1);
		while (got < 0 && errno == EINTR);
	}
	tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
	release_ending_signals();
}

} // namespace

void console_begin()
{
	signal(SIGPIPE, SIG_IGN);
}

int console_end()
{
	std::fflush(stdout);
	if (at_terminal())
		wait_for_key();
	return 0;
}
