/*
 * process.h - start a built program as a black box, with the standard
 * streams a test chooses, and follow it until it ends.
 *
 * run.h runs a program with its ends redirected; terminal.h runs one on a
 * pseudo-terminal.  Both start it by start_program() below, the one place
 * that executes a program, and hold it as a Child, which sends a signal
 * only to a program it started and has not yet reaped.  The descriptors
 * it is given are held as in descriptor.h.
 *
 * Which programs there are, where they are and how they run: settings.h.
 */
#ifndef PROCESS_H
#define PROCESS_H

#include "descriptor.h"
#include "ending.h"
#include "settings.h"

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

/* The file a program is started from: PROGRAM_DIR/NAME+PROGRAM_SUFFIX, made absolute. */
std::string program_path(const std::string &name);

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
	/*
	 * Put the program in the batch scheduling class, where a program
	 * that a signal or a key wakes does not run ahead of the one that
	 * woke it, but keeps its share of the processor: what the test sends
	 * next is then on its way before the program acts on the first, even
	 * on a machine loaded beyond its cores.  Linux only; elsewhere, and
	 * once the program has ended, it changes nothing.
	 */
	void schedule_as_batch();

	/* As cpu_seconds_of (process_usage.h), for the program while it runs; -1 once it has ended. */
	double cpu_seconds();

	/* How the program ended, once it has. */
	const Ending &ending() const { return ending_; }

private:
	/* Reap the program once it has ended, waiting for that when told to; true once reaped. */
	bool reap(bool wait_for_end);
	void kill_and_reap();

	pid_t pid_ = -1;
	bool reaped_ = false;
	Ending ending_;
};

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
