/*
 * cases.h - the tables of cases that hold for every program, and their
 * names: the program, then the case, as in partition16_letter.
 */
#ifndef CASES_H
#define CASES_H

#include "settings.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

/* The name of a case of a program-by-case table: the program, then the case. */
template <typename Case>
std::string program_and_case(const testing::TestParamInfo<std::tuple<std::string, Case>> &info)
{
	return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
}

/*
 * A program-by-case table: every program with each of every_case, and
 * the quickest program alone with each of quick_case, the cases where the
 * program does not matter and a whole search in each would cost for
 * nothing.
 */
template <typename Case, std::size_t every_count, std::size_t quick_count>
std::vector<std::tuple<std::string, Case>> each_program_and_quickest(const Case (&every_case)[every_count],
								     const Case (&quick_case)[quick_count])
{
	std::vector<std::tuple<std::string, Case>> table;
	for (const std::string &program : all_programs)
		for (const Case &one : every_case)
			table.emplace_back(program, one);
	for (const Case &one : quick_case)
		table.emplace_back(quickest_program, one);
	return table;
}

#endif
