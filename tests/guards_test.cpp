/*
 * guards_test.cpp - the harness's own guards, on made-up inputs whose
 * answer is known: the comparison of terminal settings, the checks of how
 * a program ended, the fastest of a few timed runs, and the stream of
 * signals that tells a race round raced.  Each is the one check of what
 * it guards, so a guard that lets a wrong answer through passes a faulty
 * program in every case that leans on it.  No program runs here.
 */
#include "harness/deadline.h"
#include "harness/ending.h"
#include "harness/fastest_run.h"
#include "harness/limits.h"
#include "harness/signal_stream.h"
#include "harness/table.h"
#include "harness/terminal_settings.h"

#include <csignal>
#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <termios.h>

namespace {

/* Settings as a user's terminal may have them, each field with something in it. */
struct termios users_terminal()
{
	struct termios settings {};
	settings.c_iflag = ICRNL | IXON;
	settings.c_oflag = OPOST | ONLCR;
	settings.c_cflag = CREAD | CS8;
	settings.c_lflag = ISIG | ICANON | ECHO | ECHOE | IEXTEN;
	settings.c_cc[VINTR] = 3;
	settings.c_cc[VQUIT] = 28;
	settings.c_cc[VSUSP] = 26;
	settings.c_cc[VWERASE] = 23;
	settings.c_cc[VMIN] = 1;
	settings.c_cc[VTIME] = 0;
	return settings;
}

TEST(HarnessSettings, TheSameSettingsAreTheSame)
{
	EXPECT_TRUE(same_settings(users_terminal(), users_terminal()));
}

/* One flag of one field turned over, and how the failure must name it. */
struct FlagChange {
	const char *name;
	tcflag_t termios::*field;
	tcflag_t flag;
	const char *told;
};

const FlagChange flag_changes[] = {
	{ "input_flag_lost", &termios::c_iflag, ICRNL, "c_iflag lost ICRNL" },
	{ "output_flag_lost", &termios::c_oflag, ONLCR, "c_oflag lost ONLCR" },
	{ "control_flag_gained", &termios::c_cflag, HUPCL, "c_cflag gained HUPCL" },
	{ "local_flag_lost", &termios::c_lflag, ECHO, "c_lflag lost ECHO" },
	{ "local_flag_gained", &termios::c_lflag, TOSTOP, "c_lflag gained TOSTOP" },
	/* A character size: bits with no name of their own. */
	{ "unnamed_bits", &termios::c_cflag, CS8 ^ CS7, "c_cflag bits" },
};

class SettingsFlag : public Table<FlagChange> {};

TEST_P(SettingsFlag, DifferAndTheFlagIsNamed)
{
	struct termios changed = users_terminal();
	changed.*row().field ^= row().flag;
	testing::AssertionResult result = same_settings(changed, users_terminal());
	ASSERT_FALSE(result) << "settings that differ in " << row().told << " are taken as the same";
	EXPECT_NE(std::string(result.message()).find(row().told), std::string::npos)
		<< "the message does not say " << row().told << ": " << result.message();
}

INSTANTIATE_HARNESS_TABLE(SettingsFlag, harness_rows(flag_changes));

/* One control character changed, and how the failure must name it. */
struct CharacterChange {
	const char *name;
	size_t index;
	cc_t value;
	std::string told;
};

const CharacterChange character_changes[] = {
	{ "min", VMIN, 0, "c_cc[VMIN] 0, not 1" },
	{ "suspend_key", VSUSP, 0, "c_cc[VSUSP] 0, not 26" },
	/* One the comparison has no name for, told by its index. */
	{ "word_erase_key", VWERASE, 0, "c_cc[" + std::to_string(VWERASE) + "] 0, not 23" },
};

class SettingsCharacter : public Table<CharacterChange> {};

TEST_P(SettingsCharacter, DifferAndTheCharacterIsNamed)
{
	struct termios changed = users_terminal();
	changed.c_cc[row().index] = row().value;
	testing::AssertionResult result = same_settings(changed, users_terminal());
	ASSERT_FALSE(result) << "settings that differ in " << row().told << " are taken as the same";
	EXPECT_NE(std::string(result.message()).find(row().told), std::string::npos)
		<< "the message does not say " << row().told << ": " << result.message();
}

INSTANTIATE_HARNESS_TABLE(SettingsCharacter, harness_rows(character_changes));

/* An ending, and what the two checks of it must answer. */
struct EndingCase {
	const char *name;
	Ending ending;
	/* Asked of killed_by. */
	int signal_number;
	bool killed_by_it;
	bool exited_zero;
};

const EndingCase endings[] = {
	{ "exit_status_zero", { true, 0, 0 }, SIGTERM, false, true },
	{ "exit_status_one", { true, 1, 0 }, SIGTERM, false, false },
	{ "sigterm", { false, -1, SIGTERM }, SIGTERM, true, false },
	{ "sighup", { false, -1, SIGHUP }, SIGHUP, true, false },
	{ "sigint_not_sigterm", { false, -1, SIGINT }, SIGTERM, false, false },
	{ "sighup_not_sigterm", { false, -1, SIGHUP }, SIGTERM, false, false },
	{ "sigquit_not_sigterm", { false, -1, SIGQUIT }, SIGTERM, false, false },
	{ "sigterm_not_sighup", { false, -1, SIGTERM }, SIGHUP, false, false },
	{ "not_ended", { false, -1, 0 }, SIGTERM, false, false },
};

class ProgramEnding : public Table<EndingCase> {};

TEST_P(ProgramEnding, IsJudgedAsItCame)
{
	testing::AssertionResult killed = killed_by(row().ending, row().signal_number);
	EXPECT_EQ(static_cast<bool>(killed), row().killed_by_it) << killed.message();
	testing::AssertionResult exited = exited_with_status_zero(row().ending);
	EXPECT_EQ(static_cast<bool>(exited), row().exited_zero) << exited.message();
}

INSTANTIATE_HARNESS_TABLE(ProgramEnding, harness_rows(endings));

/* The times of a few runs, and how the fastest must be judged against a bound. */
struct TimedRunsCase {
	const char *name;
	std::vector<double> runs;
	double bound;
	bool within;
	/* What the failure must say; empty when within. */
	const char *told;
};

const TimedRunsCase timed_runs[] = {
	{ "no_run", {}, 0.05, false, "no run was timed" },
	{ "one_fast_run", { 0.01 }, 0.05, true, "" },
	{ "fastest_of_three", { 0.2, 0.01, 0.3 }, 0.05, true, "" },
	{ "all_slow", { 0.2, 0.1 }, 0.05, false, "took 0.1 s" },
	{ "at_the_bound", { 0.05 }, 0.05, false, "took 0.05 s" },
};

class TimedRuns : public Table<TimedRunsCase> {};

TEST_P(TimedRuns, IsJudgedAgainstTheBound)
{
	FastestRun timed;
	for (double seconds : row().runs)
		timed.add(seconds);
	EXPECT_EQ(timed.runs(), static_cast<int>(row().runs.size()));
	EXPECT_EQ(timed.under(row().bound), row().within);
	testing::AssertionResult result = timed.within(row().bound);
	ASSERT_EQ(static_cast<bool>(result), row().within) << result.message();
	EXPECT_NE(std::string(result.message()).find(row().told), std::string::npos)
		<< "the message does not say " << row().told << ": " << result.message();
}

INSTANTIATE_HARNESS_TABLE(TimedRuns, harness_rows(timed_runs));

/* A stream of signals against a program that takes this many before it has ended. */
struct Stream {
	const char *name;
	int taken;
};

const Stream streams[] = {
	{ "ended_before_the_first", 0 },
	{ "ended_after_one", 1 },
	{ "ended_after_many", 100 },
};

class SignalStream : public Table<Stream> {};

/* As many sent as taken, and none after the first refusal. */
TEST_P(SignalStream, CountsWhatWasSent)
{
	int asked = 0;
	int sent = send_until_refused([&] { return asked++ < row().taken; }, settle_seconds);
	EXPECT_EQ(sent, row().taken);
	EXPECT_EQ(asked, row().taken + 1) << "the stream went on after a refusal, or stopped before it";
}

INSTANTIATE_HARNESS_TABLE(SignalStream, harness_rows(streams));

/* A program that takes every signal: the stream ends when its time has passed. */
TEST(HarnessSignalStream, EndsOnceItsTimeHasPassed)
{
	const double seconds = 0.01;
	Clock::time_point start = Clock::now();
	EXPECT_GT(send_until_refused([] { return true; }, seconds), 0);
	EXPECT_GE(seconds_since(start), seconds);
}

} // namespace
