/*
 * text_test.cpp - the harness's own comparison of texts, same_text, on
 * small texts whose answer is known: every case that compares a
 * program's output rests on it, so a comparison that lets a longer or a
 * shorter text through would pass a program that writes too much or too
 * little.  No program runs here; the suite's name says it is the harness
 * under test.
 */
#include "harness/table.h"
#include "harness/text.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Comparison {
	const char *name;
	std::string actual;
	std::string expected;
	bool same;
	/* Where the texts first differ, as the message must say it; empty when they are the same. */
	const char *where;
};

const Comparison comparisons[] = {
	{ "equal", "abc\ndef\n", "abc\ndef\n", true, "" },
	{ "both_empty", "", "", true, "" },
	{ "extra_tail", "abc\ndef\nmore", "abc\ndef\n", false, "line 3, column 1" },
	{ "missing_tail", "abc\nde", "abc\ndef\n", false, "line 2, column 3" },
	{ "empty_actual", "", "abc", false, "line 1, column 1" },
	{ "nothing_expected", "x", "", false, "line 1, column 1" },
	{ "first_byte", "Xbc\ndef\n", "abc\ndef\n", false, "line 1, column 1" },
	{ "last_byte", "abc\ndef\r", "abc\ndef\n", false, "line 2, column 4" },
	{ "nul_byte", std::string("ab\0d", 4), std::string("ab\0c", 4), false, "line 1, column 4" },
};

class SameText : public Table<Comparison> {};

TEST_P(SameText, JudgesAndTellsWhereTheTextsDiffer)
{
	const Comparison &comparison = row();
	testing::AssertionResult result = same_text(comparison.actual, comparison.expected);
	EXPECT_EQ(static_cast<bool>(result), comparison.same) << result.message();
	if (!comparison.same) {
		std::string message = result.message();
		EXPECT_NE(message.find(comparison.where), std::string::npos)
			<< "the message does not say " << comparison.where << ": " << message;
		std::string lengths = "(lengths " + std::to_string(comparison.actual.size()) + " and " +
				      std::to_string(comparison.expected.size()) + " bytes)";
		EXPECT_NE(message.find(lengths), std::string::npos) << "the message does not say " << lengths << ": " << message;
	}
}

INSTANTIATE_HARNESS_TABLE(SameText, harness_rows(comparisons));

} // namespace
