# The tests' sandbox (cmake -DSANDBOX=<folder> -DSTEP=setup|cleanup -P ...):
# setup makes it afresh with the home, XDG, machine-root and temporary
# folders of the tests' environment; cleanup removes it. A test may leave
# folders without write permission behind: they are opened up first.
if(EXISTS "${SANDBOX}")
    execute_process(COMMAND chmod -R u+rwx "${SANDBOX}" ERROR_QUIET)
    file(REMOVE_RECURSE "${SANDBOX}")
endif()
if(STEP STREQUAL "setup")
    file(MAKE_DIRECTORY "${SANDBOX}/home/.config" "${SANDBOX}/home/.local/share" "${SANDBOX}/home/.local/state"
                        "${SANDBOX}/machine" "${SANDBOX}/run" "${SANDBOX}/tmp")
    # The runtime folder is the user's alone.
    file(CHMOD "${SANDBOX}/run" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endif()
