/*
 * descriptor.h - the file descriptors a test opens to run a program
 * (pipes, files, the terminal's sides), each closed when its holder goes,
 * and the reads the harness makes of them.
 *
 * A call that sets up a run (a pipe, a file, a terminal, fork) and fails
 * throws SetupFailure, whose message names the call and its error; the
 * case fails there, and every descriptor opened so far is closed, being
 * held as a Descriptor.
 */
#ifndef DESCRIPTOR_H
#define DESCRIPTOR_H

#include <stdexcept>
#include <string>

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

#endif
