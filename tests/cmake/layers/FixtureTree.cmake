# What the guards' tests share: a fixture tree copied out of its .in files
# (which no glob for test or source folders takes) and configured per case.

# Copies every <file>.in under FIXTURE to <file> under WORK/tree, WORK emptied first.
function(vz_copy_fixture_tree)
    file(REMOVE_RECURSE ${WORK})
    file(GLOB_RECURSE files RELATIVE ${FIXTURE} ${FIXTURE}/*.in)
    foreach(file IN LISTS files)
        string(REGEX REPLACE "\\.in$" "" target "${file}")
        configure_file(${FIXTURE}/${file} ${WORK}/tree/${target} COPYONLY)
    endforeach()
endfunction()

# Configures the tree into WORK/<case> with CASE set; the exit code and the
# whole output go to the two variables named.
function(vz_configure_fixture_case case resultVariable outputVariable)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/${case} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
            -DCASE=${case} -DMODULES=${MODULES}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    set(${resultVariable} ${result} PARENT_SCOPE)
    set(${outputVariable} "${output}" PARENT_SCOPE)
endfunction()
