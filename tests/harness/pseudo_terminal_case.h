/*
 * pseudo_terminal_case.h - the fixture under every case that runs a
 * program at a pseudo-terminal.  Where the system gives none, the case is
 * skipped with one message saying what is missing and how to get it,
 * not failed at its first step; the cases that need no terminal run as
 * ever.
 */
#ifndef PSEUDO_TERMINAL_CASE_H
#define PSEUDO_TERMINAL_CASE_H

#include "terminal.h"

#include <gtest/gtest.h>
#include <string>

/* A fixture that overrides SetUp calls this one first, and returns if IsSkipped(). */
class PseudoTerminalCase : public testing::Test {
protected:
	void SetUp() override
	{
		const std::string missing = Terminal::missing_pseudo_terminals();
		if (!missing.empty())
			GTEST_SKIP() << missing;
	}
};

#endif
