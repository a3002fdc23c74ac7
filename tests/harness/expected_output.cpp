/*
 * expected_output.cpp - each program's plain-run output, made once and
 * kept for the cases that compare with it: in a file that opens with a
 * stamp of what the output depends on, or in the test process.
 *
 * The stamp holds the program's path, launcher and line endings, and a
 * hash of the program file's bytes, so that a rebuilt program never meets
 * the output of the one before.  A file is written under another name and
 * renamed into place, so that a reader sees a whole file or none.
 */
#include "expected_output.h"

#include "run.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/* FNV-1a, 64 bits: enough to tell one build of a program from another. */
std::uint64_t hash_of(const std::string &bytes)
{
	std::uint64_t hash = 14695981039346656037u;
	for (char c : bytes) {
		hash ^= static_cast<unsigned char>(c);
		hash *= 1099511628211u;
	}
	return hash;
}

std::string hex(std::uint64_t value)
{
	char text[17];
	std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
	return text;
}

/* What the program's output depends on, as run here. */
std::string run_setting(const std::string &name)
{
	std::string launcher;
	for (const std::string &word : launcher_words())
		launcher += " " + word;
	return "program " + program_path(name) + "\nlauncher" + launcher + "\nline endings " +
	       (crlf_line_endings() ? "crlf" : "lf") + "\n";
}

/* The first lines of a saved output: the setting, and the program file's hash; empty when it cannot be read. */
std::string stamp_of(const std::string &name)
{
	std::string path = program_path(name);
	Descriptor program(open(path.c_str(), O_RDONLY | O_CLOEXEC));
	if (!program.is_open())
		return "";
	return run_setting(name) + "bytes " + hex(hash_of(contents(program.get()))) + "\n\n";
}

/* Where the output of this program under this setting is saved; empty when there is no folder. */
std::string saved_path(const std::string &name)
{
	std::string folder = output_folder();
	if (folder.empty())
		return "";
	return folder + "/" + name + "-" + hex(hash_of(run_setting(name))) + ".out";
}

/* The saved output, when there is one made by this very program file in this setting. */
bool read_saved(const std::string &name, std::string &output)
{
	std::string path = saved_path(name);
	if (path.empty())
		return false;
	Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
	if (!file.is_open())
		return false;
	std::string saved = contents(file.get());
	std::string stamp = stamp_of(name);
	if (stamp.empty() || saved.compare(0, stamp.size(), stamp) != 0)
		return false;
	output = saved.substr(stamp.size());
	return true;
}

} // namespace

const std::string &output_of(const std::string &name)
{
	static std::map<std::string, std::string> outputs;
	auto found = outputs.find(name);
	if (found == outputs.end()) {
		std::string output;
		if (!read_saved(name, output))
			output = run_program(name).out;
		found = outputs.emplace(name, output).first;
	}
	return found->second;
}

int save_output_of(const std::string &name)
{
	try {
		std::string path = saved_path(name);
		if (path.empty()) {
			std::fprintf(stderr, "PROGRAM_OUTPUT_FOLDER names no folder to save the output in\n");
			return 1;
		}
		std::string folder = output_folder();
		if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
			setup_failed("mkdir " + folder);
		std::string stamp = stamp_of(name);
		if (stamp.empty())
			setup_failed("open " + program_path(name));
		/* A run that did not end as every plain run must is no output to compare with. */
		RunResult run = run_program(name);
		testing::AssertionResult ended_well = exited_with_status_zero(run.ending);
		if (run.timed_out || !ended_well || !run.err.empty()) {
			std::fprintf(stderr, "%s: the plain run did not end well (%s, %s, %zu bytes on standard error): no output saved\n",
				     name.c_str(), run.timed_out ? "timed out" : "in time", ended_well.message(),
				     run.err.size());
			return 1;
		}
		std::string saved = stamp + run.out;
		std::string part = path + ".part-" + std::to_string(getpid());
		{
			Descriptor file(open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
			if (!file.is_open())
				setup_failed("open " + part);
			if (write(file.get(), saved.data(), saved.size()) != static_cast<ssize_t>(saved.size()))
				setup_failed("write " + part);
		}
		if (std::rename(part.c_str(), path.c_str()) != 0)
			setup_failed("rename " + part);
		std::printf("%s: %zu bytes of output saved in %s\n", name.c_str(), saved.size() - stamp.size(),
			    path.c_str());
		return 0;
	} catch (const std::exception &failure) {
		std::fprintf(stderr, "%s\n", failure.what());
		return 1;
	}
}
