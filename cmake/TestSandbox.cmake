# The sandbox of one ctest run (cmake -DSANDBOX=<root>/<run> -DSTEP=setup|cleanup -P ...):
# setup makes it afresh with the home, XDG, machine-root and temporary
# folders of the tests' environment, and removes the sandboxes of runs that
# have ended without their cleanup; cleanup removes the run's own. The
# sandboxes of runs still going are left alone. A test may leave folders
# without write permission behind: they are opened up first.
include(${CMAKE_CURRENT_LIST_DIR}/TestRun.cmake)

function(vz_remove_sandbox folder)
    execute_process(COMMAND chmod -R u+rwx "${folder}" ERROR_QUIET)
    file(REMOVE_RECURSE "${folder}")
endfunction()

if(NOT SANDBOX MATCHES "/[0-9]+-[0-9]+$")
    message(FATAL_ERROR "not the sandbox of a ctest run: '${SANDBOX}'")
endif()
get_filename_component(root "${SANDBOX}" DIRECTORY)
if(EXISTS "${SANDBOX}")
    vz_remove_sandbox("${SANDBOX}")
endif()
if(STEP STREQUAL "setup")
    # Whatever else lies in the root and is not the sandbox of a running
    # ctest is left over. Two setups may clear the same one at once, so
    # these removals do not fail the run.
    file(GLOB entries LIST_DIRECTORIES true "${root}/*")
    foreach(entry ${entries})
        get_filename_component(name "${entry}" NAME)
        set(running "")
        if(name MATCHES "^([0-9]+)-[0-9]+$")
            vz_test_process_id(running /proc/${CMAKE_MATCH_1}/stat)
        endif()
        if(NOT running STREQUAL name)
            execute_process(COMMAND chmod -R u+rwx "${entry}" ERROR_QUIET)
            execute_process(COMMAND rm -rf "${entry}" ERROR_QUIET)
        endif()
    endforeach()
    file(MAKE_DIRECTORY "${SANDBOX}/home/.config" "${SANDBOX}/home/.local/share" "${SANDBOX}/home/.local/state"
                        "${SANDBOX}/machine" "${SANDBOX}/run" "${SANDBOX}/tmp")
    # The runtime folder is the user's alone.
    file(CHMOD "${SANDBOX}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
