# Helpers shared by every deliverable folder.

# ThreadSanitizer (-DVELLORA_TSAN=ON) for everything built after this point;
# it cannot be combined with AddressSanitizer.
if(VELLORA_TSAN)
  if(VELLORA_SANITIZE OR VELLORA_FUZZ)
    message(FATAL_ERROR "VELLORA_TSAN cannot be combined with VELLORA_SANITIZE or VELLORA_FUZZ")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  message(STATUS "  ThreadSanitizer: ON")
endif()

# vellora_add_library(<target> OUTPUT <BaseName> SOURCES ... [LINK ...])
# A shared library of this system: the platform's library file name without a
# "lib" prefix (BaseName.so), hidden symbols so only the C interface is
# exported, no GNU unique symbols (each loaded copy keeps its own state), no
# SONAME, and the file written into the program directory. The libraries are
# loaded by path, never linked; a SONAME would let the loader hand out an
# already loaded copy for a later dlopen of that name (the camera library's
# byte copies would all answer to "ZELK_CamCtl.so").
function(vellora_add_library target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;LINK;INCLUDE" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${ARG_OUTPUT}"
    PREFIX ""
    SUFFIX ".so"
    NO_SONAME ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "${VELLORA_DIST_DIR}")
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  # Every symbol resolved at link time, except in fuzz builds: clang leaves the
  # sanitizer runtime out of shared objects and the fuzzer binary provides it.
  if(NOT VELLORA_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  if(ARG_INCLUDE)
    target_include_directories(${target} PUBLIC ${ARG_INCLUDE})
  endif()
  target_link_libraries(${target} PRIVATE vellora_common ${ARG_LINK})
endfunction()

# vellora_add_test(<target> LABEL <label> [SERIAL] SOURCES ... [LINK ...] [DEPENDS ...])
# A GoogleTest program registered with CTest. The tests find the built
# libraries through VELLORA_DIST_DIR, as the program finds them beside itself.
# A folder may set VELLORA_TEST_PREFIX (prepended to every CTest name of its
# tests, which are otherwise named Suite.Test) and VELLORA_TEST_ENVIRONMENT
# (added to the environment of each of its tests) before adding them.
function(vellora_add_test target)
  if(NOT VELLORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SERIAL" "LABEL;TIMEOUT" "SOURCES;LINK;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${target} PRIVATE vellora_testing GTest::gtest GTest::gtest_main ${ARG_LINK})
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  # The test programs of each label, for a target that builds only those
  # (vellora_tests_<label>, made at the end of the top-level list).
  set_property(GLOBAL APPEND PROPERTY VELLORA_TESTS_${ARG_LABEL} ${target})
  # TIMEOUT <seconds>: each discovered test fails when it runs longer (a hang
  # becomes a failure instead of blocking the run).
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  gtest_discover_tests(${target}
    TEST_PREFIX "${VELLORA_TEST_PREFIX}"
    PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "VELLORA_DIST_DIR=${VELLORA_DIST_DIR}" ${timeout}
    DISCOVERY_TIMEOUT 60)
  if(ARG_SERIAL)
    # SERIAL: the program's tests run alone, none beside them (tests that
    # follow a camera playing in real time, which other tests' load would
    # slow down).
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_serial.cmake")
    file(WRITE "${script}"
      "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES RUN_SERIAL TRUE)\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
  if(VELLORA_TEST_ENVIRONMENT)
    # gtest_discover_tests flattens a list-valued property into separate
    # arguments, so the other variables are set (VAR=set:value) once CTest
    # has read the discovered tests.
    set(modifications "")
    foreach(entry IN LISTS VELLORA_TEST_ENVIRONMENT)
      string(FIND "${entry}" "=" at)
      string(SUBSTRING "${entry}" 0 ${at} name)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${entry}" ${at} -1 value)
      list(APPEND modifications "${name}=set:${value}")
    endforeach()
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake")
    file(WRITE "${script}"
      "if(${target}_TESTS)\n"
      "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT_MODIFICATION\n"
      "    [==[${modifications}]==])\n"
      "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()

# vellora_add_fuzzer(<target> SOURCES ... [LINK ...] [CORPUS dir]): a
# libFuzzer target, built only with -DVELLORA_FUZZ=ON and clang. With the
# tests on, its seed corpus is replayed once as the CTest test
# fuzz_seeds.<target> (label "fuzz"); the target vellora_fuzzers builds them all.
function(vellora_add_fuzzer target)
  if(NOT VELLORA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LINK;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE vellora_testing ${ARG_LINK})
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  if(NOT TARGET vellora_fuzzers)
    add_custom_target(vellora_fuzzers)
  endif()
  add_dependencies(vellora_fuzzers ${target})
  if(ARG_CORPUS AND VELLORA_BUILD_TESTS)
    add_test(NAME fuzz_seeds.${target} COMMAND ${target} -runs=0 "${ARG_CORPUS}")
    set_tests_properties(fuzz_seeds.${target} PROPERTIES LABELS fuzz
      ENVIRONMENT "VELLORA_DIST_DIR=${VELLORA_DIST_DIR}")
  endif()
endfunction()

# vellora_add_benchmark(<target> SOURCES ... [LINK ...] [DEPENDS ...]):
# a Google Benchmark program in build/bench/. Run it with VELLORA_DIST_DIR set
# to the program directory (build/dist).
function(vellora_add_benchmark target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
  target_link_libraries(${target} PRIVATE vellora_testing vellora_bench_support ${ARG_LINK})
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
endfunction()
