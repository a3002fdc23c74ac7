/*
 * fastest_run.cpp - the fastest of the runs timed, and its judgement.
 */
#include "fastest_run.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

/* Seconds as a person reads them (0.1, not GoogleTest's 0.10000000000000001). */
std::string seconds_text(double seconds)
{
	std::ostringstream text;
	text << seconds << " s";
	return text.str();
}

} // namespace

void FastestRun::add(double seconds)
{
	if (runs_ == 0 || seconds < fastest_)
		fastest_ = seconds;
	runs_++;
}

bool FastestRun::under(double bound) const
{
	return runs_ > 0 && fastest_ < bound;
}

testing::AssertionResult FastestRun::within(double bound) const
{
	if (runs_ == 0)
		return testing::AssertionFailure() << "no run was timed";
	if (fastest_ < bound)
		return testing::AssertionSuccess();
	return testing::AssertionFailure() << "the fastest of " << runs_ << " runs took " << seconds_text(fastest_)
					   << ", not less than " << seconds_text(bound);
}
