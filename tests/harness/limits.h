/*
 * limits.h - the harness's time limits, each named once, and how often
 * it looks again while it waits.
 */
#ifndef LIMITS_H
#define LIMITS_H

#include "key_wait_times.h"

/*
 * The time limits.  A whole run is given search_seconds: the slowest search
 * takes a few seconds at most, even under the sanitizers on two cores with
 * the suite running side by side.  Once a program's output is complete,
 * its next step (entering the key wait, ending after a key) takes
 * milliseconds, and a case that waits settle_seconds for it has failed.
 * CTest's own limit on each test, far above both, is case_timeout_seconds
 * in tests/CMakeLists.txt.
 */
const double search_seconds = 60;
const double settle_seconds = 5;
/*
 * A program that must go on waiting is watched still_waiting_seconds to
 * see that it does: a wait that ends at once, or a signal that wrongly
 * ends or stops it, has done so by then.  Behind a launcher's console
 * (Wine) a program that does not wait takes longer to start and to end,
 * and is watched console_waiting_seconds.
 */
const double still_waiting_seconds = 0.3;
const double console_waiting_seconds = 2;
/*
 * A program in its key wait sleeps: watched for idle_watch_seconds, it
 * may use idle_cpu_seconds of processor time at most, where a wait that
 * spins uses nearly all of the time it is watched, even on a busy
 * machine.
 */
const double idle_watch_seconds = 1;
const double idle_cpu_seconds = 0.1;
/*
 * A case that runs a race over and over makes race_rounds runs, or as
 * many as it can in race_seconds: a few seconds in all, however slow the
 * program or its launcher.
 */
const int race_rounds = 300;
const double race_seconds = 3;
/* Past race_seconds while fewer than half of the rounds have raced (wait_race_test.cpp), to this at most. */
const double race_seconds_at_most = 6;
/*
 * After an ESC the wait takes what follows of the key's escape sequence
 * while its bytes come a tenth of a second apart at most, and for a
 * second at most in all.  The cases send a key's bytes split_key_gap_seconds
 * apart, as a slow link may; the last byte of a key, a lone Esc's too,
 * ends the wait within escape_end_seconds, and an Esc held down, its bytes
 * coming that far apart without end, within escape_held_seconds of the
 * first.
 */
const double split_key_gap_seconds = 0.05;
/*
 * The gaps of the timed keys (terminal_wait_test.cpp): the bytes of a key
 * that a slow link sends apart, just within the wait's gap between the
 * bytes of one key (wait_gap_seconds), and a key typed a byte at a time,
 * each byte well within it.
 */
const double slow_link_gap_seconds = 0.08;
const double byte_by_byte_gap_seconds = 0.03;
const double escape_end_seconds = 0.6;
const double escape_held_seconds = 1.6;
/*
 * The wait's own times, each judged on the fastest of timing_runs runs,
 * since a busy machine can only slow a run down.  A key of one byte, or
 * the last byte of a character in UTF-8, ends the wait within
 * key_end_seconds: the flush and the exit take a few milliseconds, where
 * waiting for more of the key would take the tenth of a second of the
 * gap.  The last byte of an escape sequence, or a lone Esc, ends it
 * within escape_gap_end_seconds, that gap and a margin; an Esc held down
 * within held_escape_end_seconds of its first byte, the second the wait
 * takes a sequence for at most, and a margin.
 */
const int timing_runs = 3;
/*
 * The wait's own gap between the bytes of one key, the frame's.  A run
 * whose pieces a busy machine typed further apart than that shows nothing
 * of the wait: it is made again, untimely_runs_allowed times at most.
 */
const double wait_gap_seconds = key_gap_ms / 1000.0;
const int untimely_runs_allowed = 5;
/*
 * A hang-up by the master side's close whose failed read reached the
 * program before its SIGHUP is made again, this many times at most
 * (terminal_wait_test.cpp says why it comes).
 */
const int read_first_reruns_allowed = 3;
const double key_end_seconds = 0.05;
const double escape_gap_end_seconds = 0.25;
const double held_escape_end_seconds = 1.25;

/*
 * How often a wait looks again for the state it waits for.  A state the
 * program reaches in microseconds (the end of a race round) is polled
 * often, so that each round costs no more; the states of a job, its
 * settings and its queued keys, every hundredth of a second; the end of
 * a timed key wait every millisecond, a small part of the times judged.
 */
const double race_poll_seconds = 0.0001;
const double end_poll_seconds = 0.001;
const double state_poll_seconds = 0.01;
/*
 * Keys typed reach the terminal's input queue a moment after the write
 * to the master side, so a queue counts as read once it has stayed empty
 * for typed_keys_arrive_seconds.
 */
const double typed_keys_arrive_seconds = 0.02;
/*
 * How long one look at a program's pipes or terminal waits for it to
 * write, in milliseconds: the pipes of a redirected run, the screen
 * while its output comes, the screen while the harness waits for the
 * program's end or its output to a file, and for the terminal's state.
 * Output that comes ends the look at once.  After it, the screen lets a
 * program's writes of gather_ms gather, so that a program that writes a
 * few bytes at a time is read in a few reads, not one for every write.
 */
const int pipe_look_ms = 100;
const int screen_look_ms = 50;
const int end_look_ms = 20;
const int state_look_ms = 10;
const int gather_ms = 1;
/*
 * The stand-in shell's look at the test's commands, in milliseconds:
 * between two looks it asks after the program's stops, continues and
 * end, which come as it stops, so a report is late by this at most.
 */
const int shell_look_ms = 10;

#endif
