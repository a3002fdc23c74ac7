/*
 * process.h - start a built program as a black box, with the standard
 * streams a test chooses, and follow it until it ends.
 *
 * run.h runs a program with its ends redirected; terminal.h runs one on a
 * pseudo-terminal.  Both start it by start_program() below, the one place
 * that executes a program, and hold it as a Child, which sends a signal
 * only to a program it started and has not yet reaped.
 *
 * A call that sets up a run (a pipe, a file, a terminal, fork) and fails
 * throws SetupFailure, whose message names the call and its error; the
 * case fails there, and every descriptor opened so far is closed, being
 * held as a Descriptor.
 *
 * Which programs there are, where they are and how they run: settings.h.
 */
#ifndef PROCESS_H
#define PROCESS_H

#include "settings.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/types.h>

/* The file a program is started from: PROGRAM_DIR/NAME+PROGRAM_SUFFIX, made absolute. */
std::string program_path(const std::string &name);

/* A call that sets up a run has failed: "call: error text". */
class SetupFailure : public std::runtime_error {
public:
	SetupFailure(const std::string &call, int error);
};

/* Throw SetupFailure for call and the errno it left. */
[[noreturn]] void setup_failed(const std::string &call);

/* An open file descriptor, closed when its holder goes. */
class Descriptor {
public:
	Descriptor() = default;
	explicit Descriptor(int fd) : fd_(fd) {}
	~Descriptor() { reset(); }
	Descriptor(Descriptor &&other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
	Descriptor &operator=(Descriptor &&other) noexcept;
	Descriptor(const Descriptor &) = delete;
	Descriptor &operator=(const Descriptor &) = delete;

	int get() const { return fd_; }
	bool is_open() const { return fd_ >= 0; }
	/* Close the descriptor held, and hold fd instead. */
	void reset(int fd = -1);

private:
	int fd_ = -1;
};

/*
 * Every descriptor the harness opens is closed when a program starts, so
 * that a program holds no end of a pipe or terminal but those it is given
 * as its standard streams (a pipe's reader sees end of file only when no
 * writer is left).
 */
struct Pipe {
	Descriptor read;
	Descriptor write;
};
Pipe make_pipe();
Descriptor open_file(const char *path, int flags);
/* An unlinked temporary file, open for reading and writing. */
Descriptor temporary_file();
void set_close_on_exec(int fd);
void set_non_blocking(int fd);

/*
 * Append all that fd has ready to buffer, without waiting for more.
 * False once fd is at end of file or fails (a terminal whose other side
 * has gone reads EIO).
 */
bool read_ready(int fd, std::string &buffer);
/* All of a regular file's bytes. */
std::string contents(int fd);
/*
 * Write to the test's log what the program name wrote on its standard
 * error, if anything, so that a case that fails shows it whatever the
 * case judged: a program, or its launcher, that fails at start or at exit
 * says why there (Wine does).
 */
void show_error_output(const std::string &name, const std::string &err);
/* A started program, until it has ended and been reaped. */
class Child {
public:
	Child() = default;
	explicit Child(pid_t pid) : pid_(pid) {}
	/* A program still running when its Child goes is killed and reaped. */
	~Child();
	Child(Child &&other) noexcept;
	Child &operator=(Child &&other) noexcept;
	Child(const Child &) = delete;
	Child &operator=(const Child &) = delete;

	/* True once the program has ended; it is reaped then. */
	bool ended() { return reap(false); }
	/* Wait for the program to end, and reap it. */
	void wait() { reap(true); }
	/*
	 * Send the program a signal; false, sending nothing, when there is
	 * no program or it has ended and been reaped, so that its process id
	 * may be another's by now.
	 */
	bool send(int signal_number);

	/* As cpu_seconds_of, for the program while it runs; -1 once it has ended. */
	double cpu_seconds();

	bool exited() const { return exited_; }	/* by exit, not by a signal */
	int exit_status() const { return exit_status_; }
	int signal() const { return signal_; }

private:
	/* Reap the program once it has ended, waiting for that when told to; true once reaped. */
	bool reap(bool wait_for_end);
	void kill_and_reap();

	pid_t pid_ = -1;
	bool reaped_ = false;
	bool exited_ = false;
	int exit_status_ = -1;
	int signal_ = 0;
};

/*
 * The processor time, user and system, that the running process pid has
 * used so far, in seconds; -1 where the system does not say (Linux says
 * it in /proc/PID/stat).
 */
double cpu_seconds_of(pid_t pid);
/*
 * The times the running process pid has been switched off the processor
 * so far, -1 where the system does not say (Linux says it in
 * /proc/PID/status).  A process asleep in a read is switched off once
 * more each time a signal it catches wakes it: an effect that only the
 * signal has, by which a test confirms that a signal reached it.
 */
long long context_switches_of(pid_t pid);

/* The standard streams a program starts with; -1 starts it with that stream closed. */
struct StandardStreams {
	int input = -1;
	int output = -1;
	int error = -1;
};

struct StartOptions {
	/* A signal the program starts with ignored, as under nohup; 0 for none. */
	int ignored_signal = 0;
	/* A terminal that becomes the program's controlling terminal; -1 for none. */
	int controlling_terminal = -1;
	/*
	 * Called in the new process once its session, standard streams and
	 * signals are in place, just before the program is executed; the
	 * process that returns from it becomes the program.  For a test that
	 * starts the program in a way of its own, as a shell starts a job.
	 */
	std::function<void()> before_start;
};

/*
 * Start the program name, under its launcher, in a session of its own.
 * The signals a program handles start at their default action, whatever
 * the test runner was given, unless options ignore one; a program that
 * SIGQUIT ends leaves no core file behind.  When the program cannot be
 * executed, it says why on its standard error and ends with 127.
 */
Child start_program(const std::string &name, const std::vector<std::string> &arguments,
		    const StandardStreams &streams, const StartOptions &options = {});

#endif
