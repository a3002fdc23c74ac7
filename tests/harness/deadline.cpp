/*
 * deadline.cpp - the deadline, and the loop that waits for a state.
 */
#include "deadline.h"

#include <thread>

// Time is measured on a steady clock, and a Deadline fixes its end once, at construction, so that
// the repeated looks of comes_true share one limit.
double seconds_since(Clock::time_point start)
{
	return std::chrono::duration<double>(Clock::now() - start).count();
}

Deadline::Deadline(double seconds)
	: end_(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)))
{
}

double Deadline::seconds_left() const
{
	double left = std::chrono::duration<double>(end_ - Clock::now()).count();
	return left > 0 ? left : 0;
}

bool comes_true(const Deadline &deadline, const std::function<bool()> &holds,
		const std::function<void()> &look_again)
{
	// The state is asked before the deadline, so one that already holds succeeds even with no time
	// left.
	while (!holds()) {
		if (deadline.passed())
			return false;
		look_again();
	}
	return true;
}

std::function<void()> pausing(double seconds)
{
	return [seconds] { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); };
}
