# maltquill_test(name sources...): one GoogleTest program against the core, registered with CTest.
# Every test runs with its own data and config folders so nothing touches the user's files.
find_package(GTest REQUIRED)
include(GoogleTest)

function(maltquill_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE maltquill_core GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "MALTQUILL_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
