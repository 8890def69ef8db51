# The shared core of a sanitized build.
#
# Every program links the whole application library statically; with the
# sanitizers' instrumentation each copy is about 400 MB, and the test build
# holds dozens of them. With VZ_SHARED_CORE the project's libraries are linked
# once, whole, into the shared library vz_core, and the test programs and the
# applications link it ahead of their static libraries: the linker then finds
# every symbol in vz_core and takes nothing from the archives, so each program
# is small and links in seconds. The shared QML modules live in vz_core too;
# the per-application multi_app modules, which share one URI, stay in their
# programs.

option(VZ_SHARED_CORE "Link the programs of the build against one shared library of the project's code" ${VZ_SANITIZE})

# Libraries of these folders belong to the core.
set(VZ_CORE_FOLDERS "^(src|platform|res)(/|$)")
# Programs of these folders link it; the palette keeps its own builds.
set(VZ_CORE_PROGRAM_FOLDERS "^(src|tests|benchmarks)(/|$)")
set(VZ_CORE_OWN_FOLDERS "^(src|tests)/qt/kestrel2(/|$)")

function(vz_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(child IN LISTS children)
        vz_collect_targets(${child} more)
        list(APPEND targets ${more})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once, after every target is declared.
function(vz_add_shared_core)
    if(NOT VZ_SHARED_CORE)
        return()
    endif()
    vz_collect_targets(${PROJECT_SOURCE_DIR} targets)
    set(members)
    set(programs)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(folder ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        if(folder MATCHES "${VZ_CORE_OWN_FOLDERS}")
            continue()
        endif()
        if(type STREQUAL "EXECUTABLE" AND folder MATCHES "${VZ_CORE_PROGRAM_FOLDERS}")
            list(APPEND programs ${target})
        elseif(type STREQUAL "STATIC_LIBRARY" AND folder MATCHES "${VZ_CORE_FOLDERS}"
               AND NOT target MATCHES "_multi_app$")
            list(APPEND members ${target})
        endif()
    endforeach()

    set(source ${PROJECT_BINARY_DIR}/vz_core.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "// The project's libraries, linked whole.\n")
    add_library(vz_core SHARED ${source})
    # The archives whole, by path: a library may not be named both whole and
    # plain, and the plain names bring their usage requirements and order.
    set(whole)
    foreach(member IN LISTS members)
        list(APPEND whole "$<TARGET_FILE:${member}>")
    endforeach()
    target_link_options(vz_core PRIVATE "LINKER:--whole-archive" ${whole} "LINKER:--no-whole-archive")
    target_link_libraries(vz_core PRIVATE ${members})
    set_target_properties(${members} PROPERTIES POSITION_INDEPENDENT_CODE ON)

    # First on the link line, so that the archives after it add nothing; a
    # program that uses none of it drops it (the linker links as needed).
    foreach(program IN LISTS programs)
        get_target_property(libraries ${program} LINK_LIBRARIES)
        if(NOT libraries)
            set(libraries)
        endif()
        set_property(TARGET ${program} PROPERTY LINK_LIBRARIES vz_core ${libraries})
    endforeach()
endfunction()
