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
 * ASCII in UTF-8, is one key also when its bytes come a little apart, and
 * the wait can be stopped and continued as editors and pagers can; what
 * else it promises is listed at the top of console_posix.cpp.
 */
#ifndef CONSOLE_H
#define CONSOLE_H

void console_begin();
int console_end();

#endif
