# The layers of the source tree that the build keeps.
#
# platform/ holds the stand-ins of the systems the suite runs on and what
# they share with the suite (the protocols, the operating-system services,
# the sample pictures); src/ and tools/ are built on it. A target of
# platform/ therefore links only targets of platform/ and targets from
# outside the project; a link upwards fails the configuration, so that the
# include it serves cannot creep in.

set(VZ_LAYER_BOTTOM "^platform(/|$)")

# The project's targets that a target names in its link properties. Link-only
# wrappers are looked through; a link inside another generator expression
# (a condition) is not seen.
function(vz_linked_project_targets target out)
    set(names)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
        get_target_property(value ${target} ${property})
        if(value)
            list(APPEND names ${value})
        endif()
    endforeach()
    set(found)
    foreach(name IN LISTS names)
        if(name MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
            set(name ${CMAKE_MATCH_1})
        endif()
        # Plain library names, files and the markers of links made from
        # another folder ("::@(...)") are no targets.
        if(NOT TARGET "${name}")
            continue()
        endif()
        get_target_property(imported ${name} IMPORTED)
        if(NOT imported)
            list(APPEND found ${name})
        endif()
    endforeach()
    list(REMOVE_DUPLICATES found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once, after every target is declared (and after the shared core,
# whose links it checks too).
function(vz_check_layers)
    vz_collect_targets(${PROJECT_SOURCE_DIR} targets)
    set(problems)
    foreach(target IN LISTS targets)
        get_target_property(folder ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        if(NOT folder MATCHES "${VZ_LAYER_BOTTOM}")
            continue()
        endif()
        vz_linked_project_targets(${target} links)
        foreach(link IN LISTS links)
            get_target_property(linkFolder ${link} SOURCE_DIR)
            file(RELATIVE_PATH linkFolder ${PROJECT_SOURCE_DIR} ${linkFolder})
            if(NOT linkFolder MATCHES "${VZ_LAYER_BOTTOM}")
                string(APPEND problems "\n  ${target} (${folder}) links ${link} (${linkFolder})")
            endif()
        endforeach()
    endforeach()
    if(problems)
        message(FATAL_ERROR "A target of platform/ links a target above it:${problems}\n"
            "platform/ sits below src/ and tools/: move what both sides need into platform/.")
    endif()
endfunction()
