/*
 * shell_protocol.h - what the stand-in shell and the test say to each
 * other over their two pipes: the test's commands, one byte each, and the
 * shell's reports.
 */
#ifndef SHELL_PROTOCOL_H
#define SHELL_PROTOCOL_H

/* Start the program. */
const char start_command = 'g';
/* As fg: the program's group made the foreground one, and continued. */
const char foreground_command = 'f';
/* The user's settings put back on the terminal, as for a prompt. */
const char settings_command = 's';
/* Followed by one byte, the number of the signal to send the program. */
const char signal_command = 'k';

/* What the shell tells the test; small enough that each write is whole. */
struct ShellReport {
	enum Kind { program_started, stopped, continued, input_flags, signal_sent, program_input_flags } kind;
	/*
	 * The program's id, the stop signal, the status flags, the signal
	 * sent (minus errno when kill failed).
	 */
	int value;
};

#endif
