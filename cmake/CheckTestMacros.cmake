# Fails when a GoogleTest source checks with QtTest's macros (QVERIFY,
# QCOMPARE, QTRY_*): outside a QtTest run their failures are only logged,
# so the test passes whatever they find. GoogleTest files wait with
# EXPECT_TRUE(QTest::qWaitFor(...)) instead.
# cmake -DROOTS="<dir>:<dir>" -P CheckTestMacros.cmake
set(offenders "")
string(REPLACE ":" ";" roots "${ROOTS}")
foreach(root ${roots})
    file(GLOB_RECURSE sources ${root}/*.cpp ${root}/*.h)
    foreach(source ${sources})
        file(READ ${source} text)
        if(text MATCHES "(^|\n)TEST(_F|_P)?\\(" AND text MATCHES "[^A-Za-z_](QVERIFY|QCOMPARE|QTRY_[A-Z_]+)\\(")
            list(APPEND offenders ${source})
        endif()
    endforeach()
endforeach()
if(offenders)
    list(JOIN offenders "\n  " listed)
    message(FATAL_ERROR "QtTest checks in GoogleTest files (they cannot fail there):\n  ${listed}")
endif()
