/*
 * partition25 - count the splits of 0..24 into five groups of five with
 * equal sums.
 *
 * The twenty-five numbers 0 to 24 add up to 300, so each of five equal
 * groups must sum to 300 / 5 = 60.  Each partition is counted once, in a
 * canonical form: group 1 holds 0, and each later group opens with the
 * lowest number that the groups before it left free; each group is in
 * ascending order.  Groups 1 to 4 are chosen in turn by four nested loops
 * each, passing over the numbers already placed, and a group's sum is
 * tested once its fifth member is chosen.  Group 5 is what is left, and its
 * sum is 300 - 4 * 60 = 60 by itself.  Nothing is printed but the count.
 */
#include "console.h"

#include <cstdio>

namespace {

const int NUMBERS = 25;		/* the numbers 0 to 24 */
const int GROUP_SUM = 60;	/* 300 / 5 */

/*
 * Marks of groups 1 to 3, indexed by number: 1 for a member.  A group's
 * array is rebuilt each time that group is accepted.  Group 4 needs none:
 * nothing after it reads which numbers it took.  A number is placed when
 * any of the arrays marks it; the arrays are joined with | rather than ||,
 * which reads all of them without a branch each, and is what keeps the
 * hundreds of millions of candidates of groups 3 and 4 quick.
 */
int group_marks[3][NUMBERS];

void mark_group(int *marks, int first, int second, int third, int fourth, int fifth)
{
	for (int n = 0; n < NUMBERS; n++)
		marks[n] = 0;
	marks[first] = 1;
	marks[second] = 1;
	marks[third] = 1;
	marks[fourth] = 1;
	marks[fifth] = 1;
}

} // namespace

int main()
{
	console_begin();

	/*
	 * The marks of groups 1, 2 and 3 by short names, for the loops'
	 * tests.  Those tests are written out at each loop rather than in an
	 * inline function: one that read group_marks made the whole search 2
	 * to 4 per cent slower with g++ 12 and with clang++ 14 alike, in
	 * paired runs, for the same output.
	 */
	int *const marks1 = group_marks[0];
	int *const marks2 = group_marks[1];
	int *const marks3 = group_marks[2];
	int solution_count = 0;

	/*
	 * Group 1 is 0 and four more.  The bounds 21 to 24 are the highest
	 * values that still leave room for the members after them.
	 *
	 * The loops that choose one group's members stand at one
	 * indentation, as a block, and only what follows a group's
	 * acceptance is indented further: twenty levels of nesting then
	 * read as four groups.
	 */
	for (int b1 = 1; b1 <= 21; b1++)
	for (int c1 = b1 + 1; c1 <= 22; c1++)
	for (int d1 = c1 + 1; d1 <= 23; d1++)
	for (int e1 = d1 + 1; e1 <= 24; e1++) {
		if (b1 + c1 + d1 + e1 != GROUP_SUM)
			continue;
		mark_group(marks1, 0, b1, c1, d1, e1);

		/* Group 2 opens with the lowest number group 1 left free. */
		int a2 = 0;
		while (marks1[a2])
			a2++;
		for (int b2 = a2 + 1; b2 <= 21; b2++) {
		if (marks1[b2])
			continue;
		for (int c2 = b2 + 1; c2 <= 22; c2++) {
		if (marks1[c2])
			continue;
		for (int d2 = c2 + 1; d2 <= 23; d2++) {
		if (marks1[d2])
			continue;
		for (int e2 = d2 + 1; e2 <= 24; e2++) {
			if (marks1[e2] || a2 + b2 + c2 + d2 + e2 != GROUP_SUM)
				continue;
			mark_group(marks2, a2, b2, c2, d2, e2);

			/* Group 3 opens with the lowest number still free. */
			int a3 = 0;
			while (marks1[a3] | marks2[a3])
				a3++;
			for (int b3 = a3 + 1; b3 <= 21; b3++) {
			if (marks1[b3] | marks2[b3])
				continue;
			for (int c3 = b3 + 1; c3 <= 22; c3++) {
			if (marks1[c3] | marks2[c3])
				continue;
			for (int d3 = c3 + 1; d3 <= 23; d3++) {
			if (marks1[d3] | marks2[d3])
				continue;
			for (int e3 = d3 + 1; e3 <= 24; e3++) {
				if ((marks1[e3] | marks2[e3]) ||
				    a3 + b3 + c3 + d3 + e3 != GROUP_SUM)
					continue;
				mark_group(marks3, a3, b3, c3, d3, e3);

				/*
				 * Group 4, the last one searched: every
				 * group of sum 60 among the free numbers
				 * completes a partition.
				 */
				int a4 = 0;
				while (marks1[a4] | marks2[a4] | marks3[a4])
					a4++;
				for (int b4 = a4 + 1; b4 <= 21; b4++) {
				if (marks1[b4] | marks2[b4] | marks3[b4])
					continue;
				for (int c4 = b4 + 1; c4 <= 22; c4++) {
				if (marks1[c4] | marks2[c4] | marks3[c4])
					continue;
				for (int d4 = c4 + 1; d4 <= 23; d4++) {
				if (marks1[d4] | marks2[d4] | marks3[d4])
					continue;
				/*
				 * This loop makes at most 24 - d4 passes, a few
				 * on the average: clang would count them in
				 * vectors of eight, whose set-up costs more than
				 * it saves here (a quarter of the run's time).
				 */
#if defined(__clang__)
#pragma clang loop vectorize(disable)
#endif
				for (int e4 = d4 + 1; e4 <= 24; e4++) {
					if ((marks1[e4] | marks2[e4] | marks3[e4]) ||
					    a4 + b4 + c4 + d4 + e4 != GROUP_SUM)
						continue;
					solution_count++;
				}
				}
				}
				}
			}
			}
			}
			}
		}
		}
		}
		}
	}

	std::printf("\nNumber of solutions: %d ", solution_count);
	return console_end();
}
