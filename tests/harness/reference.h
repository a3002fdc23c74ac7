/*
 * reference.h - counts found by methods of the tests' own, to hold the
 * programs' searches against.
 */
#ifndef REFERENCE_H
#define REFERENCE_H

#include <cstdint>
#include <vector>

/* The groups of group_size numbers from 0..numbers-1 with the given sum, as bit masks. */
std::vector<std::uint32_t> groups_with_sum(int numbers, int group_size, int group_sum);

/*
 * The number of ways to split the numbers of 0..numbers-1 that are not in
 * placed into groups of group_size with the given sum, the order of the
 * groups not counting: an exact cover by bit masks, always covering the
 * lowest number left, memoised on the set of numbers still free.
 */
std::int64_t count_partitions(int numbers, int group_size, int group_sum, std::uint32_t placed = 0);

/* The number of sets of size distinct numbers from 0..largest with the given sum. */
std::int64_t count_subsets(int largest, int size, int sum);

#endif
