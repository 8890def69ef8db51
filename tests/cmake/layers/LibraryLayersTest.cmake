cmake_minimum_required(VERSION 3.25)

# Configures and builds the fixture once per case: layers that only look
# down build; a layer that links one above it stops the configuration, and
# one that includes a header of a layer above it does not compile.
set(cases
    "clean||"
    "links-up|Library layer bottom links middle, which is not below it|"
    "includes-up||middle/Middle.h")
include(${CMAKE_CURRENT_LIST_DIR}/FixtureTree.cmake)
vz_copy_fixture_tree()
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 case)
    list(GET entry 1 configureError)
    list(GET entry 2 buildError)
    vz_configure_fixture_case(${case} result output)
    if(NOT configureError STREQUAL "")
        if(result EQUAL 0)
            message(SEND_ERROR "${case}: the configuration let a link upwards through")
        elseif(NOT output MATCHES "${configureError}")
            message(SEND_ERROR "${case}: the message does not name the link (${configureError}):\n${output}")
        endif()
        continue()
    endif()
    if(NOT result EQUAL 0)
        message(SEND_ERROR "${case}: the configuration failed:\n${output}")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/${case}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(buildError STREQUAL "")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${case}: layers that look down only did not build:\n${output}")
        endif()
    elseif(result EQUAL 0)
        message(SEND_ERROR "${case}: an include of a layer above compiled")
    elseif(NOT output MATCHES "${buildError}")
        message(SEND_ERROR "${case}: the build failed for another reason than ${buildError}:\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
