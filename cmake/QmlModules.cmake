# The QML modules and resource bundles of the application executables.
#
# The shared modules (app, commonQml, velControls) are built once, each in the
# folder of its tree under res/qml; every application executable adds its own
# multi_app module and links them all with vz_add_application. A module takes
# every file of its folder: QML and JavaScript files are compiled ahead of
# time and declared in its qmldir (a file with "pragma Singleton" as a
# singleton), all other files are resources. Dropping a file into a module
# folder is all it takes to add it (the glob re-runs CMake).

set(VZ_QML_MODULE_VERSION 254.0)
set(VZ_QML_IMPORT_DIR ${PROJECT_BINARY_DIR}/qml)

# Free files of the system's packages that the bundles ship under their own names.
set(VZ_FREE_UI_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(VZ_JQUERY /usr/share/javascript/jquery/jquery.min.js)

# Files of a module folder that are not part of the module (and any README).
set(VZ_QML_MODULE_BUILD_FILES CMakeLists.txt placeholder-images.txt)

# vz_add_qml_module(<target> URI <uri> [TYPEINFO <file, <uri>.qmltypes>] [OUTPUT_DIRECTORY <dir>]
#                   [TYPE_ORDER <files...>] [URL_ONLY <files...>] [GENERATED <files...>])
# Builds the static library <target> holding the module of the current source
# folder; the build keeps the module (qmldir, type information, resources) in
# OUTPUT_DIRECTORY, by default <build>/qml/<uri>. The qmldir declares the
# files in alphabetical order, but those that TYPE_ORDER names (relative to
# the folder) first, in its order. URL_ONLY names files that are loaded by URL
# and left out of the qmldir.
# GENERATED names resources (relative to the module) that a build step of the
# caller writes into OUTPUT_DIRECTORY. A placeholder-images.txt in the folder
# lists images that tools/placeholders draws at build time; an image of the
# same path in the folder itself takes its place.
function(vz_add_qml_module target)
    cmake_parse_arguments(M "" "URI;TYPEINFO;OUTPUT_DIRECTORY" "TYPE_ORDER;URL_ONLY;GENERATED" ${ARGN})
    if(NOT M_OUTPUT_DIRECTORY)
        set(M_OUTPUT_DIRECTORY ${VZ_QML_IMPORT_DIR}/${M_URI})
    endif()
    if(NOT M_TYPEINFO)
        set(M_TYPEINFO ${M_URI}.qmltypes)
    endif()

    file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(REMOVE_ITEM files ${VZ_QML_MODULE_BUILD_FILES})
    list(FILTER files EXCLUDE REGEX "(^|/)README\\.md$")
    list(SORT files)
    set(qml_files)
    set(resources)
    foreach(file IN LISTS files)
        if(file MATCHES "\\.(qml|js)$")
            list(APPEND qml_files ${file})
            file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/${file} singleton REGEX "^[ \t]*pragma[ \t]+Singleton")
            if(singleton)
                set_source_files_properties(${file} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
            endif()
        else()
            list(APPEND resources ${file})
        endif()
    endforeach()
    if(M_TYPE_ORDER)
        foreach(file IN LISTS M_TYPE_ORDER)
            if(NOT file IN_LIST qml_files)
                message(FATAL_ERROR "${M_URI}: TYPE_ORDER names ${file}, which is not a QML or script file of the module")
            endif()
        endforeach()
        list(REMOVE_ITEM qml_files ${M_TYPE_ORDER})
        list(PREPEND qml_files ${M_TYPE_ORDER})
    endif()
    foreach(file IN LISTS M_URL_ONLY)
        if(file IN_LIST qml_files)
            set_source_files_properties(${file} PROPERTIES QT_QML_SKIP_QMLDIR_ENTRY TRUE)
        endif()
    endforeach()

    # Generated files are written where the module's build copy would be, so
    # that nothing is copied at configure time.
    set(manifest ${CMAKE_CURRENT_SOURCE_DIR}/placeholder-images.txt)
    if(EXISTS ${manifest})
        vz_placeholder_images(${target} ${manifest} ${M_OUTPUT_DIRECTORY} pictures)
        foreach(picture IN LISTS pictures)
            if(NOT picture IN_LIST files)
                list(APPEND M_GENERATED ${picture})
            endif()
        endforeach()
    endif()
    foreach(alias IN LISTS M_GENERATED)
        set(output ${M_OUTPUT_DIRECTORY}/${alias})
        set_source_files_properties(${output} PROPERTIES QT_RESOURCE_ALIAS ${alias} GENERATED TRUE)
        list(APPEND resources ${output})
    endforeach()

    add_library(${target} STATIC)
    set_target_properties(${target} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${target} PRIVATE Qt6::Qml Qt6::Quick)
    qt_add_qml_module(${target}
        URI ${M_URI}
        VERSION ${VZ_QML_MODULE_VERSION}
        RESOURCE_PREFIX /
        NO_PLUGIN
        OUTPUT_DIRECTORY ${M_OUTPUT_DIRECTORY}
        IMPORT_PATH ${VZ_QML_IMPORT_DIR}
        TYPEINFO ${M_TYPEINFO}
        QML_FILES ${qml_files}
        RESOURCES ${resources})
    # The QML compiled to C++ is one generated file per QML file, each in a
    # namespace of its own behind the same private Qt headers: every build
    # compiles them in batches, reading the headers once per batch instead of
    # once per file. (The resource files stay apart.) They are generated, so
    # the batches hide no include that a source file of ours lacks.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 40)
endfunction()

# Reads the placeholder manifest and adds the build step that draws its
# images below <output dir>; <out_var> receives their relative paths.
function(vz_placeholder_images target manifest output_dir out_var)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest})
    file(STRINGS ${manifest} lines ENCODING UTF-8)
    set(entries)
    set(outputs)
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        if(line STREQUAL "" OR line MATCHES "^#" OR line MATCHES "^\\[")
            continue()
        endif()
        list(APPEND entries "${line}")
        list(APPEND outputs ${output_dir}/${line})
    endforeach()
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND vzplaceholders ${manifest} ${output_dir}
        DEPENDS vzplaceholders ${manifest}
        COMMENT "Drawing the placeholder images of ${target}"
        VERBATIM)
    set(${out_var} "${entries}" PARENT_SCOPE)
endfunction()

# The modules of every application executable. Their registrations are
# static objects that nothing refers to, so they are linked whole.
set(VZ_SHARED_QML_MODULES qml_app qml_commonQml qml_velControls)

# vz_add_application(<name> MULTI_APP <module target> SOURCES <files...> LIBS <targets...>)
# An application executable: its sources and libraries, the shared QML
# modules, its own multi_app module and the shipped database beside it.
function(vz_add_application name)
    cmake_parse_arguments(A "" "MULTI_APP" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    vz_link_qml_modules(${name} ${A_MULTI_APP})
    vz_ship_database(${name})
endfunction()

# Links the shared modules, the multi_app module and the offline pages into a
# program (an application executable or a test that stands in for one).
# With the shared core the shared modules are in vz_core already.
function(vz_link_qml_modules target multi_app)
    set(modules ${VZ_SHARED_QML_MODULES})
    if(VZ_SHARED_CORE)
        set(modules)
    endif()
    foreach(module IN LISTS modules ITEMS ${multi_app})
        target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${module}>")
    endforeach()
    target_link_libraries(${target} PRIVATE vz_offline_pages)
endfunction()
