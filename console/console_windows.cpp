/*
 * console_windows.cpp - the run frame on Windows.
 *
 * The closing wait is one call of _getch(), the run-time library's console
 * key read: it takes a key straight from the keyboard, without Enter and
 * without echo.  It is made only when both standard input and standard
 * output are consoles, which GetConsoleMode tells; _isatty cannot serve,
 * because it is also true for the NUL device.  Standard output stays in
 * text mode, so each "\n" reaches the console or file as "\r\n".
 */
#include "console.h"

#include <conio.h>
#include <cstdio>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace {

bool is_console(DWORD standard_handle)
{
	DWORD mode;
	return GetConsoleMode(GetStdHandle(standard_handle), &mode) != 0;
}

} // namespace

void console_begin()
{
}

int console_end()
{
	std::fflush(stdout);
	if (is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE))
		_getch();
	return 0;
}
