# Helpers shared by every deliverable folder.

# vellora_add_library(<target> OUTPUT <BaseName> SOURCES ... [LINK ...])
# A shared library of this system: the platform's library file name without a
# "lib" prefix (BaseName.so), hidden symbols so only the C interface is
# exported, no GNU unique symbols (each loaded copy keeps its own state), and
# the file written into the program directory.
function(vellora_add_library target)
  cmake_parse_arguments(ARG "" "OUTPUT" "SOURCES;LINK;INCLUDE" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME "${ARG_OUTPUT}"
    PREFIX ""
    SUFFIX ".so"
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

# vellora_add_test(<target> LABEL <label> SOURCES ... [LINK ...] [DEPENDS ...])
# A GoogleTest program registered with CTest. The tests find the built
# libraries through VELLORA_DIST_DIR, as the program finds them beside itself.
function(vellora_add_test target)
  if(NOT VELLORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LINK;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_link_libraries(${target} PRIVATE vellora_testing GTest::gtest GTest::gtest_main ${ARG_LINK})
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${target}
    PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "VELLORA_DIST_DIR=${VELLORA_DIST_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vellora_add_fuzzer(<target> SOURCES ... [LINK ...]): a libFuzzer target,
# built only with -DVELLORA_FUZZ=ON and clang.
function(vellora_add_fuzzer target)
  if(NOT VELLORA_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;DEPENDS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE vellora_testing ${ARG_LINK})
  if(ARG_DEPENDS)
    add_dependencies(${target} ${ARG_DEPENDS})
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
