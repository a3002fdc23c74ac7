/*
 * fastest_run.h - a time judged on the fastest of a few runs: a busy
 * machine can only slow a run down, so the fastest tells the most about
 * the program.  No run timed is a failure, never a time of its own.
 */
#ifndef FASTEST_RUN_H
#define FASTEST_RUN_H

namespace testing {
class AssertionResult;
}

class FastestRun {
public:
	/* One more run, which took seconds. */
	void add(double seconds);
	int runs() const { return runs_; }
	/* True once a run has taken less than bound, so that no more are needed. */
	bool under(double bound) const;
	/* The fastest run took less than bound; else how long it took, or that no run was timed. */
	testing::AssertionResult within(double bound) const;

private:
	int runs_ = 0;
	double fastest_ = 0;
};

#endif
