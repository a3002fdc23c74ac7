/*
 * terminal_checks.cpp - the checks at a terminal that several suites
 * make.
 */
#include "terminal_checks.h"

#include "text.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

struct termios key_wait_settings(struct termios user_settings)
{
	user_settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
	user_settings.c_iflag &= ~static_cast<tcflag_t>(IXON);
	user_settings.c_cc[VMIN] = 1;
	user_settings.c_cc[VTIME] = 0;
	return user_settings;
}

/*
 * Some of the settings a Linux terminal forgives: Ctrl-V acts there only
 * in canonical mode, and a one-byte read returns after one byte whatever
 * VMIN and VTIME say; the BSD and macOS drivers take Ctrl-V as
 * literal-next while IEXTEN is on, in any mode.
 */
void expect_key_wait_settings(const struct termios &waiting, const struct termios &user_settings)
{
	EXPECT_FALSE(waiting.c_lflag & ECHO) << "keys are echoed during the wait";
	EXPECT_FALSE(waiting.c_lflag & ICANON) << "the wait waits for Enter";
	EXPECT_FALSE(waiting.c_lflag & ISIG) << "Ctrl-C, Ctrl-Z and Ctrl-\\ send signals during the wait";
	EXPECT_FALSE(waiting.c_lflag & IEXTEN) << "Ctrl-V takes the next key literally during the wait";
	EXPECT_FALSE(waiting.c_iflag & IXON) << "Ctrl-S and Ctrl-Q stop and start the output during the wait";
	EXPECT_EQ(waiting.c_cc[VMIN], 1) << "the key read does not return after one byte";
	EXPECT_EQ(waiting.c_cc[VTIME], 0) << "the key read gives up after a time";
	EXPECT_TRUE(same_settings(waiting, key_wait_settings(user_settings)))
		<< "the wait's settings are not the user's with just these changed";
}

double processor_seconds_while_waiting(const std::function<double()> &cpu_seconds)
{
	double before = cpu_seconds();
	std::this_thread::sleep_for(std::chrono::duration<double>(idle_watch_seconds));
	double after = cpu_seconds();
	return before < 0 || after < 0 ? -1 : after - before;
}

void expect_run_ended_by_the_key(Terminal &terminal, const std::string &expected_screen,
				 const struct termios &user_settings)
{
	ASSERT_TRUE(terminal.wait_for_exit()) << "the key did not end the wait";
	EXPECT_TRUE(exited_with_status_zero(terminal.ending()));
	EXPECT_TRUE(same_text(terminal.screen(), expected_screen)) << "the key was echoed or more was written";
	EXPECT_EQ(terminal.queued_input(), 0) << "the rest of the key is left for the shell";
	EXPECT_TRUE(same_settings(terminal.settings(), user_settings)) << "terminal settings left changed";
	/* Apart from the count, what a shell reading next would be given. */
	EXPECT_EQ(terminal.left_for_next_reader(), "") << "the shell reads the rest of the key";
	EXPECT_EQ(terminal.error_output(), "");
}

testing::AssertionResult comes_to_show(Terminal &terminal, const std::string &shown)
{
	VisibleText screen_text;
	if (terminal.read_until_screen_shows(
		    [&](const std::string &screen) { return screen_text.of(screen) == shown; }))
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "the output did not come; what shows: "
					   << same_text(visible(terminal.screen()), shown).message();
}
