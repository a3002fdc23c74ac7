/*
 * settings.h - what the harness is told from outside: which programs
 * there are, where they are and how they run, and the time limits it
 * gives them.
 *
 * The programs, and those among them with a short output, come from the
 * build (the top CMakeLists.txt's lists).  Where they are and how they
 * run comes from the environment, with the build's own programs as the
 * default:
 *	PROGRAM_DIR		the folder that holds the programs
 *	PROGRAM_SUFFIX		appended to each name (".exe")
 *	PROGRAM_LAUNCHER	a command that runs each program ("wine",
 *				"build-arm64/emulator")
 *	PROGRAM_LINE_ENDINGS	"crlf" when each newline is written as "\r\n"
 *				(Windows text mode); the helpers then check
 *				that every newline is one and turn it into "\n"
 *	PROGRAM_LAUNCHER_REPORT	the start of the line a launcher writes to
 *				standard error of its own when the program
 *				dies by a signal ("qemu: uncaught target
 *				signal "); such lines are not the program's
 *	PROGRAM_TERMINAL	"console" when the launcher puts a console of
 *				its own between the program and a terminal
 *				(Wine); by default the program is handed the
 *				terminal itself (natively, and under qemu-user)
 *	PROGRAM_LAUNCH_LOG	a file to which each program's path, as it is
 *				started (PROGRAM_DIR/NAME+PROGRAM_SUFFIX,
 *				made absolute), is appended as a line
 * CTest also sets PROGRAM_OUTPUT_FOLDER, for the outputs it saves for the
 * cases (expected_output.h); PROGRAM_LAUNCHER_SERVER, the launcher's
 * server (wineserver), is not read here but by the tests that hold it for
 * the run (launcher_server.cmake).  A variable set to the empty string counts
 * as unset.
 */
#ifndef SETTINGS_H
#define SETTINGS_H

#include <chrono>
#include <functional>
#include <string>
#include <vector>

/* The programs, for tables of cases that hold for each of them. */
extern const std::vector<std::string> all_programs;
/* Those whose whole output is a few lines, which even a slow console draws in a moment. */
extern const std::vector<std::string> short_output_programs;
bool has_short_output(const std::string &name);
/*
 * The one whose whole run is shortest, for the cases that time the frame
 * or run it several times where the program does not matter.
 */
extern const std::string quickest_program;

/* PROGRAM_DIR/NAME+PROGRAM_SUFFIX, as given: perhaps a relative path. */
std::string program_file(const std::string &name);
/* The words of PROGRAM_LAUNCHER, which come before the program's path; none for a native run. */
std::vector<std::string> launcher_words();
/* PROGRAM_LINE_ENDINGS is crlf. */
bool crlf_line_endings();
/* PROGRAM_LAUNCHER_REPORT, or empty. */
std::string launcher_report();
/*
 * True when a program at a terminal talks to a console of its launcher's,
 * not to the terminal: what reaches the screen is that console's drawing,
 * and the terminal's settings are the console's, not the program's.
 */
bool terminal_behind_console();
/* PROGRAM_LAUNCH_LOG, or empty. */
std::string launch_log();
/* PROGRAM_OUTPUT_FOLDER, or empty. */
std::string output_folder();

/*
 * The time limits.  A whole run is given search_seconds: the slowest search
 * takes a few seconds at most, even under the sanitizers on two cores with
 * the suite running side by side.  Once a program's output is complete,
 * its next step (entering the key wait, ending after a key) takes
 * milliseconds, and a case that waits settle_seconds for it has failed.
 * CTest's own limit on each test, far above both, is case_timeout_seconds
 * in tests/CMakeLists.txt.
 */
const double search_seconds = 60;
const double settle_seconds = 5;
/*
 * A program that must go on waiting is watched still_waiting_seconds to
 * see that it does: a wait that ends at once, or a signal that wrongly
 * ends or stops it, has done so by then.  Behind a launcher's console
 * (Wine) a program that does not wait takes longer to start and to end,
 * and is watched console_waiting_seconds.
 */
const double still_waiting_seconds = 0.3;
const double console_waiting_seconds = 2;
/*
 * A program in its key wait sleeps: watched for idle_watch_seconds, it
 * may use idle_cpu_seconds of processor time at most, where a wait that
 * spins uses nearly all of the time it is watched, even on a busy
 * machine.
 */
const double idle_watch_seconds = 1;
const double idle_cpu_seconds = 0.1;
/*
 * A case that runs a race over and over makes race_rounds runs, or as
 * many as it can in race_seconds: a few seconds in all, however slow the
 * program or its launcher.
 */
const int race_rounds = 300;
const double race_seconds = 3;
/*
 * After an ESC the wait takes what follows of the key's escape sequence
 * while its bytes come a tenth of a second apart at most, and for a
 * second at most in all.  The cases send a key's bytes split_key_gap_seconds
 * apart, as a slow link may; the last byte of a key, a lone Esc's too,
 * ends the wait within escape_end_seconds, and an Esc held down, its bytes
 * coming that far apart without end, within escape_held_seconds of the
 * first.
 */
const double split_key_gap_seconds = 0.05;
const double escape_end_seconds = 0.6;
const double escape_held_seconds = 1.6;
/*
 * The wait's own times, each judged on the fastest of timing_runs runs,
 * since a busy machine can only slow a run down.  A key of one byte, or
 * the last byte of a character in UTF-8, ends the wait within
 * key_end_seconds: the flush and the exit take a few milliseconds, where
 * waiting for more of the key would take the tenth of a second of the
 * gap.  The last byte of an escape sequence, or a lone Esc, ends it
 * within escape_gap_end_seconds, that gap and a margin; an Esc held down
 * within held_escape_end_seconds of its first byte, the second the wait
 * takes a sequence for at most, and a margin.
 */
const int timing_runs = 3;
/*
 * The wait's own gap between the bytes of one key.  A run whose pieces a
 * busy machine typed further apart than that shows nothing of the wait:
 * it is made again, untimely_runs_allowed times at most.
 */
const double wait_gap_seconds = 0.1;
const int untimely_runs_allowed = 5;
const double key_end_seconds = 0.05;
const double escape_gap_end_seconds = 0.25;
const double held_escape_end_seconds = 1.25;

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start);

/*
 * True once holds() is, asked every poll_seconds; false when settle_seconds
 * go by without it.  A case that waits for a state the program reaches
 * in microseconds polls often, so that each of its rounds costs no more.
 */
bool comes_true(const std::function<bool()> &holds, double poll_seconds);

#endif
