/*
 * settings.h - what the harness is told from outside: which programs
 * there are, where they are and how they run.  The time limits it gives
 * them are in limits.h.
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

#endif
