# shellcheck shell=bash
# Sourced by .ci/run, after lib.sh: the scheduler of CI's steps.  A step
# runs by ci_step, one after another, or by ci_step_beside beside the
# steps after it, up to ci_join; each prints its wall time and its
# processor time as it ends, and step_times prints them all in a table.
# The first step that fails ends the run, naming it, after the table.
# On the way out, whatever still runs beside is ended.

# What it takes from lib.sh, which sets it first.
: "${scratch:?}"

# ci_step LABEL COMMAND...: run one step, and print its wall time and its
# processor time when it ends; the first that fails ends the run, naming
# it, after the table.  The processor time is all its processes', on
# every core: a step that keeps two cores busy shows twice its wall time,
# one that waits on the network or on a program's timer less than its
# wall time.  The step runs in a subshell, whose waited-for children are
# its processes alone; a step beside the others that ends meanwhile is
# this shell's child, and counts in its own line.
step_table=$scratch/step-times
: >"$step_table"
ci_started=$SECONDS
ci_step() {
  local label=$1 started=$SECONDS status=0 ticks=0
  shift
  step "$label"
  : >"$scratch/step.ticks"
  # shellcheck disable=SC2016 # expanded when the subshell ends
  ( trap 'cpu_ticks "$BASHPID" >"$scratch/step.ticks"' EXIT; "$@" ) || status=$?
  read -r ticks <"$scratch/step.ticks" || true
  step_ended "$label" "$label" "$((SECONDS - started))" "$ticks" "$status" "$*"
}
# cpu_ticks PID: the processor time of the processes that the shell PID
# has waited for: the kernel's cutime and cstime of it, fields 16 and 17
# of its stat, in clock ticks.
clock_ticks=$(getconf CLK_TCK)
cpu_ticks() {
  awk '{ print $16 + $17 }' "/proc/$1/stat"
}
# step_ended LABEL ROW WALL TICKS STATUS COMMAND: the end of the step
# LABEL, named ROW in the table of step times: its line there and its
# times in the log; a STATUS other than 0 ends the run, after the table.
step_ended() {
  local label=$1 row=$2 wall=$3 cpu=$(($4 / clock_ticks)) status=$5 command=$6
  printf '%6d s %6d s  %s\n' "$wall" "$cpu" "$row" >>"$step_table"
  printf -- '---- %s: %d s, %d s of processor time\n' "$label" "$wall" "$cpu"
  if [ "$status" != 0 ]; then
    step_times
    fail "the step \"$label\" ($command) ended with status $status"
  fi
}
# ci_step_beside LABEL COMMAND...: on a machine of beside_from_cores
# cores or more, start a step beside the steps after it, up to ci_join; it must be one
# that only reads the native suite's build/ (as every step does once the
# run has built it) and that shares no folder with the steps it runs
# beside.  Its output is shown, with its own time, once it has ended.  On
# fewer cores it is a step like the others, since two steps would only
# share the same cores.  It runs in a session of its own, so that the way
# out can end all it started.
besides=() beside_labels=() beside_commands=()
beside_from_cores=8
ci_step_beside() {
  if [ "$(nproc)" -lt "$beside_from_cores" ]; then
    ci_step "$@"
    return
  fi
  local n=${#besides[@]}
  beside_labels+=("$1")
  shift
  beside_commands+=("$*")
  step "${beside_labels[n]}: started, beside the steps after it"
  in_session "$scratch/beside-$n.end" "$scratch/beside-$n.log" "$@"
  besides+=($!)
}
# in_session END LOG COMMAND...: start COMMAND in the background ($! is
# its process id), in a session of its own, so that the way out can end
# all it started, with its output in LOG.  As it ends it writes to END
# its wall time, its processor time in clock ticks and its status.
in_session() {
  local end=$1 log=$2
  shift 2
  # The inner shell is given cpu_ticks, where $$ is its own.
  # shellcheck disable=SC2016 # the inner shell expands them
  setsid bash -c "$(declare -f cpu_ticks)"'
                  started=$SECONDS; status=0; "$@" || status=$?
                  echo "$((SECONDS - started)) $(cpu_ticks "$$") $status" >"$0"
                  exit "$status"' \
    "$end" "$@" >"$log" 2>&1 </dev/null &
}
# ci_join: wait for the steps started beside the others, and show each,
# in the order they started; the first that failed ends the run.
ci_join() {
  local n seconds ticks status label
  for n in "${!besides[@]}"; do
    wait "${besides[n]}" || true
    seconds=0 ticks=0 status=1
    read -r seconds ticks status <"$scratch/beside-$n.end" || true
    label=${beside_labels[n]}
    step "$label (beside the steps before this)"
    cat "$scratch/beside-$n.log"
    step_ended "$label" "$label (beside the steps after it)" "$seconds" "$ticks" "$status" "${beside_commands[n]}"
  done
  besides=()
}
# step_times: every step's wall time and processor time so far, and the
# whole run's.
step_times() {
  printf '\n==== the steps, in wall time and processor time\n'
  printf '%8s %8s  %s\n' wall CPU step
  cat "$step_table"
  printf '%6d s %6d s  %s\n' "$((SECONDS - ci_started))" "$(($(cpu_ticks "$$") / clock_ticks))" "in all, on $(nproc) cores"
}

# On the way out, the steps still running beside the others are ended,
# each with all it started; any may be over already, which is no
# failure of the run.
# shellcheck disable=SC2016 # expanded when the hook runs
at_exit '{ for beside in "${besides[@]}"; do kill -TERM -- "-$beside"; done; } 2>/dev/null || true
        wait'
