# The check of a QML module's declared types against its files, run in a
# CMake of its own for each case:
#   cmake -DHELPER=<cmake/QmlTypeFiles.cmake> -DWORK=<scratch folder> -P QmlTypeFilesTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/module/widgets")
file(WRITE "${WORK}/module/Constants.js" ".pragma library\n")
file(WRITE "${WORK}/module/widgets/Present.qml" "import QtQuick\nItem {}\n")
file(WRITE "${WORK}/driver.cmake"
     "include(\"${HELPER}\")\n"
     "vz_qml_type_files(files \"${WORK}/module\" \${TYPES})\n"
     "message(STATUS \"files: \${files}\")\n")

function(run_case name types expect_success expect_text)
    execute_process(COMMAND ${CMAKE_COMMAND} "-DTYPES=${types}" -P "${WORK}/driver.cmake"
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expect_success AND NOT result EQUAL 0)
        message(FATAL_ERROR "${name}: the check failed: ${err}")
    elseif(NOT expect_success AND result EQUAL 0)
        message(FATAL_ERROR "${name}: a type without its file passed: ${out}")
    endif()
    # CMake wraps its messages' lines.
    string(REGEX REPLACE "[ \t\r\n]+" " " said "${out}${err}")
    string(FIND "${said}" "${expect_text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${name}: \"${expect_text}\" is not in: ${out}${err}")
    endif()
endfunction()

run_case("every file present" "Constants=Constants.js;Present=widgets/Present.qml" TRUE
         "files: Constants.js;widgets/Present.qml")
run_case("a declared type without its file" "Constants=Constants.js;Missing=widgets/Missing.qml;Present=widgets/Present.qml"
         FALSE "declares types without a file: Missing (widgets/Missing.qml)")
file(REMOVE_RECURSE "${WORK}")
