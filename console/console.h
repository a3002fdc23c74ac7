/*
 * console.h - the run frame the four arithmetic programs share.
 *
 * Each program is one entry function around one fixed search:
 *
 *	int main()
 *	{
 *		console_begin();
 *		... the search, writing its lines with printf, puts and putchar ...
 *		return console_end();
 *	}
 *
 * console_begin() prepares the process so that a failed write changes
 * nothing: on POSIX it ignores SIGPIPE, so a write to a pipe whose reader
 * has gone fails quietly instead of killing the program.
 *
 * console_end() flushes standard output, waits for one key press when a
 * person is at a terminal, and returns 0, the only exit status there is.
 * The key is read without echo and without waiting for Enter; which key it
 * was does not matter.  With no terminal at both ends (output sent to a
 * file or a pipe, input not a terminal) it returns at once and reads
 * nothing.  On POSIX an arrow or function key, or a character outside
 * ASCII in UTF-8, is one key also when its bytes come a little apart (up
 * to a tenth of a second), so a lone Esc ends the wait that much later.
 * The wait can be stopped and continued: SIGTSTP puts the user's settings
 * back while the program is stopped, and once it goes on, after SIGTSTP
 * or SIGSTOP, the wait's settings are on again.  A program that comes to the wait in the
 * background stops there, as a background program that sets the terminal
 * does, and takes the user's settings only once it is brought to the
 * foreground.  A window resize leaves the wait as it is, and a terminal
 * that is not the controlling one, or that another program left
 * non-blocking, is waited on all the same.
 */
#ifndef CONSOLE_H
#define CONSOLE_H

void console_begin();
int console_end();

#endif
