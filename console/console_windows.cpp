/*
 * console_windows.cpp - the run frame on Windows.
 *
 * The closing wait is one call of _getch(), the run-time library's console
 * key read: it takes a key straight from the keyboard, without Enter and
 * without echo.  It is made only when both standard input and standard
 * output are consoles, which GetConsoleMode tells; _isatty cannot serve,
 * because it is also true for the NUL device.  Standard output stays in
 * text mode, so each "\n" reaches the console or file as "\r\n".
 *
 * The run-time library leaves standard output unbuffered whenever it is a
 * character device, a console or the NUL device, and printf then makes a
 * write of every character, a system call each, and under Wine a round
 * trip to the wineserver each.  So console_begin() gives standard output
 * a buffer of its own wherever it goes, and console_end() flushes it
 * before the wait.  The searches that print as they find take
 * milliseconds, so at a console the lines still show at once.  The
 * buffering changes when bytes are written, never which.
 */
#include "console.h"

#include <conio.h>
#include <cstdio>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

/* A long output in a few dozen writes (Wine's run-time library still writes a text-mode line at a time). */
const size_t output_buffer_size = 64 * 1024;

bool is_console(DWORD standard_handle)
{
	DWORD mode;
	return GetConsoleMode(GetStdHandle(standard_handle), &mode) != 0;
}

} // namespace

void console_begin()
{
	std::setvbuf(stdout, nullptr, _IOFBF, output_buffer_size);
}

int console_end()
{
	std::fflush(stdout);
	if (is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE))
		_getch();
	return 0;
}
