/*
 * cases.h - the names of the cases of a table that holds for every
 * program: the program, then the case, as in partition16_letter.
 */
#ifndef CASES_H
#define CASES_H

#include <gtest/gtest.h>
#include <string>
#include <tuple>

/* The name of a case of a program-by-case table: the program, then the case. */
template <typename Case>
std::string program_and_case(const testing::TestParamInfo<std::tuple<std::string, Case>> &info)
{
	return std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
}

#endif
