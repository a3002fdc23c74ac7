# shellcheck shell=bash
# Sourced by lib.sh: the judges of a suite's run, read from ctest's own
# records of it (the JSON of its listing, the JUnit of its run), and of
# the programs it launched.

# What it takes from lib.sh, which sets it first (the facts but where
# there is no CMake yet).
: "${scratch:?}" "${programs-}" "${said_status:?}"

# ctest_records ARG...: CI's judges of a suite's run, read from ctest's
# own records of it, the JSON of its listing and the JUnit of its run
# (see ctest_records.py, which the self-test step tries first).  Its
# status 1 comes after its own FAILED line, so the step ends with
# said_status, adding none; any other failure (its arguments refused) is
# said here.
ctest_records() {
  local status=0
  "$(dirname "${BASH_SOURCE[0]}")/ctest_records.py" "$@" || status=$?
  case $status in
    0) ;;
    1) exit "$said_status" ;;
    *) fail "ctest_records.py $1 ended with status $status" ;;
  esac
}

# suite_record FOLDER PRESET: the record that a run of the test preset
# PRESET writes in the build folder FOLDER, the JUnit file that the base
# of the test presets names (cmake/BasePresets.json).
suite_record() {
  local file
  file=$(sed -nE 's/.*"outputJUnitFile": "([^"]+)".*/\1/p' cmake/BasePresets.json)
  [ "$(wc -w <<<"$file")" = 1 ] || fail "cmake/BasePresets.json names no one outputJUnitFile: $file"
  # shellcheck disable=SC2016 # the preset's macro, as the preset writes it
  printf '%s\n' "$1/${file//'${presetName}'/$2}"
}

# suite_cases PRESET: the names of the cases the test preset PRESET runs,
# one a line, sorted, from ctest's listing of them.  The listing writes
# a JUnit record too, which is sent out of the way, never to the run's.
suite_cases() {
  ctest --preset "$1" --show-only=json-v1 --output-junit "$scratch/listing.xml" | ctest_records cases -
}

# every_case_passes WHERE RECORD COMMAND...: run the native suite's cases
# by COMMAND, which writes ctest's record of the run in RECORD, and fail
# unless every one of them ran and passed, none skipped.
every_case_passes() {
  local where=$1 record=$2
  shift 2
  # Listed once for a step, however many suites it runs.
  native_cases=${native_cases:-$(suite_cases default)}
  suite_passes "$where" "$native_cases" "" "$record" "$@"
}

# suite_passes WHERE CASES SKIPPED RECORD COMMAND...: run a suite by
# COMMAND, which writes ctest's record of the run in RECORD, show its
# summary, and fail if it fails, or if the cases it ran are not exactly
# CASES, or the ones it skipped (or did not run for another reason) not
# exactly SKIPPED (both lists one name a line, sorted).
suite_passes() {
  local where=$1 cases=$2 skipped=$3 record=$4
  shift 4
  suite_runs "$where" "$record" "$@"
  judge_suite "$where" "$record" "$cases" "$skipped"
}

# suite_runs WHERE RECORD COMMAND...: run a suite by COMMAND, show its
# summary, and fail if it fails.  A record left in RECORD by an earlier
# run goes first, so that it is never judged for this one.
suite_runs() {
  local where=$1 record=$2 log
  shift 2
  rm -f "$record"
  log=$("$@" 2>&1) || { printf '%s\n' "$log" | tail -n 60; fail "the suite $where"; }
  printf '%s\n' "$log" | tail -n 3
}

# skipped_for REASON RECORD: the cases that ctest's RECORD of a run shows
# skipped by GoogleTest with a message that begins with REASON, one a
# line, sorted.  A step that allows a skip for one reason alone judges
# its suite's skips by these.
skipped_for() {
  ctest_records skipped-for "$1" "$2"
}

# cases_within WHERE SECONDS RECORD: no case of ctest's RECORD of a run
# took longer than SECONDS.
cases_within() {
  ctest_records within "$2" "$3" --where "$1"
}

# judge_suite WHERE RECORD CASES SKIPPED: judge ctest's RECORD of a run
# as suite_passes does.  Where the caller sets second_runs_allowed, a
# case whose program the harness started a second time, since the
# launcher had ended it at once with not a byte written, passes if it
# passed then, and is named; anywhere else it fails.
judge_suite() {
  local where=$1 record=$2 cases=$3 skipped=$4 second_runs=()
  [ -z "${second_runs_allowed:-}" ] || second_runs=(--second-runs)
  ctest_records judge "$record" --where "$where" --cases <(printf '%s\n' "$cases") \
    --skipped <(printf '%s\n' "$skipped") "${second_runs[@]}"
}

# programs_launched LOG DIR [SUFFIX]: the suite's record of the programs
# it started (the harness appends each one's absolute path to the file
# named by PROGRAM_LAUNCH_LOG) names each program of DIR, and nothing
# else: the run really ran that build's programs.
programs_launched() {
  local log=$1 dir suffix=${3:-} wanted launched outside program
  dir=$(realpath "$2")
  [ -s "$log" ] || fail "the suite recorded no program it launched in $log"
  wanted=$(for program in $programs; do printf '%s\n' "$dir/$program$suffix"; done)
  launched=$(xargs -d '\n' realpath -m -- <"$log" | sort -u)
  outside=$(grep -v -x -F -e "$wanted" <<<"$launched") &&
    fail "the suite launched programs that are not in $dir:
$outside"
  for program in $wanted; do
    grep -q -x -F -e "$program" <<<"$launched" || fail "the suite never launched $program"
  done
  echo "the suite launched each program of $dir and no other, $(wc -l <"$log") times in all"
}

