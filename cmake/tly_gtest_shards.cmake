# Registers one GoogleTest binary with ctest as a few shards: each shard is one
# process that runs every N-th test of the binary (GoogleTest's own sharding),
# so a process starts a handful of times per binary rather than once per test,
# and every test still runs in a process shared with others of its binary.
#
# Run at build time (a post-build step of the test binary):
#   cmake -DTEST_BINARY=<path> -DTEST_NAME=<name> -DTESTS_PER_SHARD=<n>
#         -DTEST_TIMEOUT=<s> -DCTEST_FILE=<out> -DRESULTS_DIR=<dir>
#         [-DTEST_FIXTURES=<name>] [-DTEST_LAUNCHER=<command;args>]
#         [-DTEST_SKIP_CODE=<exit status>]
#         -P tly_gtest_shards.cmake
# Each shard leaves its tests' results (and times) in RESULTS_DIR as
# <name>-<shard>.xml; scripts/test-times.py sums them up. A launcher runs each
# shard through a command of its own (the binary and its arguments follow).
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${TEST_BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_err
  RESULT_VARIABLE rc
  TIMEOUT 120)
if(NOT rc EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_BINARY} failed (${rc}):\n${listing}${listing_err}")
endif()

# Test lines are indented under their suite's line; disabled tests do not run.
string(REPLACE "\n" ";" lines "${listing}")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^  [^ ]" AND NOT line MATCHES "^  DISABLED_")
    math(EXPR count "${count} + 1")
  endif()
endforeach()

math(EXPR shards "(${count} + ${TESTS_PER_SHARD} - 1) / ${TESTS_PER_SHARD}")
if(shards LESS 1)
  set(shards 1)
endif()

set(fixtures "")
if(TEST_FIXTURES)
  set(fixtures " FIXTURES_REQUIRED ${TEST_FIXTURES}")
endif()
if(TEST_SKIP_CODE)
  string(APPEND fixtures " SKIP_RETURN_CODE ${TEST_SKIP_CODE}")
endif()
set(launcher "")
foreach(arg IN LISTS TEST_LAUNCHER)
  string(APPEND launcher "[==[${arg}]==] ")
endforeach()

set(out "# ${count} tests of ${TEST_NAME} in ${shards} shards (written by tly_gtest_shards.cmake)\n")
math(EXPR last "${shards} - 1")
foreach(i RANGE ${last})
  math(EXPR n "${i} + 1")
  set(test "${TEST_NAME}[${n}/${shards}]")
  string(APPEND out
    "add_test([==[${test}]==] ${launcher}[==[${TEST_BINARY}]==] --gtest_brief=1)\n"
    "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT}${fixtures} "
    "ENVIRONMENT [==[GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i};"
    "GTEST_OUTPUT=xml:${RESULTS_DIR}/${TEST_NAME}-${n}.xml]==])\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${out}")
