/*
 * ending.cpp - the checks of a program's end, each saying how it ended
 * when that is not as expected.
 */
#include "ending.h"

#include <gtest/gtest.h>
#include <string>

#include <string.h>

namespace {

// The exit is looked at first, so the signal is named only for a program that did not exit; a
// default Ending, with neither set, has not ended.
std::string told(const Ending &ending)
{
	if (ending.exited)
		return "exited with status " + std::to_string(ending.exit_status);
	if (ending.signal != 0)
		return "ended by signal " + std::to_string(ending.signal) + " (" + strsignal(ending.signal) + ")";
	return "has not ended";
}

} // namespace

testing::AssertionResult exited_with_status_zero(const Ending &ending)
{
	if (ending.exited && ending.exit_status == 0)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "the program " << told(ending) << ", not by exit with status 0";
}

testing::AssertionResult killed_by(const Ending &ending, int signal_number)
{
	// Only death by the signal itself counts: a program that catches SIGTERM (15) and exits with
	// status 143 fails here, and the message gives that status.
	if (!ending.exited && ending.signal == signal_number)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "the program " << told(ending) << ", not by signal " << signal_number
					   << " (" << strsignal(signal_number) << ")";
}
