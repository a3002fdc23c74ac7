/*
 * stand_in_shell.h - the stand-in shell that a Job (job.h) runs in the
 * terminal's session, in the process forked to become the program.
 */
#ifndef STAND_IN_SHELL_H
#define STAND_IN_SHELL_H

#include "job.h"

#include <termios.h>

/* A line editor's mode for its prompt, made from the user's settings, as the shell holds it. */
struct termios line_editor_settings(struct termios user_settings);

/*
 * In the terminal's new session, led by this process: wait for the
 * test's word on commands to start, then fork.  The child returns, to
 * become the program; this process goes on as the shell, reporting on
 * reports, and never returns.  A program that is to lead the session
 * itself has no shell: this process becomes it.  For an orphaned group
 * the shell is this process's child, which leaves the session once it
 * has made the program's group, and this process ends as it ends.
 */
void start_job(const JobOptions &options, int commands, int reports);

#endif
