# Folders of a deliverable that hold no library sources.
set(TLY_NON_LIBRARY_DIRS tests bench guitests fuzz)

# tly_library(<name> [DEPS ...]): a static library made of every .cpp in the
# folder and in its layer subfolders (tests, benchmarks, window tests and fuzz
# targets live in folders of their own and are not taken).
function(tly_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS TLY_NON_LIBRARY_DIRS)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(NOT srcs)
    # A deliverable whose first classes are still to come (or that is all
    # headers) is an interface library until it has sources.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
endfunction()

# tly_tests(<name> [DEPS ...]): one GoogleTest binary from the .cpp files under
# tests/ (its layer subfolders mirror the library's; tests/dll holds helper
# libraries, not tests), each test registered with ctest on its own so ctest
# -j spreads them.
function(tly_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(NOT TLY_TESTS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/dll/")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_tests ${srcs})
  target_link_libraries(${name}_tests PRIVATE ${A_DEPS} tlytest GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# tly_benchmarks(<name> [DEPS ...]): one Google Benchmark binary from bench/*.cpp.
function(tly_benchmarks name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  if(NOT TLY_BENCHMARKS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name}_bench ${srcs})
  target_link_libraries(${name}_bench PRIVATE ${A_DEPS} benchmark::benchmark)
  if(TLY_TESTS)
    target_link_libraries(${name}_bench PRIVATE tlytest)
  endif()
endfunction()
