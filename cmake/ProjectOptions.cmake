# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

add_compile_options(-Wall -Wextra)

# Thin static archives: they name the object files instead of holding a
# second copy of them.
foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Debug and trace lines are compiled in; the loggers' levels decide at run time.
# Qt messages carry file, line and function in every build, not only in debug.
add_compile_definitions(SPDLOG_ACTIVE_LEVEL=SPDLOG_LEVEL_TRACE SPDLOG_FMT_EXTERNAL
                        QT_NO_KEYWORDS QT_MESSAGELOGCONTEXT)

if(VZ_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # Sanitized test executables are large; their debug sections compress to
    # a fraction and the symbolizers read them as they are.
    add_link_options(-Wl,--compress-debug-sections=zlib)
    # The sanitizers' check sites hold millions of pointers; packed relative
    # relocations keep their table to a few megabytes instead of a third of
    # each executable.
    add_link_options(-Wl,-z,pack-relative-relocs)
    # A sanitized test executable's link takes about 2 GB: only as many run
    # at once as the memory holds beside the compilers, so that a build with
    # one job per processor is not killed for memory.
    cmake_host_system_information(RESULT vz_memory_mib QUERY TOTAL_PHYSICAL_MEMORY)
    math(EXPR vz_links "${vz_memory_mib} / 4096")
    # Several builds on one machine share its memory: VZ_LINK_JOBS caps each.
    if(DEFINED ENV{VZ_LINK_JOBS} AND "$ENV{VZ_LINK_JOBS}" LESS vz_links)
        set(vz_links $ENV{VZ_LINK_JOBS})
    endif()
    if(vz_links LESS 1)
        set(vz_links 1)
    endif()
    set_property(GLOBAL APPEND PROPERTY JOB_POOLS vz_link=${vz_links})
    set(CMAKE_JOB_POOL_LINK vz_link)
endif()

set(CMAKE_AUTOMOC ON)

# What every test runs in, whether ctest is started by scripts/test.sh or
# by hand in the build folder: HOME, the XDG folders, the machine root and
# the temporary folder in a sandbox of the ctest run's own under
# VZ_TEST_SANDBOX_ROOT, which the fixture vz_sandbox makes afresh at the
# run's start and removes at its end (cmake/TestRun.cmake names it), the
# offscreen platform, and the sanitizers' options with the suppressions of
# the leaks that system libraries keep for the life of a process. The run's
# sandbox is known only as ctest reads the tests: every test is registered
# through vz_sandboxed_tests, whose file ctest reads then.
set(VZ_TEST_SANDBOX_ROOT ${PROJECT_BINARY_DIR}/test-sandbox)
# The address sanitizer's options but leak detection, which a test can turn off.
# The runtime's watch on dynamic thread-local blocks is off: in GCC 12 it takes
# a block that malloc happens to place at a certain page offset for one of an
# old C library, reads two words before it as that block's bounds, and the
# leak check then dies at the process's end (a program that loads and unloads
# plug-ins with thread-local data meets it by the layout of its heap).
set(VZ_TEST_ASAN_OPTIONS abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0)
# The variables beside the sandbox's own.
set(VZ_TEST_ENVIRONMENT
    QT_QPA_PLATFORM=offscreen
    # No session bus: under an X server Qt's accessibility bridge would start
    # one, forking from a thread of a sanitized process, which can hang.
    DBUS_SESSION_BUS_ADDRESS=disabled:
    # Windows on a test's own X server are drawn by Qt's software renderer,
    # as on a machine without OpenGL: the system's OpenGL driver, unloaded
    # before the process ends, would leave its allocations behind as leaks.
    QT_XCB_GL_INTEGRATION=none
    QT_QUICK_BACKEND=software
    # Machine-wide settings of the tests' own, under the users' settings.
    XDG_CONFIG_DIRS=${PROJECT_SOURCE_DIR}/tests/support/config
    ASAN_OPTIONS=detect_leaks=1:${VZ_TEST_ASAN_OPTIONS}
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1)
# The test runs have Xvfb (CI installs it with the other packages): a window
# test without its X server fails. Off only for a machine that cannot run one,
# where those tests are skipped.
option(VZ_TESTS_NEED_X_SERVER "Window tests fail, not skip, without an X server" ON)
if(VZ_TESTS_NEED_X_SERVER)
    list(APPEND VZ_TEST_ENVIRONMENT VZ_TESTS_NEED_X_SERVER=1)
endif()
# A test that hangs is ended after this many seconds, so that the run goes on
# and reports it: the slowest case takes a few minutes on a loaded machine.
set(VZ_TEST_TIMEOUT 900)

# The lines of a ctest-time file that set `vz_sandbox` to the run's sandbox.
function(vz_test_run_sandbox_lines out)
    set(${out}
        "include([==[${PROJECT_SOURCE_DIR}/cmake/TestRun.cmake]==])\n"
        "vz_test_run_sandbox(vz_sandbox [==[${VZ_TEST_SANDBOX_ROOT}]==])\n"
        PARENT_SCOPE)
endfunction()

# Registers tests with the environment and the sandbox of every test: ctest
# reads `file` at the start of each run and gives the tests it names (ctest
# knows them then; `tests` may name them through a variable of ctest's, such
# as that of a program's discovered cases) their run's sandbox. ADD holds
# lines of the file that add the tests first; EXTRA variables of their own;
# SERIAL runs each with no other test beside it; LABELS and PROPERTIES (of
# one value each) are further properties. The file is written at
# generation, so ADD may hold generator expressions.
#   vz_sandboxed_tests(<file> <tests> [SERIAL] [ADD <lines...>] [EXTRA <VAR=value...>]
#                      [LABELS <labels...>] [PROPERTIES <name value...>])
function(vz_sandboxed_tests file tests)
    cmake_parse_arguments(S "SERIAL" "" "ADD;EXTRA;LABELS;PROPERTIES" ${ARGN})
    vz_test_run_sandbox_lines(lines)
    string(JOIN "" content ${lines} ${S_ADD})
    set(environment ${VZ_TEST_ENVIRONMENT} ${S_EXTRA})
    set(properties "")
    if(S_SERIAL)
        string(APPEND properties " RUN_SERIAL TRUE")
    endif()
    if(S_LABELS)
        string(APPEND properties " LABELS [==[${S_LABELS}]==]")
    endif()
    foreach(property ${S_PROPERTIES})
        string(APPEND properties " [==[${property}]==]")
    endforeach()
    string(APPEND content
        "vz_test_sandbox_environment(vz_environment \"\${vz_sandbox}\")\n"
        "list(APPEND vz_environment [==[${environment}]==])\n"
        "set(vz_tests ${tests})\n"
        "if(NOT vz_tests STREQUAL \"\")\n"
        "    set_tests_properties(\${vz_tests} PROPERTIES ENVIRONMENT \"\${vz_environment}\"\n"
        "        TIMEOUT ${VZ_TEST_TIMEOUT} FIXTURES_REQUIRED vz_sandbox${properties})\n"
        "endif()\n")
    file(GENERATE OUTPUT ${file} CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Adds a test that runs a command (a target's name stands for its file).
#   vz_add_sandboxed_test(NAME <name> COMMAND <program> <args...> [LABELS <labels...>]
#                         [EXTRA <VAR=value...>])
function(vz_add_sandboxed_test)
    cmake_parse_arguments(T "" "NAME" "COMMAND;LABELS;EXTRA" ${ARGN})
    list(POP_FRONT T_COMMAND program)
    if(TARGET ${program})
        set(program $<TARGET_FILE:${program}>)
    endif()
    set(add "add_test([==[${T_NAME}]==] [==[${program}]==]")
    foreach(arg ${T_COMMAND})
        string(APPEND add " [==[${arg}]==]")
    endforeach()
    string(APPEND add ")\n")
    vz_sandboxed_tests(${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_test.cmake "[==[${T_NAME}]==]" ADD "${add}"
                       EXTRA ${T_EXTRA} LABELS ${T_LABELS})
endfunction()

# The sanitized build compiles the pixel kernels of a target optimised
# (the sanitizers' checks stay): unoptimised, every step of a kernel's loop
# is a call, and the renders under test take minutes.
function(vz_optimise_kernels target)
    if(VZ_SANITIZE)
        target_compile_options(${target} PRIVATE -O1)
    endif()
endfunction()

# Adds a GoogleTest executable whose cases become individual CTest tests.
# vz_add_test(<name> [QT] [SERIAL] LABEL <label> [COST <seconds>] SOURCES <files...> LIBS <targets...>)
# QT gives the tests a main that creates a QGuiApplication on the offscreen
# platform before the first test runs. SERIAL runs each case with no other
# test beside it: for cases that race a deadline of the product's own. COST
# is about how long a case takes: a first run, which has no timings of its
# own yet, starts the costly cases first, so that short ones fill its end.
function(vz_add_test name)
    cmake_parse_arguments(T "QT;SERIAL" "LABEL;COST" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    if(T_QT)
        set(main vz_test_qt_main)
    else()
        set(main GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${T_LIBS} vz_test_support GTest::gmock ${main})
    # Without pretty values a case is named by its index or its own name:
    # a value printed as raw bytes (pointers included) would change the
    # name from build to build, and ctest's timing data would never match.
    # The cases are listed once the program is linked: listed when ctest
    # starts, all programs' listings would hold the first run after a build
    # for minutes. A listing runs no test, but a sanitized program starting
    # on a loaded machine has taken over a minute to print its first line:
    # the limit is there for a program that never ends.
    gtest_discover_tests(${name}
        PROPERTIES LABELS "${T_LABEL}"
        DISCOVERY_TIMEOUT ${VZ_TEST_TIMEOUT}
        NO_PRETTY_VALUES)
    # The cases are known only when ctest reads the discovery's file: the
    # file read after it gives each of them the environment and the sandbox.
    set(more "")
    if(T_SERIAL)
        list(APPEND more SERIAL)
    endif()
    if(T_COST)
        list(APPEND more PROPERTIES COST ${T_COST})
    endif()
    vz_sandboxed_tests(${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake "\${${name}_TESTS}" ${more})
endfunction()

# A vz_add_test program that starts each application executable on an X
# server of its own (tests/qt/startup/AutomatedRun) and drives it from
# outside with a Python script. The program knows APPLICATIONS (their names
# and files), VZSAMPLES_PATH, DRIVE_SCRIPT (the script beside the sources),
# PYTHON3, SHOTS_COPY (where screenshots are kept) and LSAN_SUPPRESSIONS,
# and the DEFINES and TOOLS (programs it names by their files) given.
#   vz_add_driven_applications_test(<name> SOURCES <files...> SCRIPT <file> [TOOLS <targets...>] [DEFINES <defs...>])
function(vz_add_driven_applications_test name)
    cmake_parse_arguments(D "" "SCRIPT" "SOURCES;TOOLS;DEFINES" ${ARGN})
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(applications hdrlumo sharpenout quellapp colorlumo veradoreza silverlumo analoglumo tamberapp)
    # Each case starts an application and drives it for a minute or so.
    vz_add_test(${name} LABEL widgets_controls COST 60
        SOURCES ${D_SOURCES} ${PROJECT_SOURCE_DIR}/tests/qt/startup/ProcessTools.cpp
                ${PROJECT_SOURCE_DIR}/tests/qt/startup/AutomatedRun.cpp
        LIBS Qt6::Gui)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/qt/startup)
    set(programs)
    foreach(application IN LISTS applications)
        string(APPEND programs "{\"${application}\", \"$<TARGET_FILE:${application}>\"},")
    endforeach()
    target_compile_definitions(${name} PRIVATE
        APPLICATIONS=${programs}
        VZSAMPLES_PATH="$<TARGET_FILE:vzsamples>"
        DRIVE_SCRIPT="${CMAKE_CURRENT_SOURCE_DIR}/${D_SCRIPT}"
        PYTHON3="${Python3_EXECUTABLE}"
        SHOTS_COPY="${CMAKE_CURRENT_BINARY_DIR}"
        LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/scripts/lsan.supp"
        ${D_DEFINES})
    add_dependencies(${name} ${applications} vzsamples ${D_TOOLS})
endfunction()

# The cases of a vz_add_test program whose names match the pattern draw
# through the system's OpenGL driver (shader effects, the web engine) instead
# of the software renderer of the other tests. DRIVER_LEAKS: the driver is
# unloaded before such a process ends and leaves its allocations behind, so
# leak detection is off for those cases.
#   vz_test_cases_with_opengl(<program> <pattern> [DRIVER_LEAKS])
function(vz_test_cases_with_opengl program pattern)
    cmake_parse_arguments(G "DRIVER_LEAKS" "" "" ${ARGN})
    set(changes "QT_XCB_GL_INTEGRATION=unset:;QT_QUICK_BACKEND=unset:")
    if(G_DRIVER_LEAKS)
        string(APPEND changes ";ASAN_OPTIONS=set:detect_leaks=0:${VZ_TEST_ASAN_OPTIONS}")
    endif()
    vz_test_cases_with_environment(${program} "${pattern}" opengl "${changes}")
endfunction()

# The cases of a vz_add_test program whose names match the pattern run with
# the environment changed as ctest's ENVIRONMENT_MODIFICATION says (e.g.
# "NAME=set:value"); the tag names the file that says so.
#   vz_test_cases_with_environment(<program> <pattern> <tag> <changes>)
function(vz_test_cases_with_environment program pattern tag changes)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${program}_${tag}.cmake)
    file(WRITE ${file}
         "set(cases \${${program}_TESTS})\n"
         "list(FILTER cases INCLUDE REGEX [==[${pattern}]==])\n"
         "if(cases)\n"
         "    set_tests_properties(\${cases} PROPERTIES ENVIRONMENT_MODIFICATION [==[${changes}]==])\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# Adds every direct sub-folder of the current source folder that has a CMakeLists.txt.
function(vz_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(child ${children})
        if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# The shipped filter database (built by tools/dbseed). An application finds its
# installation copy beside its executable, as an installed one does.
set(VZ_SEED_DATABASE ${PROJECT_BINARY_DIR}/res/db/data.db)
function(vz_ship_database target)
    add_dependencies(${target} seed_database)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VZ_SEED_DATABASE} $<TARGET_FILE_DIR:${target}>/data.db
        VERBATIM)
endfunction()

# The pictures of the shipped filters (tools/filterthumbs), resources of the
# shared "app" module: <folder>/<name of the filter's file>.jpg.
set(VZ_FILTER_THUMBNAIL_FOLDER res/images/filters)
