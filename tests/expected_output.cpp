/*
 * expected_output.cpp - each program's plain-run output, made once and
 * kept for the cases that compare with it.
 */
#include "expected_output.h"

#include "run.h"

#include <map>

const std::string &output_of(const std::string &name)
{
	static std::map<std::string, std::string> outputs;
	auto found = outputs.find(name);
	if (found == outputs.end())
		found = outputs.emplace(name, run_program(name).out).first;
	return found->second;
}
