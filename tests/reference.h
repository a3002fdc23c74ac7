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
 * The number of ways to split 0..numbers-1 into groups of group_size with
 * the given sum, the order of the groups not counting: an exact cover by
 * bit masks, always covering the lowest number left, memoised on the set
 * of numbers still free.
 */
std::int64_t count_partitions(int numbers, int group_size, int group_sum);

#endif
