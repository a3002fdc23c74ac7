/*
 * settings.cpp - the build's lists of programs, and the harness's
 * settings read from the environment.
 */
#include "settings.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#ifndef PROGRAM_DEFAULT_DIR
#error "PROGRAM_DEFAULT_DIR must name the folder of the built programs"
#endif
#ifndef PROGRAM_NAMES
#error "PROGRAM_NAMES must list the programs, separated by blanks"
#endif
#ifndef SHORT_OUTPUT_PROGRAM_NAMES
#error "SHORT_OUTPUT_PROGRAM_NAMES must list the programs with a short output, separated by blanks"
#endif
#ifndef QUICKEST_PROGRAM_NAME
#error "QUICKEST_PROGRAM_NAME must name the program whose whole run is shortest"
#endif

namespace {

// Extraction skips any run of whitespace, so "a  b" gives two words and blank text gives none;
// there is no quoting, so a path with a space in it comes apart.
std::vector<std::string> words_of(const std::string &text)
{
	std::vector<std::string> words;
	std::istringstream stream(text);
	for (std::string word; stream >> word;)
		words.push_back(word);
	return words;
}

/* A variable of the environment, or fallback when it is unset or empty. */
std::string setting(const char *variable, const char *fallback)
{
	const char *value = std::getenv(variable);
	// The null test must come first, as getenv returns null for an unset variable; the result is a
	// copy, which later changes to the environment leave alone.
	return value != nullptr && *value != '\0' ? value : fallback;
}

} // namespace

// Filled during dynamic initialisation, so a global's initialiser in another source file may run
// before these hold anything.
const std::vector<std::string> all_programs = words_of(PROGRAM_NAMES);
const std::vector<std::string> short_output_programs = words_of(SHORT_OUTPUT_PROGRAM_NAMES);
const std::string quickest_program = QUICKEST_PROGRAM_NAME;

bool has_short_output(const std::string &name)
{
	return std::find(short_output_programs.begin(), short_output_programs.end(), name) !=
	       short_output_programs.end();
}

std::string program_file(const std::string &name)
{
	// With PROGRAM_DIR=build and PROGRAM_SUFFIX=.exe, partition16 becomes build/partition16.exe.
	return setting("PROGRAM_DIR", PROGRAM_DEFAULT_DIR) + "/" + name + setting("PROGRAM_SUFFIX", "");
}

std::vector<std::string> launcher_words()
{
	// lost_at_start() takes a non-empty list to mean that a launcher is in use.
	return words_of(setting("PROGRAM_LAUNCHER", ""));
}

bool crlf_line_endings()
{
	// The match is exact: "CRLF" counts as lf.
	return setting("PROGRAM_LINE_ENDINGS", "lf") == "crlf";
}

std::string launcher_report()
{
	// Terminal::error_output() drops lines that begin with this, and tests for empty first, since
	// an empty prefix would match every line.
	return setting("PROGRAM_LAUNCHER_REPORT", "");
}

bool terminal_behind_console()
{
	return setting("PROGRAM_TERMINAL", "direct") == "console";
}

std::string launch_log()
{
	return setting("PROGRAM_LAUNCH_LOG", "");
}

std::string output_folder()
{
	return setting("PROGRAM_OUTPUT_FOLDER", "");
}
