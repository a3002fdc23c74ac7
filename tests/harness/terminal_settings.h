/*
 * terminal_settings.h - a terminal's settings compared field by field,
 * the fields that differ named in the failure.
 */
#ifndef TERMINAL_SETTINGS_H
#define TERMINAL_SETTINGS_H

#include <termios.h>

namespace testing {
class AssertionResult;
}

/*
 * The settings fields that a program could change and must put back,
 * the same in actual as in expected; else each flag turned on or off
 * (c_lflag lost ICANON ECHO, gained TOSTOP) and each control character
 * changed (c_cc[VMIN] 1, not 0).
 */
testing::AssertionResult same_settings(const struct termios &actual, const struct termios &expected);

#endif
