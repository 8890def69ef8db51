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
include(${CMAKE_CURRENT_LIST_DIR}/FixtureTree.cmake)
vz_copy_fixture_tree()
foreach(entry IN LISTS cases)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 case)
    list(LENGTH entry size)
    set(expected "")
    if(size GREATER 1)
        list(GET entry 1 expected)
    endif()
    vz_configure_fixture_case(${case} result output)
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
