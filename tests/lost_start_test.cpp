/*
 * lost_start_test.cpp - the harness's second start of a run that its
 * launcher lost (run.cpp): a run whose launcher ended it with not a byte
 * written is started once more, and only such a run, so that a program
 * that ran and failed fails its case however its launcher behaves.  Each
 * row wraps the suite's own launcher in a stand-in that behaves as the
 * row says, and counts the starts by the record of the programs started
 * (PROGRAM_LAUNCH_LOG).
 */
#include "harness/descriptor.h"
#include "harness/expected_output.h"
#include "harness/run.h"
#include "harness/table.h"
#include "harness/text.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Launcher {
	const char *name;
	/*
	 * The stand-in's shell commands before it runs "$@", the suite's
	 * launcher and the program; FIRST is set on its first start.
	 */
	const char *script;
	int starts;
	/* How the run that the case judges ends: -1 for killed by SIGKILL. */
	int exit_status;
};

const Launcher launchers[] = {
	{ "lost_once", "[ -z \"$FIRST\" ] || exit 1", 2, 0 },
	{ "lost_once_with_status_zero", "[ -z \"$FIRST\" ] || exit 0", 2, 0 },
	{ "lost_every_time", "exit 1", 2, 1 },
	{ "ran_then_failed", "\"$@\"; exit 3", 1, 3 },
	{ "first_ran_then_failed", "[ -z \"$FIRST\" ] || { \"$@\"; exit 3; }", 1, 3 },
	{ "said_why_and_failed", "[ -z \"$FIRST\" ] || { echo lost >&2; exit 1; }", 1, 1 },
	{ "killed", "[ -z \"$FIRST\" ] || kill -KILL $$", 1, -1 },
};

/* An environment variable set for the case, as it was afterwards. */
class Setting {
public:
	Setting(const char *variable, const std::string &value) : variable_(variable)
	{
		const char *old = std::getenv(variable);
		had_ = old != nullptr;
		old_ = had_ ? old : "";
		setenv(variable, value.c_str(), 1);
	}
	~Setting()
	{
		if (had_)
			setenv(variable_, old_.c_str(), 1);
		else
			unsetenv(variable_);
	}
	Setting(const Setting &) = delete;
	Setting &operator=(const Setting &) = delete;

private:
	const char *variable_;
	bool had_;
	std::string old_;
};

std::string text_of(const std::string &path)
{
	std::ifstream file(path);
	return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class LostStart : public Table<Launcher> {};

TEST_P(LostStart, IsStartedOnceMoreAndNoOtherRun)
{
	const std::string &expected = output_of(quickest_program);
	char folder_name[] = "/tmp/lost-start-XXXXXX";
	if (mkdtemp(folder_name) == nullptr)
		setup_failed("mkdtemp");
	std::string folder = folder_name;
	std::string launcher = folder + "/launcher";
	std::string launches = folder + "/launches";
	{
		std::ofstream script(launcher);
		script << "#!/bin/sh\n"
		       << "FIRST=; mkdir '" << folder << "/started' 2>/dev/null && FIRST=1\n"
		       << row().script << "\nexec \"$@\"\n";
	}
	chmod(launcher.c_str(), 0755);
	std::string words = launcher;
	for (const std::string &word : launcher_words())
		words += " " + word;

	/*
	 * What the harness says of the run is kept out of the case's record,
	 * where CI's judges would take it for a start the suite's launcher
	 * lost, and judged here.
	 */
	RunResult run;
	std::string said;
	{
		Setting launched_by("PROGRAM_LAUNCHER", words);
		Setting recorded_in("PROGRAM_LAUNCH_LOG", launches);
		testing::internal::CaptureStderr();
		run = run_program(quickest_program);
		said = testing::internal::GetCapturedStderr();
	}
	std::string starts = text_of(launches);
	EXPECT_EQ(std::count(starts.begin(), starts.end(), '\n'), row().starts) << "started:\n" << starts;
	bool said_again = said.find(": started again: ") != std::string::npos;
	EXPECT_EQ(said_again, row().starts == 2) << "the harness said:\n" << said;
	if (row().exit_status < 0) {
		EXPECT_TRUE(killed_by(run.ending, SIGKILL));
	} else {
		EXPECT_TRUE(run.ending.exited) << "the run was ended by signal " << run.ending.signal;
		EXPECT_EQ(run.ending.exit_status, row().exit_status);
	}
	if (row().exit_status == 0) {
		EXPECT_TRUE(same_text(run.out, expected));
	}
	for (const char *file : { "/started", "/launches", "/launcher" })
		unlink((folder + file).c_str());
	rmdir((folder + "/started").c_str());
	rmdir(folder.c_str());
}

INSTANTIATE_HARNESS_TABLE(LostStart, harness_rows(launchers));

} // namespace
