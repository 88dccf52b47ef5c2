# Helpers that every folder uses to declare its tests and fuzz targets.

find_package(Threads REQUIRED)

# fission_add_test(NAME name SOURCES src... [LIBS lib...] [DEFINITIONS def...])
# A GoogleTest executable; each test runs under CTest on its own, and the
# whole suite runs once more shuffled and repeated, so that no test relies on
# what another left behind.
function(fission_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${T_NAME} PRIVATE SOURCE_DIR="${CMAKE_SOURCE_DIR}" ${T_DEFINITIONS})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
  add_test(NAME ${T_NAME}.shuffled_twice
           COMMAND ${T_NAME} --gtest_shuffle --gtest_repeat=2 --gtest_random_seed=1 --gtest_brief=1)
endfunction()

# fission_add_fuzz_target(NAME name SOURCE src LIBS lib...)
# A libFuzzer entry point (LLVMFuzzerTestOneInput) with its seed corpus in
# fuzz/corpus/<name>/.  In the fuzz build it becomes <name>_fuzzer; in every
# other build a replay program runs the entry point on each file of the
# corpus and of fuzz/regressions/<name>/, as a CTest test.
function(fission_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME;SOURCE" "LIBS" ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/fuzz/corpus/${F_NAME})
  set(regressions ${CMAKE_SOURCE_DIR}/fuzz/regressions/${F_NAME})
  if(FISSION_FUZZ)
    add_executable(${F_NAME}_fuzzer ${F_SOURCE})
    target_link_libraries(${F_NAME}_fuzzer PRIVATE ${F_LIBS})
    target_link_options(${F_NAME}_fuzzer PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${F_NAME}_replay ${F_SOURCE} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${F_NAME}_replay PRIVATE ${F_LIBS})
    add_test(NAME fuzz_replay.${F_NAME} COMMAND ${F_NAME}_replay ${corpus} ${regressions})
  endif()
endfunction()
