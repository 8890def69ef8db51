cmake_minimum_required(VERSION 3.25)

# Configures the fixture tree once per case and checks that the guard lets a
# tree through whose platform/ links only downwards, and stops one whose
# platform/ links src/ however the link was made, naming the link.
set(cases
    "clean|"
    "direct|mid \\(platform\\) links high \\(src\\)"
    "from-above|mid \\(platform\\) links high \\(src\\)"
    "link-only|mid \\(platform\\) links high \\(src\\)"
    "deep|deep \\(platform/inner\\) links high \\(src\\)")
# The fixture's lists are kept as .in files, which no glob for test folders
# takes for one of its own.
file(REMOVE_RECURSE ${WORK})
file(GLOB_RECURSE lists RELATIVE ${FIXTURE} ${FIXTURE}/*CMakeLists.txt.in)
foreach(list IN LISTS lists)
    string(REGEX REPLACE "\\.in$" "" target "${list}")
    configure_file(${FIXTURE}/${list} ${WORK}/tree/${target} COPYONLY)
endforeach()
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 case)
    list(LENGTH entry size)
    set(expected "")
    if(size GREATER 1)
        list(GET entry 1 expected)
    endif()
    file(REMOVE_RECURSE ${WORK}/${case})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/${case} -G ${GENERATOR} -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
            -DCASE=${case} -DMODULES=${MODULES}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expected STREQUAL "")
        if(NOT result EQUAL 0)
            message(SEND_ERROR "${case}: the guard stopped a tree that links downwards only:\n${output}")
        endif()
    elseif(result EQUAL 0)
        message(SEND_ERROR "${case}: the guard let an upward link through")
    elseif(NOT output MATCHES "${expected}")
        message(SEND_ERROR "${case}: the message does not name the link (${expected}):\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
