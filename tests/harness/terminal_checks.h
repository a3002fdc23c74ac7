/*
 * terminal_checks.h - the checks at a terminal that several suites
 * share: what the closing key wait promises (the settings during the
 * wait, and how one key ends the run), and what a console shows.
 */
#ifndef TERMINAL_CHECKS_H
#define TERMINAL_CHECKS_H

#include "terminal.h"

#include <functional>
#include <string>

#include <termios.h>

namespace testing {
class AssertionResult;
}

/*
 * The settings of the wait, made from the user's: line editing, echo, the
 * signal keys, literal-next and output flow control off, and a read that
 * returns after one byte however long it waits.  Nothing else changes.
 */
struct termios key_wait_settings(struct termios user_settings);

/*
 * The settings during the wait, each as the frame promises it, with a
 * message for each that is not; then all of them at once against
 * key_wait_settings(user_settings), so that nothing else was changed.
 */
void expect_key_wait_settings(const struct termios &waiting, const struct termios &user_settings);

/*
 * The processor time the waiting program uses while it is watched for
 * idle_watch_seconds, given by cpu_seconds (Terminal::cpu_seconds,
 * Job::cpu_seconds); -1 where the system does not say.
 */
double processor_seconds_while_waiting(const std::function<double()> &cpu_seconds);

/*
 * The key has been typed: it ends the run with status 0, nothing more is
 * shown than expected_screen (the key is not echoed), nothing of it is
 * left for the shell (none queued, and nothing for the next reader to
 * read), the user's settings are back and standard error is empty.
 */
void expect_run_ended_by_the_key(Terminal &terminal, const std::string &expected_screen,
				 const struct termios &user_settings);

/*
 * Read until the visible characters shown (visible(), text.h) are these;
 * if they never are, say where they differ.
 */
testing::AssertionResult comes_to_show(Terminal &terminal, const std::string &shown);

#endif
