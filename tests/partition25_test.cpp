/*
 * partition25_test.cpp - the count of the splits of 0..24 into five groups
 * of five with sum 60, held against an exact cover counted here, and that
 * cover held against the manual page.
 */
#include "harness/expected_output.h"
#include "harness/reference.h"

#include <gtest/gtest.h>

namespace {

TEST(Partition25, WritesNothingButTheCountOfAnExactCover)
{
	std::int64_t partitions = count_partitions(25, 5, 60);
	ASSERT_GT(partitions, 0);
	EXPECT_EQ(output_of("partition25"), "\nNumber of solutions: " + std::to_string(partitions) + " ");
}

/*
 * No program runs here: this holds the test's own exact cover, which the
 * case above trusts, against what the manual page's NOTES say of the
 * first groups.  The groups with 0 and sum 60 are the possible first
 * groups; there are 244 of them, from 0 1 12 23 24 to 0 13 14 16 17 (the
 * first groups of the first and last partitions the page names), and each
 * leaves twenty numbers which can still be split.  A failure here is a
 * fault of the reference or of the page, not of partition25.
 */
TEST(Partition25Reference, BearsOutTheManualPageOnTheFirstGroups)
{
	std::vector<std::uint32_t> first_groups;
	for (std::uint32_t mask : groups_with_sum(25, 5, 60))
		if (mask & 1u)
			first_groups.push_back(mask);
	ASSERT_EQ(first_groups.size(), 244u);
	auto mask_of = [](std::initializer_list<int> members) {
		std::uint32_t mask = 0;
		for (int n : members)
			mask |= 1u << n;
		return mask;
	};
	EXPECT_EQ(first_groups.front(), mask_of({ 0, 1, 12, 23, 24 }));
	EXPECT_EQ(first_groups.back(), mask_of({ 0, 13, 14, 16, 17 }));

	for (std::uint32_t first : first_groups)
		EXPECT_GT(count_partitions(25, 5, 60, first), 0)
			<< "first group " << std::hex << first << " completes no partition";
}

} // namespace
