/*
 * ending.h - how a program ended, by exit with a status or by a signal,
 * and the checks of it that the cases make.
 */
#ifndef ENDING_H
#define ENDING_H

namespace testing {
class AssertionResult;
}

struct Ending {
	bool exited = false;	/* by exit, not by a signal */
	int exit_status = -1;	/* when exited */
	int signal = 0;		/* when killed by a signal */
};

/* Ended by exit, not by a signal, with status 0; else how it did end. */
testing::AssertionResult exited_with_status_zero(const Ending &ending);

/* Killed by the signal signal_number; else how it did end. */
testing::AssertionResult killed_by(const Ending &ending, int signal_number);

#endif
