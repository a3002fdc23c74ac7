/*
 * process.cpp - start programs by fork and exec with the standard streams
 * put in place, and wait for their end.
 */
#include "process.h"

#include "process_usage.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#include <sys/syscall.h>
#endif

namespace {

/* The command that runs a program: the launcher's words, then its path. */
std::vector<std::string> command_for(const std::string &path, const std::vector<std::string> &arguments)
{
	std::vector<std::string> command = launcher_words();
	command.push_back(path);
	command.insert(command.end(), arguments.begin(), arguments.end());
	return command;
}

/*
 * In the child: put the standard streams in place and become the program.
 * Each stream's descriptor is first copied above the standard ones, so
 * that putting one in place cannot overwrite another (a test runner
 * started without a standard stream hands that number to the next
 * descriptor opened); dup2 then always makes a new descriptor, which is
 * kept open across exec.
 */
[[noreturn]] void become_program(const std::vector<char *> &argv, const StandardStreams &streams,
				 const StartOptions &options)
{
	setsid();
	if (options.controlling_terminal >= 0)
		ioctl(options.controlling_terminal, TIOCSCTTY, 0);
	int sources[] = { streams.input, streams.output, streams.error };
	for (int &fd : sources)
		if (fd >= 0 && fd <= STDERR_FILENO)
			fd = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
	for (int target = STDIN_FILENO; target <= STDERR_FILENO; target++) {
		if (sources[target] >= 0)
			dup2(sources[target], target);
		else
			close(target);
	}
	for (int signal_number : { SIGPIPE, SIGTERM, SIGHUP, SIGINT, SIGQUIT })
		signal(signal_number, signal_number == options.ignored_signal ? SIG_IGN : SIG_DFL);
	struct rlimit no_core = { 0, 0 };
	setrlimit(RLIMIT_CORE, &no_core);
	if (options.before_start)
		options.before_start();
	execvp(argv[0], argv.data());
	std::string why = std::string("cannot execute ") + argv[0] + ": " + std::strerror(errno) + "\n";
	/* If even this write fails, the status alone tells it. */
	ssize_t told = write(STDERR_FILENO, why.data(), why.size());
	static_cast<void>(told);
	_exit(127);
}

/*
 * Append the program file's path to the file PROGRAM_LAUNCH_LOG names, if
 * any, as one line written at once, so that test processes writing side
 * by side never mix their lines.
 */
void note_launch(const std::string &path)
{
	std::string log = launch_log();
	if (log.empty())
		return;
	Descriptor file(open(log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
	if (!file.is_open())
		setup_failed("open " + log);
	std::string line = path + "\n";
	if (write(file.get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
		setup_failed("write " + log);
}

} // namespace

std::string program_path(const std::string &name)
{
	std::string path = program_file(name);
	if (path[0] == '/')
		return path;
	std::vector<char> here(4096);
	if (getcwd(here.data(), here.size()) == nullptr)
		setup_failed("getcwd");
	return std::string(here.data()) + "/" + path;
}

void show_error_output(const std::string &name, const std::string &err)
{
	if (!err.empty())
		std::cerr << name << " wrote on standard error:\n" << err << (err.back() == '\n' ? "" : "\n");
}

Child::~Child()
{
	kill_and_reap();
}

Child::Child(Child &&other) noexcept
	: pid_(other.pid_), reaped_(other.reaped_), ending_(other.ending_)
{
	other.pid_ = -1;
}

Child &Child::operator=(Child &&other) noexcept
{
	if (this != &other) {
		kill_and_reap();
		pid_ = other.pid_;
		reaped_ = other.reaped_;
		ending_ = other.ending_;
		other.pid_ = -1;
	}
	return *this;
}

void Child::kill_and_reap()
{
	if (send(SIGKILL))
		wait();
}

/*
 * Only a process that is not this one's child fails waitpid here (other
 * than by EINTR): there is nothing left to wait for.
 */
bool Child::reap(bool wait_for_end)
{
	if (pid_ <= 0 || reaped_)
		return true;
	int status = 0;
	pid_t found;
	while ((found = waitpid(pid_, &status, wait_for_end ? 0 : WNOHANG)) < 0 && errno == EINTR)
		;
	if (found == pid_) {
		reaped_ = true;
		ending_.exited = WIFEXITED(status);
		ending_.exit_status = ending_.exited ? WEXITSTATUS(status) : -1;
		ending_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	} else if (found < 0) {
		reaped_ = true;
	}
	return reaped_;
}

bool Child::send(int signal_number)
{
	if (pid_ <= 0 || reaped_)
		return false;
	return kill(pid_, signal_number) == 0;
}

void Child::schedule_as_batch()
{
	if (pid_ <= 0 || reaped_)
		return;
#ifdef __linux__
	/* By the system call: musl's sched_setscheduler() only fails, by design. */
	struct sched_param param {};
	syscall(SYS_sched_setscheduler, pid_, SCHED_BATCH, &param);
#endif
}

double Child::cpu_seconds()
{
	return ended() ? -1 : cpu_seconds_of(pid_);
}

Child start_program(const std::string &name, const std::vector<std::string> &arguments,
		    const StandardStreams &streams, const StartOptions &options)
{
	std::string path = program_path(name);
	std::vector<std::string> command = command_for(path, arguments);
	std::vector<char *> argv;
	argv.reserve(command.size() + 1);
	for (std::string &word : command)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	note_launch(path);

	pid_t pid = fork();
	if (pid < 0)
		setup_failed("fork");
	if (pid == 0)
		become_program(argv, streams, options);
	return Child(pid);
}
