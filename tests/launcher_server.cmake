# launcher_server.cmake - hold the launcher's server for a run of the
# suite, or let it go:
#	cmake -D ACTION=hold|release -D LOG=FILE -P launcher_server.cmake
#
# PROGRAM_LAUNCHER_SERVER, in the environment, names the server of the
# launcher PROGRAM_LAUNCHER: wineserver, for the Windows programs under
# Wine.  Unset, as natively and under qemu, there is no server and this
# does nothing.
#
# Debian's wineserver command passes -p0, so the server that a Wine
# program starts ends a second or so after the last one, and the suite's
# Wine cases do not always overlap.  A server started again within a run
# brings Wine's services up again and rewrites the prefix's devices and
# registry, and programs started meanwhile ended at once, writing nothing
# or with status 1.  So "hold" starts one server that persists (-p), and
# brings Wine's services up (wineboot) before any case starts a program;
# "release" ends it as the run ends.  A server of the prefix that is
# still running (left by wineboot --init, or started by hand) is ended
# first (-k) and waited out (-w): Wine's services can keep even a -p0
# server alive long past its time, so it cannot simply be waited for.
# A server that another run of the suite holds, side by side with this
# one in the same prefix, is never ended: ended so under its programs,
# Wine ends each program it has just started before it writes a byte,
# and the other run's cases fail by the dozen.  "hold" names its run
# (its LOG, in its build folder) in the prefix's file held-for-a-suite,
# as one step under a lock (the file held-for-a-suite.lock beside it,
# which stays), and fails, saying so, where another run is
# named there and its server still runs; "release" ends only the server
# of its own run.
# Their output goes to the files LOG.out and LOG.err, never to CTest's
# pipes: Wine's services live as long as the server, and would hold a
# pipe open, and the test with it, for as long.
cmake_minimum_required(VERSION 3.25)

set(action "${ACTION}")
set(server "$ENV{PROGRAM_LAUNCHER_SERVER}")
if(NOT action MATCHES "^(hold|release)$" OR NOT DEFINED LOG)
  message(FATAL_ERROR "usage: cmake -D ACTION=hold|release -D LOG=FILE -P launcher_server.cmake")
endif()
if(server STREQUAL "")
  message(STATUS "No launcher server to ${action}")
  return()
endif()
separate_arguments(launcher UNIX_COMMAND "$ENV{PROGRAM_LAUNCHER}")
set(log "${LOG}")
if(NOT "$ENV{WINEPREFIX}" STREQUAL "")
  set(prefix "$ENV{WINEPREFIX}")
else()
  set(prefix "$ENV{HOME}/.wine")
endif()
set(holder "${prefix}/held-for-a-suite")

# other_run: the run that the prefix names as holding its server, if
# another than this one.
function(read_holder)
  set(other_run "")
  if(EXISTS "${holder}")
    file(READ "${holder}" other_run)
    string(STRIP "${other_run}" other_run)
    if(other_run STREQUAL log)
      set(other_run "")
    endif()
  endif()
  set(other_run "${other_run}" PARENT_SCOPE)
endfunction()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_FILE "${log}.out" ERROR_FILE "${log}.err")
  file(READ "${log}.err" said)
  set(${what}_result "${result}" PARENT_SCOPE)
  set(${what}_said "${said}" PARENT_SCOPE)
endfunction()

# The lock is held until this script ends: a hold that names its run,
# and a release that reads the name and removes it, go one at a time.
if(EXISTS "${prefix}")
  file(LOCK "${holder}.lock" GUARD PROCESS TIMEOUT 60)
endif()

if(action STREQUAL "release")
  read_holder()
  if(NOT other_run STREQUAL "")
    message(STATUS "${server} left to the run that holds it: ${other_run}")
    return()
  endif()
  run(kill ${server} -k)
  run(wait ${server} -w)
  file(REMOVE "${holder}")
  message(STATUS "${server} ended")
  return()
endif()

read_holder()

# wineserver refuses, with status 2, while a server of the prefix runs.
run(start ${server} -p)
if(start_result EQUAL 2)
  if(NOT other_run STREQUAL "")
    message(FATAL_ERROR "the ${server} of ${prefix} is held by another run of the suite, beside this one: "
                        "${other_run}.  Ended, it would end that run's programs as they start.  Run one suite "
                        "at a time in a prefix, or give each its own (WINEPREFIX); with no other run going, "
                        "end it (${server} -k) and remove ${holder}")
  endif()
  message(STATUS "Ending the ${server} already running")
  run(kill ${server} -k)
  run(wait ${server} -w)
  run(start ${server} -p)
endif()
if(NOT start_result EQUAL 0)
  message(FATAL_ERROR "${server} -p failed (${start_result}): ${start_said}")
endif()
# A Wine program started just as a server has ended and another begun
# (the last run's, ended by its release, and this one) may end at once
# with status 1, saying nothing (seen once in ten runs); it is made again.
foreach(attempt RANGE 1 3)
  run(boot ${launcher} wineboot)
  if(boot_result EQUAL 0)
    break()
  endif()
  message(STATUS "${launcher} wineboot failed (${boot_result}): ${boot_said}")
endforeach()
if(NOT boot_result EQUAL 0)
  message(FATAL_ERROR "${launcher} wineboot failed three times")
endif()
file(WRITE "${holder}" "${log}\n")
message(STATUS "${server} held for the run, Wine's services up")
