/*
 * subsets36_test.cpp - the listing of every set of six distinct numbers
 * from 0..35 with sum 105.
 *
 * Every line is parsed back into its six numbers and checked for itself;
 * the whole listing is held against a count by dynamic programming.
 */
#include "harness/listing.h"
#include "harness/reference.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <numeric>

namespace {

using Set = std::array<int, 6>;

const LineShape line_shape("^" + whole_number + " : (?:" + whole_number + " ){6}$");

/* The lines end with the last newline; the closing line follows. */
Listing parse(const std::string &out)
{
	size_t end = out.rfind('\n');
	return parse_listing(out, 0, end == std::string::npos ? 0 : end + 1, line_shape, 7);
}

Set set_of(const std::vector<int> &numbers)
{
	Set set{};
	std::copy(numbers.begin() + 1, numbers.end(), set.begin());
	return set;
}

std::string text_of(const Set &set)
{
	std::string text;
	for (int n : set)
		text += std::to_string(n) + " ";
	return text;
}

class Subsets36 : public ProgramListing<Set> {
protected:
	Subsets36() : ProgramListing("subsets36", parse, set_of) {}
};

TEST_F(Subsets36, EveryLineHasTheExactShapeAndARunningNumber)
{
	EXPECT_TRUE(numbered_from_one(listing, line_shape));
}

TEST_F(Subsets36, EveryLineIsSixAscendingNumbersWithSum105)
{
	for (size_t i = 0; i < solutions.size(); i++) {
		const Set &set = solutions[i];
		ASSERT_GE(set.front(), 0) << listing.lines[i];
		ASSERT_LE(set.back(), 35) << listing.lines[i];
		ASSERT_TRUE(std::adjacent_find(set.begin(), set.end(), std::greater_equal<int>()) == set.end())
			<< listing.lines[i];
		ASSERT_EQ(std::accumulate(set.begin(), set.end(), 0), 105) << listing.lines[i];
	}
}

/* Strictly ascending lines: in lexicographic order, and none twice. */
TEST_F(Subsets36, LinesStrictlyAscend)
{
	for (size_t i = 1; i < solutions.size(); i++)
		ASSERT_LT(solutions[i - 1], solutions[i]) << listing.lines[i];
}

TEST_F(Subsets36, ListsTheKnownSets)
{
	ASSERT_GE(solutions.size(), 12u);
	const char *const first_four[] = { "0 1 2 33 34 35 ", "0 1 3 32 34 35 ", "0 1 4 31 34 35 ",
					   "0 1 4 32 33 35 " };
	for (size_t i = 0; i < 4; i++)
		EXPECT_EQ(listing.lines[i], std::to_string(i + 1) + " : " + first_four[i]);

	size_t last = solutions.size() - 1;
	EXPECT_EQ(text_of(solutions[last]), "15 16 17 18 19 20 ");
	/* The ten before the last: the sets whose smallest number is 14. */
	EXPECT_EQ(text_of(solutions[last - 10]), "14 15 16 17 18 25 ");
	EXPECT_EQ(text_of(solutions[last - 1]), "14 16 17 18 19 21 ");
	EXPECT_EQ(solutions[last - 11][0], 13);
}

TEST_F(Subsets36, CountsBySmallestNumber)
{
	std::map<int, int> by_smallest;
	for (const Set &set : solutions)
		by_smallest[set[0]]++;
	const std::map<int, int> known = { { 10, 603 }, { 11, 321 }, { 12, 141 }, { 13, 47 }, { 14, 10 }, { 15, 1 } };
	for (const auto &[smallest, count] : known)
		EXPECT_EQ(by_smallest[smallest], count) << "sets with smallest number " << smallest;
	EXPECT_EQ(by_smallest.rbegin()->first, 15);
}

/* The closing line follows the last newline at once and ends without one. */
TEST_F(Subsets36, ClosesWithTheCount)
{
	EXPECT_EQ(listing.rest, " ******  " + std::to_string(listing.lines.size()) + "  ******");
}

TEST_F(Subsets36, ListsEverySet)
{
	EXPECT_EQ(static_cast<std::int64_t>(solutions.size()), count_subsets(35, 6, 105));
}

} // namespace
