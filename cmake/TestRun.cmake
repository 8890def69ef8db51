# Read by ctest as it reads the tests of a build folder, at the start of
# each run, and by the sandbox's setup and cleanup (TestSandbox.cmake).
# A run's sandbox is <sandbox root>/<id of the run>, the id being the
# process id and start time of the ctest process that reads this file: two
# runs at once in one build tree never share one, and a folder whose run
# has ended is known as such even once its process id is taken again.

# The id "<pid>-<start time>" of the process whose /proc/<pid>/stat is given;
# empty when there is no such process.
function(vz_test_process_id out stat_file)
    set(${out} "" PARENT_SCOPE)
    if(NOT EXISTS "${stat_file}")
        return()
    endif()
    file(READ "${stat_file}" stat)
    # The program's name in parentheses may hold spaces and parentheses itself.
    if(NOT stat MATCHES "^([0-9]+) \\(.*\\) (.*)$")
        return()
    endif()
    set(pid ${CMAKE_MATCH_1})
    string(REPLACE " " ";" fields "${CMAKE_MATCH_2}")
    # The start time is the 22nd field, the 20th after the name.
    list(GET fields 19 start)
    set(${out} "${pid}-${start}" PARENT_SCOPE)
endfunction()

# The sandbox of this ctest run under the root.
function(vz_test_run_sandbox out root)
    vz_test_process_id(run /proc/self/stat)
    set(${out} "${root}/${run}" PARENT_SCOPE)
endfunction()

# The variables that point a test's home, XDG folders, machine root and
# temporary folder into the sandbox.
function(vz_test_sandbox_environment out sandbox)
    set(${out}
        HOME=${sandbox}/home
        XDG_CONFIG_HOME=${sandbox}/home/.config
        XDG_DATA_HOME=${sandbox}/home/.local/share
        XDG_STATE_HOME=${sandbox}/home/.local/state
        XDG_CACHE_HOME=${sandbox}/home/.cache
        XDG_RUNTIME_DIR=${sandbox}/run
        VZ_MACHINE_ROOT=${sandbox}/machine
        TMPDIR=${sandbox}/tmp
        PARENT_SCOPE)
endfunction()
