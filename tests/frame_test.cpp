/*
 * frame_test.cpp - the run frame every program shares, where it does not
 * wait: one end at the terminal and the other not, no terminal at all,
 * arguments ignored, and output faults that change neither the exit
 * status nor standard error.  The wait itself, at a terminal, is
 * terminal_wait_test.cpp's.
 *
 * Each case runs for every program, as a table.  OneEndAtTerminal needs a
 * pseudo-terminal, but judges only what shows where a launcher's console
 * stands in between (the Windows programs under Wine), so it runs there
 * too; the others need none.
 */
#include "harness/expected_output.h"
#include "harness/pseudo_terminal_case.h"
#include "harness/run.h"
#include "harness/table.h"
#include "harness/terminal.h"
#include "harness/terminal_checks.h"
#include "harness/text.h"

#include <gtest/gtest.h>
#include <string>

#include <unistd.h>

namespace {

/*
 * One end at the terminal and the other not: nobody is there both to see
 * the output and to press a key, so there is no wait.  On Windows the null
 * device counts as a character device too, so the frame must ask whether
 * each end is a console.
 */
struct HalfTerminal {
	const char *name;
	End input;
	End output;
};

const HalfTerminal half_terminals[] = {
	{ "output_to_file", End::terminal, End::file },
	{ "output_to_null_device", End::terminal, End::null_device },
	{ "input_from_null_device", End::null_device, End::terminal },
};

class OneEndAtTerminal : public Table<HalfTerminal, PseudoTerminalCase> {};

/* The program ends by itself, with status 0, its whole output where it was sent. */
TEST_P(OneEndAtTerminal, NoWait)
{
	const HalfTerminal &ends = row();
	const std::string &expected = output_of(program());
	const bool console = terminal_behind_console();
	if (console && ends.output == End::terminal && !has_short_output(program()))
		GTEST_SKIP() << "the launcher's console draws long output slowly; the frame is the same code in all the programs";
	TerminalOptions options;
	options.input = ends.input;
	options.output = ends.output;
	Terminal terminal(program(), options);

	/* Once the output is complete, the end comes within seconds. */
	double end_seconds = settle_seconds;
	if (ends.output == End::file) {
		ASSERT_TRUE(terminal.wait_for_file_output(expected.size()))
			<< "the output did not come; " << same_text(terminal.file_output(), expected).message();
	} else if (ends.output == End::terminal && console) {
		ASSERT_TRUE(comes_to_show(terminal, visible(expected)));
	} else if (ends.output == End::terminal) {
		ASSERT_TRUE(terminal.read_until_screen_ends_with(on_screen(expected)))
			<< "the output did not come; " << same_text(terminal.screen(), on_screen(expected)).message();
	} else {
		/* Written where nobody can see it: the whole run's time. */
		end_seconds = search_seconds;
	}
	ASSERT_TRUE(terminal.wait_for_exit(end_seconds)) << "the program waits for a key";
	EXPECT_TRUE(exited_with_status_zero(terminal.ending()));

	if (ends.output == End::file) {
		EXPECT_TRUE(same_text(terminal.file_output(), expected));
	}
	std::string shown = ends.output == End::terminal ? expected : "";
	if (console) {
		EXPECT_TRUE(same_text(visible(terminal.screen()), visible(shown)));
	} else {
		EXPECT_TRUE(same_text(terminal.screen(), on_screen(shown)));
		EXPECT_TRUE(same_settings(terminal.settings(), terminal.user_settings()))
			<< "the terminal's settings were left changed";
	}
	EXPECT_EQ(terminal.error_output(), "");
}

INSTANTIATE_PROGRAM_TABLE(OneEndAtTerminal, every_program_with(half_terminals));

struct Redirection {
	const char *name;
	Input input;
	Output output;
};

const Redirection redirections[] = {
	{ "null_input", Input::null_device, Output::pipe },
	{ "piped_input", Input::pipe_with_data, Output::pipe },
	{ "file_output", Input::null_device, Output::file },
};

class Redirected : public Table<Redirection> {};

/* Without a terminal the program writes its bytes, reads nothing and ends. */
TEST_P(Redirected, RunsThroughWithoutReadingInput)
{
	RunOptions options;
	options.input = row().input;
	options.output = row().output;
	options.input_data = "a key\nand a line\n";
	RunResult run = run_program(program(), options);

	ASSERT_FALSE(run.timed_out) << "the program waited without a terminal";
	EXPECT_TRUE(exited_with_status_zero(run.ending));
	EXPECT_TRUE(same_text(run.out, output_of(program())));
	EXPECT_EQ(run.err, "");
	if (options.input == Input::pipe_with_data) {
		EXPECT_EQ(run.unread, options.input_data) << "the program read its input";
	}
}

INSTANTIATE_PROGRAM_TABLE(Redirected, every_program_with(redirections));

class Frame : public EachProgram<> {};

/* Arguments are not read: every byte is as without them. */
TEST_P(Frame, ArgumentsChangeNothing)
{
	RunOptions options;
	options.arguments = { "-h", "--help", "1", "", "two words" };
	RunResult run = run_program(program(), options);
	EXPECT_TRUE(exited_with_status_zero(run.ending));
	EXPECT_TRUE(same_text(run.out, output_of(program())));
	EXPECT_EQ(run.err, "");
}

INSTANTIATE_PROGRAM_TABLE(Frame, all_programs);

struct Fault {
	const char *name;
	Output output;
};

const Fault faults[] = {
	{ "closed", Output::closed },
	{ "full_device", Output::full_device },
	{ "broken_pipe", Output::broken_pipe },
};

class OutputFault : public Table<Fault> {};

/* A failed write changes nothing: the run ends with 0 and says nothing. */
TEST_P(OutputFault, LeavesStatusZeroAndStderrEmpty)
{
	RunOptions options;
	options.output = row().output;
	/* Linux and the BSDs have it; macOS has not. */
	if (options.output == Output::full_device && access("/dev/full", W_OK) != 0)
		GTEST_SKIP() << "this system has no /dev/full, the device on which every write fails";
	RunResult run = run_program(program(), options);
	ASSERT_FALSE(run.timed_out) << "the program did not end within " << search_seconds << " s";
	EXPECT_TRUE(exited_with_status_zero(run.ending));
	EXPECT_EQ(run.err, "");
}

INSTANTIATE_PROGRAM_TABLE(OutputFault, every_program_with(faults));

} // namespace
