/*
 * process_usage.h - what a running process has used so far, as the
 * system tells it (Linux, in /proc).
 */
#ifndef PROCESS_USAGE_H
#define PROCESS_USAGE_H

#include <sys/types.h>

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

#endif
