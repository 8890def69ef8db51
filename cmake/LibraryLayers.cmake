# The layers of the Qt application library (src/qt/vel4/velQtAppLib).
#
# Each layer is a static library of its own folder: the folder is its include
# root and the only one it adds, and it links the layer below it. A file that
# includes a header of a higher layer therefore finds no such file and fails
# to compile. Layers are declared bottom-up; vz_check_library_layers() fails
# the configuration when a layer links one declared after it.

# vz_add_library_layer(name LINKS layer-below... [SKIP_UNITY files...])
# Every .cpp and .h under the folder <name>/ of the calling directory.
# SKIP_UNITY: files (relative to the folder) that the unity build of the
# sanitized configuration compiles on their own, as they hold helpers of the
# same names as their neighbours'.
function(vz_add_library_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINKS;SKIP_UNITY")
    set(root ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.h)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${root})
    target_link_libraries(${name} PUBLIC ${arg_LINKS})
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    if(VZ_SANITIZE)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
        list(TRANSFORM arg_SKIP_UNITY PREPEND ${root}/)
        if(arg_SKIP_UNITY)
            set_source_files_properties(${arg_SKIP_UNITY} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
    endif()
    set_property(GLOBAL APPEND PROPERTY VZ_LIBRARY_LAYERS ${name})
endfunction()

# The top of the library (velQtAppLib) is the last layer.
function(vz_check_library_layers top)
    get_property(layers GLOBAL PROPERTY VZ_LIBRARY_LAYERS)
    list(APPEND layers ${top})
    set(index 0)
    foreach(layer IN LISTS layers)
        get_target_property(links ${layer} LINK_LIBRARIES)
        foreach(link IN LISTS links)
            list(FIND layers "${link}" at)
            if(at GREATER_EQUAL index)
                message(FATAL_ERROR "Library layer ${layer} links ${link}, which is not below it "
                                    "(layers, lowest first: ${layers})")
            endif()
        endforeach()
        math(EXPR index "${index} + 1")
    endforeach()
endfunction()
