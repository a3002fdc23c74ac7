/*
 * limits.h - the harness's time limits, each named once, and how often
 * it looks again while it waits.  The bounds on the key wait are made
 * from the frame's own times, and their order is checked beside them.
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
constexpr double search_seconds = 60;
constexpr double settle_seconds = 5;
/*
 * A program that must go on waiting is watched still_waiting_seconds to
 * see that it does: a wait that ends at once, or a signal that wrongly
 * ends or stops it, has done so by then.  Behind a launcher's console
 * (Wine) a program that does not wait takes longer to start and to end,
 * and is watched console_waiting_seconds.
 */
constexpr double still_waiting_seconds = 0.3;
constexpr double console_waiting_seconds = 2;
/*
 * A program in its key wait sleeps: watched for idle_watch_seconds, it
 * may use idle_cpu_seconds of processor time at most, where a wait that
 * spins uses nearly all of the time it is watched, even on a busy
 * machine.
 */
constexpr double idle_watch_seconds = 1;
constexpr double idle_cpu_seconds = 0.1;
/*
 * A case that runs a race over and over makes race_rounds runs, or as
 * many as it can in race_seconds: a few seconds in all, however slow the
 * program or its launcher.
 */
constexpr int race_rounds = 300;
constexpr double race_seconds = 3;
/*
 * Past race_seconds while fewer than half of the rounds have raced
 * (wait_race_test.cpp), to this at most.
 */
constexpr double race_seconds_at_most = 6;
static_assert(race_seconds < race_seconds_at_most, "the race rounds' time at most above their time");
/*
 * The wait's own times, the frame's (key_wait_times.h), in seconds: it
 * takes the bytes of one key while they come within wait_gap_seconds of
 * each other, those of an escape sequence for escape_limit_seconds at
 * most.  Every bound below on the wait is made from these.
 */
constexpr double wait_gap_seconds = key_gap_ms / 1000.0;
constexpr double escape_limit_seconds = escape_limit_ms / 1000.0;
/*
 * How far apart the cases type a key's bytes, each within the wait's
 * gap, as a slow link may send them: split_key_gap_seconds for the split
 * keys and an Esc held down; slow_link_gap_seconds for the timed keys,
 * just within the gap; byte_by_byte_gap_seconds for a key typed a byte
 * at a time, each byte well within it.
 */
constexpr double split_key_gap_seconds = wait_gap_seconds / 2;
constexpr double slow_link_gap_seconds = wait_gap_seconds * 4 / 5;
constexpr double byte_by_byte_gap_seconds = wait_gap_seconds * 3 / 10;
/*
 * Each piece within the wait's gap, or a case types two keys where it
 * means one; the slow link's the widest of them, nearest the wait's.
 */
static_assert(split_key_gap_seconds < slow_link_gap_seconds && slow_link_gap_seconds < wait_gap_seconds,
	      "the split keys' gap below the slow link's, and that below the wait's");
static_assert(byte_by_byte_gap_seconds < wait_gap_seconds, "a key typed a byte at a time, within the wait's gap");
/*
 * A run whose pieces a busy machine typed further apart than the wait's
 * gap shows nothing of the wait: it is made again, untimely_runs_allowed
 * times at most.
 */
constexpr int untimely_runs_allowed = 5;
/*
 * The untimed cases: the last byte of a key, a lone Esc's too, ends the
 * wait within escape_end_seconds, the wait's gap and a wide margin; an
 * Esc held down, its bytes coming split_key_gap_seconds apart without
 * end, within escape_held_seconds of the first, the wait's limit on a
 * sequence and a wide margin.
 */
constexpr double escape_end_seconds = wait_gap_seconds + 0.5;
constexpr double escape_held_seconds = escape_limit_seconds + 0.6;
static_assert(wait_gap_seconds < escape_end_seconds && escape_limit_seconds < escape_held_seconds,
	      "the untimed bounds above the wait's own times");
/*
 * The timed cases, each judged on the fastest of timing_runs runs, since
 * a busy machine can only slow a run down.  A key of one byte, or the
 * last byte of a character in UTF-8, ends the wait within
 * key_end_seconds: the flush and the exit take a few milliseconds, where
 * waiting for more of the key would take the wait's gap.  The last byte
 * of an escape sequence, or a lone Esc, ends it within
 * escape_gap_end_seconds, that gap and a margin; an Esc held down within
 * held_escape_end_seconds of its first byte, the wait's limit on a
 * sequence and a margin.
 */
constexpr int timing_runs = 3;
constexpr double key_end_seconds = wait_gap_seconds / 2;
constexpr double escape_gap_end_seconds = wait_gap_seconds + 0.15;
constexpr double held_escape_end_seconds = escape_limit_seconds + 0.25;
/* At the gap or above, a wait that waits for more of a whole key would pass. */
static_assert(key_end_seconds < wait_gap_seconds, "a whole key's bound below the wait's gap");
static_assert(wait_gap_seconds < escape_gap_end_seconds && escape_limit_seconds < held_escape_end_seconds,
	      "the timed bounds on an escape sequence above the wait's own times");
/*
 * A hang-up by the master side's close whose failed read reached the
 * program before its SIGHUP is made again, this many times at most
 * (terminal_wait_test.cpp says why it comes).
 */
constexpr int read_first_reruns_allowed = 3;

/*
 * How often a wait looks again for the state it waits for.  A state the
 * program reaches in microseconds (the end of a race round) is polled
 * often, so that each round costs no more; the states of a job, its
 * settings and its queued keys, every hundredth of a second; the end of
 * a timed key wait every millisecond, a small part of the times judged.
 */
constexpr double race_poll_seconds = 0.0001;
constexpr double end_poll_seconds = 0.001;
constexpr double state_poll_seconds = 0.01;
/*
 * Keys typed reach the terminal's input queue a moment after the write
 * to the master side, so a queue counts as read once it has stayed empty
 * for typed_keys_arrive_seconds.
 */
constexpr double typed_keys_arrive_seconds = 0.02;
/*
 * How long one look at a program's pipes or terminal waits for it to
 * write, in milliseconds: the pipes of a redirected run, the screen
 * while its output comes, the screen while the harness waits for the
 * program's end or its output to a file, and for the terminal's state.
 * Output that comes ends the look at once.  After it, the screen lets a
 * program's writes of gather_ms gather, so that a program that writes a
 * few bytes at a time is read in a few reads, not one for every write.
 */
constexpr int pipe_look_ms = 100;
constexpr int screen_look_ms = 50;
constexpr int end_look_ms = 20;
constexpr int state_look_ms = 10;
constexpr int gather_ms = 1;
/*
 * The stand-in shell's look at the test's commands, in milliseconds:
 * between two looks it asks after the program's stops, continues and
 * end, which come as it stops, so a report is late by this at most.
 */
constexpr int shell_look_ms = 10;

#endif
