/*
 * console_posix.cpp - the run frame on POSIX systems.
 *
 * The closing wait takes one key straight from the terminal.  What it
 * promises, and the function that keeps each promise:
 *
 *  - it waits only when both ends of the program are a terminal
 *    (at_terminal), and reads the user's settings only in the
 *    foreground, never a shell's mode for its prompt, also where SIGTTOU
 *    is ignored (wait_for_foreground);
 *  - one key ends it, without Enter and without echo, and the control
 *    keys are keys like any other (wait_for_key);
 *  - a key of several bytes, an escape sequence or a character in
 *    UTF-8, is taken whole, so that none of it reaches the shell
 *    (discard_rest_of_key);
 *  - the user's settings go back on every way out: after the key, at end
 *    of file or an error (wait_for_key), and on a signal that ends the
 *    program (restore_and_reraise);
 *  - it can be stopped and continued, with the user's settings on the
 *    terminal while it is stopped (stop_with_user_settings,
 *    put_key_settings_back);
 *  - a signal that was ignored when the program started stays ignored
 *    (catch_wait_signals);
 *  - a non-blocking terminal is waited on all the same, and its status
 *    flags are left as they are (read_key).
 *
 * The handlers call only functions that are safe in a signal handler
 * (tcsetattr, signal, sigaction, sigprocmask, kill, getpid, raise) and
 * leave errno as they found it; a call they interrupt is made again.
 */
#include "console.h"
#include "key_wait_times.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

/* The terminal as the user had it, and as the wait sets it; the handlers read both. */
struct termios user_settings;
struct termios key_settings;

/*
 * The signals the wait catches: first those whose default action ends the
 * process, then the stop from a keyboard or kill, and the continue.  A
 * window resize (SIGWINCH) is not among them: it does not disturb the
 * read.
 */
const int wait_signals[] = { SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGTSTP, SIGCONT };
const int wait_signal_count = sizeof wait_signals / sizeof wait_signals[0];
struct sigaction saved_actions[wait_signal_count];
/* The wait's signals, blocked while any of their handlers runs. */
sigset_t wait_signal_set;

/* tcsetattr, made again when a handler interrupts it; false if it fails. */
bool set_terminal(int when, const struct termios *settings)
{
	int result;
	do
		result = tcsetattr(STDIN_FILENO, when, settings);
	while (result != 0 && errno == EINTR);
	return result == 0;
}

void restore_and_reraise(int signal_number)
{
	int saved_errno = errno;
	set_terminal(TCSAFLUSH, &user_settings);
	signal(signal_number, SIG_DFL);
	errno = saved_errno;
	/* Blocked while this handler runs; delivered, and fatal, on return. */
	raise(signal_number);
}

/*
 * SIGTSTP: stop with the user's settings on the terminal, as if there
 * were no handler, and take up the wait again once continued.  In an
 * orphaned process group the system discards the stop, and the wait goes
 * straight on.
 */
void stop_with_user_settings(int)
{
	int saved_errno = errno;
	set_terminal(TCSANOW, &user_settings);

	struct sigaction default_action {};
	struct sigaction own_action {};
	default_action.sa_handler = SIG_DFL;
	sigemptyset(&default_action.sa_mask);
	sigaction(SIGTSTP, &default_action, &own_action);
	sigset_t stop_signal;
	sigemptyset(&stop_signal);
	sigaddset(&stop_signal, SIGTSTP);
	/* Pending while blocked; the stop comes as soon as it is let through. */
	kill(getpid(), SIGTSTP);
	sigprocmask(SIG_UNBLOCK, &stop_signal, nullptr);

	sigprocmask(SIG_BLOCK, &stop_signal, nullptr);
	sigaction(SIGTSTP, &own_action, nullptr);
	set_terminal(TCSANOW, &key_settings);
	errno = saved_errno;
}

/*
 * SIGCONT: after any stop, the wait's settings again.  SIGSTOP cannot be
 * caught, so this is what puts them back after it.  Nothing is flushed,
 * so a SIGCONT with no stop before it changes nothing, not even a key
 * already typed.
 */
void put_key_settings_back(int)
{
	int saved_errno = errno;
	set_terminal(TCSANOW, &key_settings);
	errno = saved_errno;
}

void catch_wait_signals()
{
	sigemptyset(&wait_signal_set);
	for (int i = 0; i < wait_signal_count; i++)
		sigaddset(&wait_signal_set, wait_signals[i]);
	for (int i = 0; i < wait_signal_count; i++) {
		struct sigaction action {};
		action.sa_mask = wait_signal_set;
		if (wait_signals[i] == SIGTSTP)
			action.sa_handler = stop_with_user_settings;
		else if (wait_signals[i] == SIGCONT)
			action.sa_handler = put_key_settings_back;
		else
			action.sa_handler = restore_and_reraise;
		sigaction(wait_signals[i], nullptr, &saved_actions[i]);
		/* A signal ignored by whoever started us (nohup) stays ignored. */
		if (saved_actions[i].sa_handler != SIG_IGN || wait_signals[i] == SIGCONT)
			sigaction(wait_signals[i], &action, nullptr);
	}
}

void release_wait_signals()
{
	for (int i = 0; i < wait_signal_count; i++)
		sigaction(wait_signals[i], &saved_actions[i], nullptr);
}

/* POSIX lets EAGAIN and EWOULDBLOCK differ. */
bool nothing_yet(int error)
{
	return error == EAGAIN || error == EWOULDBLOCK;
}

/*
 * Read one byte: the key, or -1 for end of file or an error when the
 * terminal hangs up.  On a non-blocking terminal the read finds nothing
 * yet, and poll waits until the key is there.
 */
int read_key()
{
	for (;;) {
		unsigned char key;
		ssize_t got = read(STDIN_FILENO, &key, 1);
		if (got == 1)
			return key;
		if (got == 0)
			return -1;
		if (errno == EINTR)
			continue;
		if (!nothing_yet(errno))
			return -1;
		struct pollfd input = { STDIN_FILENO, POLLIN, 0 };
		if (poll(&input, 1, -1) < 0 && errno != EINTR)
			return -1;
	}
}

const int escape = 0x1b;

/* Counted from boot, which a 32-bit long overflows in 25 days. */
long long milliseconds_now()
{
	struct timespec now {};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

/* An escape sequence's length is not told by its first byte. */
const int any_number = -1;

/*
 * The bytes that follow a key's first byte.  In UTF-8 a character's first
 * byte tells how many continuation bytes (0x80 to 0xbf) follow it: 0xc2
 * to 0xdf one, 0xe0 to 0xef two, 0xf0 to 0xf4 three.  0xc0 and 0xc1 would
 * begin only an overlong form of an ASCII character, and 0xf5 and above a
 * character beyond U+10FFFF, so neither begins one.
 */
int bytes_to_follow(int first)
{
	if (first == escape)
		return any_number;
	if (first >= 0xc2 && first <= 0xdf)
		return 1;
	if (first >= 0xe0 && first <= 0xef)
		return 2;
	if (first >= 0xf0 && first <= 0xf4)
		return 3;
	return 0;
}

bool continues_a_character(unsigned char byte)
{
	return byte >= 0x80 && byte <= 0xbf;
}

/*
 * Read and forget the rest of the key whose first byte was first, so that
 * no tail of it that comes after the flush reaches the shell.  It ends
 * once no byte has come for key_gap_ms, so a lone Esc ends the wait that
 * much later; a character ends as soon as its last byte is read, and a
 * byte that does not continue it is another key, which the flush throws
 * away.  poll waits for the next byte, on a blocking terminal as on a
 * non-blocking one, and is made again with the time left when a handler
 * interrupts it.
 */
void discard_rest_of_key(int first)
{
	int to_follow = bytes_to_follow(first);
	long long started = milliseconds_now();
	long long last_byte = started;
	while (to_follow != 0) {
		long long end = last_byte + key_gap_ms;
		if (to_follow == any_number && end > started + escape_limit_ms)
			end = started + escape_limit_ms;
		long long left = end - milliseconds_now();
		if (left <= 0)
			return;
		struct pollfd input = { STDIN_FILENO, POLLIN, 0 };
		int ready = poll(&input, 1, static_cast<int>(left));
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			return;
		unsigned char bytes[64];
		size_t wanted = to_follow == any_number ? sizeof bytes : static_cast<size_t>(to_follow);
		ssize_t got = read(STDIN_FILENO, bytes, wanted);
		if (got == 0 || (got < 0 && errno != EINTR && !nothing_yet(errno)))
			return;
		if (got < 0)
			continue;
		last_byte = milliseconds_now();
		if (to_follow == any_number)
			continue;
		for (ssize_t i = 0; i < got; i++)
			if (!continues_a_character(bytes[i]))
				return;
		to_follow -= static_cast<int>(got);
	}
}

/* Set by SIGCONT while wait_for_foreground has the program stopped. */
volatile sig_atomic_t was_continued;

void note_continued(int)
{
	was_continued = 1;
}

/* The terminal has a foreground process group, and it is not ours. */
bool in_background()
{
	pid_t foreground = tcgetpgrp(STDIN_FILENO);
	return foreground >= 0 && foreground != getpgrp();
}

/*
 * A program that comes to the wait in the background waits to be brought
 * to the foreground before it reads the user's settings: until then the
 * terminal holds whatever the shell's line editor set for its prompt.
 * tcdrain from a background process group is stopped with SIGTTOU, as
 * any change to the terminal is, and made again once continued, when it
 * finds the group in the foreground; it changes no setting, so nothing
 * stale is written back when it is made again.
 *
 * Where SIGTTOU is ignored or blocked, tcdrain goes through from the
 * background, so the group stops itself with SIGTTIN, as the system
 * would stop its read of the key, and looks again each time it is
 * continued.  Where no stop comes, so that no SIGCONT comes either, the
 * wait goes on from the background: where SIGTTIN is ignored or blocked
 * too (its read then fails at once), and in an orphaned process group,
 * where the system discards both stops (tcdrain fails instead, and the
 * SIGTTIN is thrown away); asking again there would spin.  A terminal
 * that is not the controlling one has no foreground group to wait for.
 *
 * The wait's handlers are not in place yet: while the program is stopped
 * here, SIGTERM, SIGTSTP and SIGCONT act on it as on any program (around
 * the SIGTTIN stop SIGCONT's handler only notes that it came), and a
 * SIGCONT without fg only stops it again.
 */
void wait_for_foreground()
{
	if (!in_background())
		return;
	while (tcdrain(STDIN_FILENO) != 0 && errno == EINTR)
		;
	if (!in_background())
		return;
	struct sigaction noting {};
	struct sigaction saved {};
	noting.sa_handler = note_continued;
	sigemptyset(&noting.sa_mask);
	sigaction(SIGCONT, &noting, &saved);
	do {
		was_continued = 0;
		/* To the whole group, as the system stops it for a read. */
		kill(0, SIGTTIN);
	} while (was_continued && in_background());
	sigaction(SIGCONT, &saved, nullptr);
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
 * after the results are on the screen.  The user's settings go back with
 * TCSAFLUSH, which throws away whatever else is queued, so that none of
 * the key reaches the shell, and with the wait's signals blocked, so that none of them puts the wait's
 * settings on again; one that came meanwhile then acts as it would have
 * before the wait.
 */
void wait_for_key()
{
	wait_for_foreground();
	if (tcgetattr(STDIN_FILENO, &user_settings) != 0)
		return;

	/*
	 * No line editing (ICANON), so Enter is not needed; no echo; and
	 * the signal keys (ISIG), the literal-next key (IEXTEN) and output
	 * flow control (IXON) off, so that Ctrl-C, Ctrl-Z, Ctrl-V, Ctrl-S
	 * and Ctrl-Q end the wait as any key does.  Nothing else changes.
	 */
	key_settings = user_settings;
	key_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
	key_settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
	key_settings.c_cc[VMIN] = 1;	/* a read returns after one byte */
	key_settings.c_cc[VTIME] = 0;	/* and waits for it as long as it takes */

	catch_wait_signals();
	if (set_terminal(TCSAFLUSH, &key_settings)) {
		int key = read_key();
		if (key >= 0)
			discard_rest_of_key(key);
	}
	sigset_t before;
	sigprocmask(SIG_BLOCK, &wait_signal_set, &before);
	set_terminal(TCSAFLUSH, &user_settings);
	release_wait_signals();
	sigprocmask(SIG_SETMASK, &before, nullptr);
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
