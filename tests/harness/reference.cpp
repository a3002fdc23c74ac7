/*
 * reference.cpp - exact cover of a small number range by equal-sum groups,
 * and a count of fixed-size subsets by their sum.
 *
 * Every group is a bit mask over the numbers (fewer than 32 of them).  A split is counted once by
 * always placing the lowest free number: the groups that hold it and fit
 * in the free numbers are tried in turn, and the count for each set of
 * free numbers is remembered, so that the same remainder, reached through
 * other first groups, is counted only once.
 */
#include "reference.h"

#include <cstddef>
#include <unordered_map>

namespace {

void collect(int numbers, int group_size, int group_sum, int next, int taken, int sum, std::uint32_t mask,
	     std::vector<std::uint32_t> &groups)
{
	if (taken == group_size) {
		if (sum == group_sum)
			groups.push_back(mask);
		return;
	}
	for (int n = next; n < numbers; n++)
		collect(numbers, group_size, group_sum, n + 1, taken + 1, sum + n, mask | (1u << n), groups);
}

struct Cover {
	std::vector<std::uint32_t> groups;
	std::unordered_map<std::uint32_t, std::int64_t> known;

	std::int64_t ways(std::uint32_t free)
	{
		if (free == 0)
			return 1;
		auto found = known.find(free);
		if (found != known.end())
			return found->second;
		std::uint32_t lowest = free & (~free + 1);
		std::int64_t total = 0;
		for (std::uint32_t group : groups)
			if ((group & lowest) != 0 && (group & ~free) == 0)
				total += ways(free & ~group);
		known.emplace(free, total);
		return total;
	}
};

} // namespace

std::vector<std::uint32_t> groups_with_sum(int numbers, int group_size, int group_sum)
{
	std::vector<std::uint32_t> groups;
	collect(numbers, group_size, group_sum, 0, 0, 0, 0, groups);
	return groups;
}

std::int64_t count_partitions(int numbers, int group_size, int group_sum, std::uint32_t placed)
{
	Cover cover;
	cover.groups = groups_with_sum(numbers, group_size, group_sum);
	return cover.ways(((1u << numbers) - 1u) & ~placed);
}

/*
 * Dynamic programming over the numbers, one at a time: ways[k][s] is the
 * number of sets of k numbers seen so far with sum s.
 */
std::int64_t count_subsets(int largest, int size, int sum)
{
	/* ways[k][s] as one array, row k after row k - 1. */
	const std::size_t row = static_cast<std::size_t>(sum) + 1;
	std::vector<std::int64_t> ways((static_cast<std::size_t>(size) + 1) * row, 0);
	auto at = [&ways, row](int k, int s) -> std::int64_t & {
		return ways[static_cast<std::size_t>(k) * row + static_cast<std::size_t>(s)];
	};
	at(0, 0) = 1;
	for (int n = 0; n <= largest; n++)
		for (int k = size; k >= 1; k--)
			for (int s = sum; s >= n; s--)
				at(k, s) += at(k - 1, s - n);
	return at(size, sum);
}
