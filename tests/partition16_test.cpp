/*
 * partition16_test.cpp - the listing of every split of 0..15 into four
 * groups of four with sum 30.
 *
 * Every line is parsed back into its four groups and checked for itself
 * (a partition, in canonical form, in order); the whole listing is held
 * against an exact cover counted here by other means.
 */
#include "harness/listing.h"
#include "harness/reference.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <numeric>
#include <set>

namespace {

const std::string closing_text = "\nNumber of solutions: 392 ";

using Partition = std::array<std::array<int, 4>, 4>;

const std::string group = "(?:" + whole_number + " ){4}";
const LineShape line_shape("^" + whole_number + ": \\( " + group + "\\)  \\(" + group + "\\)  \\(" + group + "\\)  \\(" +
			    group + "\\)$");

/* The lines end with the last ")\n"; the closing text follows. */
Listing parse(const std::string &out)
{
	size_t end = out.rfind(")\n");
	return parse_listing(out, 0, end == std::string::npos ? 0 : end + 2, line_shape, 17);
}

/* A line's sixteen numbers after the running number, group by group. */
Partition partition_of(const std::vector<int> &numbers)
{
	Partition partition{};
	for (size_t g = 0; g < 4; g++)
		for (size_t k = 0; k < 4; k++)
			partition[g][k] = numbers[1 + 4 * g + k];
	return partition;
}

class Partition16 : public ProgramListing<Partition> {
protected:
	Partition16() : ProgramListing("partition16", parse, partition_of) {}
};

TEST_F(Partition16, EveryLineHasTheExactShapeAndARunningNumber)
{
	EXPECT_EQ(listing.lines.size(), 392u);
	EXPECT_TRUE(numbered_from_one(listing, line_shape));
}

TEST_F(Partition16, EveryLineIsACanonicalPartitionIntoGroupsOfThirty)
{
	for (size_t i = 0; i < solutions.size(); i++) {
		const Partition &p = solutions[i];
		std::vector<int> all;
		for (size_t g = 0; g < 4; g++) {
			int sum = 0;
			for (int member : p[g])
				sum += member;
			ASSERT_EQ(sum, 30) << listing.lines[i];
			ASSERT_TRUE(std::is_sorted(p[g].begin(), p[g].end()) &&
				    std::adjacent_find(p[g].begin(), p[g].end()) == p[g].end())
				<< listing.lines[i];
			if (g > 0) {
				ASSERT_LT(p[g - 1][0], p[g][0]) << listing.lines[i];
			}
			all.insert(all.end(), p[g].begin(), p[g].end());
		}
		ASSERT_EQ(p[0][0], 0) << listing.lines[i];
		std::sort(all.begin(), all.end());
		std::vector<int> zero_to_fifteen(16);
		std::iota(zero_to_fifteen.begin(), zero_to_fifteen.end(), 0);
		ASSERT_EQ(all, zero_to_fifteen) << "not a partition of 0..15: " << listing.lines[i];
	}
}

/* Strictly ascending lines of canonical forms: no partition comes twice. */
TEST_F(Partition16, LinesStrictlyAscend)
{
	for (size_t i = 1; i < solutions.size(); i++)
		ASSERT_LT(solutions[i - 1], solutions[i]) << listing.lines[i];
}

TEST_F(Partition16, ListsTheKnownLines)
{
	const std::pair<size_t, const char *> known[] = {
		{ 1, "1: ( 0 1 14 15 )  (2 3 12 13 )  (4 5 10 11 )  (6 7 8 9 )" },
		{ 2, "2: ( 0 1 14 15 )  (2 3 12 13 )  (4 6 9 11 )  (5 7 8 10 )" },
		{ 5, "5: ( 0 1 14 15 )  (2 4 11 13 )  (3 5 10 12 )  (6 7 8 9 )" },
		{ 392, "392: ( 0 9 10 11 )  (1 7 8 14 )  (2 3 12 13 )  (4 5 6 15 )" },
	};
	ASSERT_EQ(listing.lines.size(), 392u);
	for (const auto &[line_number, text] : known)
		EXPECT_EQ(listing.lines[line_number - 1], text);
}

/* Each of the groups of four with 0 and sum 30 is group 1 of some line. */
TEST_F(Partition16, EveryFirstGroupOpensALine)
{
	std::set<std::array<int, 4>> first_groups;
	for (const Partition &p : solutions)
		first_groups.insert(p[0]);
	int groups_with_zero = 0;
	for (std::uint32_t mask : groups_with_sum(16, 4, 30)) {
		if ((mask & 1u) == 0)
			continue;
		groups_with_zero++;
		std::array<int, 4> members{};
		size_t k = 0;
		for (int n = 0; n < 16; n++)
			if (mask & (1u << n))
				members[k++] = n;
		EXPECT_EQ(first_groups.count(members), 1u) << members[1] << " " << members[2] << " " << members[3];
	}
	EXPECT_EQ(groups_with_zero, 19);
	EXPECT_EQ(first_groups.size(), 19u);
}

/* One empty line, then the count and a blank, and no newline. */
TEST_F(Partition16, ClosesWithTheCount)
{
	EXPECT_EQ(listing.rest, closing_text);
}

TEST_F(Partition16, ListsEveryPartition)
{
	EXPECT_EQ(static_cast<std::int64_t>(solutions.size()), count_partitions(16, 4, 30));
}

} // namespace
