# Start-up of the application executables: the values that name the build in
# the log, and the shared views that the start-up loads by URL.

find_package(Git QUIET)
set(VZ_BUILD_BRANCH "unknown")
set(VZ_BUILD_HASH "unknown")
set(VZ_BUILD_NUMBER 0)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE branch_result ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE hash_result ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE count OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE count_result ERROR_QUIET)
    if(branch_result EQUAL 0)
        set(VZ_BUILD_BRANCH "${branch}")
    endif()
    if(hash_result EQUAL 0)
        set(VZ_BUILD_HASH "${hash}")
    endif()
    if(count_result EQUAL 0 AND count MATCHES "^[0-9]+$")
        set(VZ_BUILD_NUMBER "${count}")
    endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/startup/BuildInfo.cpp @ONLY)
target_sources(velQtAppLib PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/startup/BuildInfo.cpp)

# The translation catalogues, registered in the start-up.
target_link_libraries(velQtAppLib PUBLIC vz_translations)

target_link_libraries(velQtAppLib PUBLIC crashreporter platform_os)
