# vorlix_library(<name> SOURCES ... [DEPS ...]) declares the static library vorlix_<name>
# of one domain folder; headers are included as "<folder>/<File>.h" from src/.
function(vorlix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(vorlix_${name} STATIC ${ARG_SOURCES})
  target_include_directories(vorlix_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(vorlix_${name} PUBLIC ${ARG_DEPS} PRIVATE vorlix_warnings)
endfunction()

# vorlix_unit_test(<name> SOURCES ... DEPS ...) builds one GoogleTest executable and registers it.
function(vorlix_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vorlix_test_support GTest::gmock_main vorlix_warnings)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # Listed when the tests run, so building never has to start every test binary.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS unit ENVIRONMENT "VORLIX_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
