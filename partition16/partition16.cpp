/*
 * partition16 - split 0..15 into four groups of four with equal sums.
 *
 * The sixteen numbers 0 to 15 add up to 120, so each of four equal groups
 * must sum to 120 / 4 = 30.  Every partition is listed once, in a canonical
 * form: group 1 holds 0, group 2 holds the lowest number not in group 1,
 * group 3 the lowest number in neither, and group 4 is what is left; each
 * group is in ascending order.  The search picks groups 1, 2 and 3 in turn
 * by nested loops, skipping numbers already placed, and tests a group's sum
 * once its fourth member is chosen.  Group 4 is never searched: its sum is
 * 120 - 3 * 30 = 30 by itself.  Because every loop counts upward, the
 * partitions come out in ascending lexicographic order.
 */
#include "console.h"

#include <cstdio>

namespace {

const int NUMBERS = 16;		/* the numbers 0 to 15 */
const int GROUP_SUM = 30;	/* 120 / 4 */

/*
 * Marks of groups 1 to 3, indexed by number: 1 for a member.  A group's
 * array is rebuilt each time that group is accepted.
 */
int group_marks[3][NUMBERS];

/* One solution in print order: groups 1 to 4, four numbers each. */
int solution_numbers[NUMBERS];

void mark_group(int *marks, int first, int second, int third, int fourth)
{
	for (int n = 0; n < NUMBERS; n++)
		marks[n] = 0;
	marks[first] = 1;
	marks[second] = 1;
	marks[third] = 1;
	marks[fourth] = 1;
}

/*
 * Gather the sixteen numbers group by group: the members of group 1, 2
 * and 3 as their marks show them, then the four numbers marked in none.
 */
void fill_solution_numbers()
{
	int position = 0;

	for (int group = 0; group < 3; group++)
		for (int n = 0; n < NUMBERS; n++)
			if (group_marks[group][n])
				solution_numbers[position++] = n;
	for (int n = 0; n < NUMBERS; n++)
		if (!group_marks[0][n] && !group_marks[1][n] && !group_marks[2][n])
			solution_numbers[position++] = n;
}

void print_solution(int solution_count)
{
	std::printf("%d: ( ", solution_count);
	for (int position = 0; position < NUMBERS; position++) {
		if (position == 4 || position == 8 || position == 12)
			std::printf(")  (");
		std::printf("%d ", solution_numbers[position]);
	}
	std::puts(")");
}

} // namespace

int main()
{
	console_begin();

	int solution_count = 0;

	/*
	 * Group 1 is 0 and three more.  The bounds 13, 14 and 15 leave room
	 * above each member for the members after it.
	 *
	 * The loops that choose one group's members stand at one
	 * indentation, as a block, and only what follows a group's
	 * acceptance is indented further: the nesting then reads as three
	 * groups.
	 */
	for (int b1 = 1; b1 <= 13; b1++)
	for (int c1 = b1 + 1; c1 <= 14; c1++)
	for (int d1 = c1 + 1; d1 <= 15; d1++) {
		if (b1 + c1 + d1 != GROUP_SUM)
			continue;
		mark_group(group_marks[0], 0, b1, c1, d1);

		/* Group 2 opens with the lowest number group 1 left free. */
		int a2 = 0;
		while (group_marks[0][a2])
			a2++;
		for (int b2 = a2 + 1; b2 <= 13; b2++) {
		if (group_marks[0][b2])
			continue;
		for (int c2 = b2 + 1; c2 <= 14; c2++) {
		if (group_marks[0][c2])
			continue;
		for (int d2 = c2 + 1; d2 <= 15; d2++) {
			if (group_marks[0][d2] || a2 + b2 + c2 + d2 != GROUP_SUM)
				continue;
			mark_group(group_marks[1], a2, b2, c2, d2);

			/* Group 3 opens with the lowest number still free. */
			int a3 = 0;
			while (group_marks[0][a3] || group_marks[1][a3])
				a3++;
			for (int b3 = a3 + 1; b3 <= 13; b3++) {
			if (group_marks[0][b3] || group_marks[1][b3])
				continue;
			for (int c3 = b3 + 1; c3 <= 14; c3++) {
			if (group_marks[0][c3] || group_marks[1][c3])
				continue;
			for (int d3 = c3 + 1; d3 <= 15; d3++) {
				if (group_marks[0][d3] || group_marks[1][d3] ||
				    a3 + b3 + c3 + d3 != GROUP_SUM)
					continue;
				/* Groups 1 to 3 fixed: group 4 is the rest. */
				mark_group(group_marks[2], a3, b3, c3, d3);
				solution_count++;
				fill_solution_numbers();
				print_solution(solution_count);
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
