/*
 * deadline.h - the one way the harness waits for something: a deadline,
 * and a loop that asks until a state holds or the deadline has passed.
 * The limits themselves are in limits.h.
 */
#ifndef DEADLINE_H
#define DEADLINE_H

#include <chrono>
#include <functional>

using Clock = std::chrono::steady_clock;
double seconds_since(Clock::time_point start);

/* A moment seconds from when it is made. */
class Deadline {
public:
	explicit Deadline(double seconds);
	bool passed() const { return Clock::now() >= end_; }
	/* The seconds left until it passes; 0 once it has. */
	double seconds_left() const;

private:
	Clock::time_point end_;
};

/*
 * Ask holds() until it is true, and between two askings call
 * look_again(), which reads, polls or sleeps a little; false once the
 * deadline has passed without holds().
 */
bool comes_true(const Deadline &deadline, const std::function<bool()> &holds,
		const std::function<void()> &look_again);

/* A look_again() that only sleeps seconds. */
std::function<void()> pausing(double seconds);

#endif
