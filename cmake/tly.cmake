# Folders of a deliverable that hold no library sources (testsupport/doubles:
# doubles of the application core, compiled into the test binaries that use them).
set(TLY_NON_LIBRARY_DIRS tests bench guitests fuzz doubles)

# tly_library(<name> [FOLDERS ...] [DEPS ...]): a static library made of every
# .cpp in the folder and in its layer subfolders (tests, benchmarks, window
# tests and fuzz targets live in folders of their own and are not taken).
# FOLDERS: only the sources of these layer subfolders; a deliverable whose
# layers sit on two floors builds one library per floor from its one folder.
# SOURCES: single sources of another subfolder taken as well; EXCLUDE: single
# sources left out (a file of a layer that sits on the other floor).
function(tly_library name)
  cmake_parse_arguments(A "" "" "FOLDERS;SOURCES;EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(dir IN LISTS TLY_NON_LIBRARY_DIRS)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  if(A_FOLDERS)
    list(JOIN A_FOLDERS "|" folders)
    list(FILTER srcs INCLUDE REGEX "^(${folders})/")
  endif()
  list(REMOVE_ITEM srcs ${A_EXCLUDE})
  list(APPEND srcs ${A_SOURCES})
  if(NOT srcs)
    # A deliverable whose first classes are still to come (or that is all
    # headers) is an interface library until it has sources.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  # A library's sources share more of their headers than tests do, and every
  # test binary waits for them: larger batches (TLY_UNITY_LIBRARY_BATCH).
  set_target_properties(${name} PROPERTIES UNITY_BUILD_BATCH_SIZE ${TLY_UNITY_LIBRARY_BATCH})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  set_property(GLOBAL APPEND PROPERTY TLY_LIBRARY_TARGETS ${name})
endfunction()

# tly_sources_alone(<target> [LIBRARIES <library> ...]): reads every source of
# the libraries (every tly_library when none are named) alone, one
# translation unit each and no batches, with the compiler's front end only,
# so that a source that builds only by what an earlier source of its batch
# included fails. Each unit is compiled as its library compiles it (its
# definitions, include folders and options); nothing is linked. The -MD
# dependency files make a second run check again only the sources whose
# files changed.
#
# A source that includes its own header first stands for that header in the
# header check (tly_headers_alone leaves it out): its unit includes the
# header, then the source, whose own inclusion of it must add nothing, as a
# header unit's second inclusion must. With TLY_HEADERS_ALONE_PCH the units
# start from precompiled headers, planned as the header check's are (a unit's
# early region is its source's leading includes) for each set of compile
# flags (tly_flag_set) on its own, and shared by the libraries of that set.
function(tly_sources_alone target)
  cmake_parse_arguments(A "" "" "LIBRARIES" ${ARGN})
  if(NOT A_LIBRARIES)
    get_property(A_LIBRARIES GLOBAL PROPERTY TLY_LIBRARY_TARGETS)
  endif()
  get_property(own_first GLOBAL PROPERTY TLY_SOURCES_OWN_HEADER_FIRST)
  set(libs)
  foreach(lib IN LISTS A_LIBRARIES)
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    list(APPEND libs ${lib})
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(srcs ${lib} SOURCES)
    set(abs_${lib})
    foreach(src IN LISTS srcs)
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${dir}/${src}")
      endif()
      list(APPEND abs_${lib} "${src}")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      if(rel MATCHES "\\.cpp$" AND NOT rel MATCHES "^\\.\\.")
        list(APPEND rel_of_${lib} ${rel})
      endif()
    endforeach()
  endforeach()

  # Libraries compiled with the same flags (tly_flag_set) share their
  # precompiled headers, so each set of flags is planned on its own: a
  # header made for it is made once, whichever of its libraries use it.
  set(flag_sets)
  set(set_ids)
  foreach(lib IN LISTS libs)
    tly_flag_set(flags_of_lib ${lib})
    # One list item per set.
    string(REPLACE ";" "|" flags_of_lib "${flags_of_lib}")
    list(FIND flag_sets "${flags_of_lib}" set_of_${lib})
    if(set_of_${lib} EQUAL -1)
      list(LENGTH flag_sets set_of_${lib})
      list(APPEND flag_sets "${flags_of_lib}")
      list(APPEND set_ids ${set_of_${lib}})
    endif()
    list(APPEND rel_of_set_${set_of_${lib}} ${rel_of_${lib}})
  endforeach()

  # The plan: which units start from which precompiled header (a group is
  # named by its set and its number in that set's plan).
  set(any_group FALSE)
  set(parts)
  if(TLY_HEADERS_ALONE_PCH)
    foreach(set_id IN LISTS set_ids)
      if(NOT rel_of_set_${set_id})
        continue()
      endif()
      # The outside headers are weighed with every library's flags, as the
      # other sets' are: one compiler run each, kept for all the plans.
      tly_plan_pch(${target}_sources_${set_id} rel_of_set_${set_id} ${libs})
      if(NOT plan_ok)
        continue()
      endif()
      foreach(g IN LISTS TLY_HEADER_PLAN_GROUPS)
        set(pch_of_${set_id}_${g} ${TLY_HEADER_PLAN_${g}_PCH})
        set(any_group TRUE)
        foreach(rel IN LISTS TLY_HEADER_PLAN_${g}_HEADERS)
          string(REGEX REPLACE "[/.]" "_" stem ${rel})
          set(group_of_${stem} ${set_id}_${g})
        endforeach()
      endforeach()
    endforeach()
  endif()

  foreach(lib IN LISTS libs)
    # The units of the library by plan group ("plain": none).
    set(units_plain)
    set(used)
    foreach(src IN LISTS abs_${lib})
      set(unit ${src})
      set(g plain)
      if(src MATCHES "\\.cpp$")
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
        string(REGEX REPLACE "[/.]" "_" stem ${rel})
        if(src IN_LIST own_first)
          string(REGEX REPLACE "\\.cpp$" ".h" own "${rel}")
          set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}/${stem}.cpp)
          # Written only when it changes, so a new configure rebuilds nothing.
          file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${own}\"\n#include \"${src}\"\n" @ONLY)
        endif()
        if(DEFINED group_of_${stem})
          set(g ${group_of_${stem}})
        endif()
      endif()
      if(NOT g STREQUAL "plain" AND NOT g IN_LIST used)
        list(APPEND used ${g})
        set(units_${g})
      endif()
      list(APPEND units_${g} ${unit})
    endforeach()
    foreach(g IN LISTS used ITEMS plain)
      if(NOT units_${g})
        continue()
      endif()
      if(g STREQUAL "plain")
        set(part ${target}_${lib})
      else()
        set(part ${target}_${lib}_pch${g})
      endif()
      add_library(${part} OBJECT EXCLUDE_FROM_ALL ${units_${g}})
      # The library's usage requirements (its dependencies' include folders
      # as system folders, as the library sees them); nothing is built or
      # linked.
      target_link_libraries(${part} PRIVATE ${lib})
      target_compile_definitions(${part} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>)
      target_compile_options(${part} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_OPTIONS> -g0 -fno-sanitize=all)
      # The library is linked for its usage requirements only: without
      # OPTIMIZE_DEPENDENCIES the part would wait for the library (and every
      # library below it) to be compiled in full first.
      set_target_properties(${part} PROPERTIES UNITY_BUILD OFF OPTIMIZE_DEPENDENCIES ON
        CXX_COMPILER_LAUNCHER "sh;${PROJECT_SOURCE_DIR}/cmake/tly_syntax_only.sh")
      if(NOT g STREQUAL "plain")
        set(maker pch_maker_${g})
        if(DEFINED ${maker})
          target_precompile_headers(${part} REUSE_FROM ${${maker}})
        else()
          target_precompile_headers(${part} PRIVATE ${pch_of_${g}})
          set(${maker} ${part})
        endif()
      endif()
      list(APPEND parts ${part})
    endforeach()
  endforeach()
  if(any_group)
    # As in the header check: the precompiled headers are not system headers.
    set(CMAKE_PCH_PROLOGUE "" PARENT_SCOPE)
  endif()
  add_custom_target(${target} DEPENDS ${parts})
endfunction()

# tly_plan_pch(<name> <list variable> <library> ...): plans which of the
# listed files' units start from which precompiled header
# (cmake/tly_header_plan.py), weighing the outside headers with the include
# folders and definitions the libraries give; sets plan_ok and the plan's
# TLY_HEADER_PLAN_* variables in the caller. A file's includes decide its
# group, so a change to any listed file plans again.
macro(tly_plan_pch name files)
  set(plan_ok FALSE)
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_Interpreter_FOUND)
    message(WARNING "${name}: no Python 3, so no precompiled headers for the check")
  else()
    tly_plan_flags(plan_flags ${ARGN})
    set(plan_listing ${CMAKE_CURRENT_BINARY_DIR}/${name}.txt)
    set(plan_out ${CMAKE_CURRENT_BINARY_DIR}/${name}_plan.cmake)
    list(JOIN ${files} "\n" plan_text)
    file(CONFIGURE OUTPUT ${plan_listing} CONTENT "${plan_text}\n" @ONLY)
    set(plan_args)
    foreach(f IN LISTS plan_flags)
      list(APPEND plan_args "--flag=${f}")
    endforeach()
    execute_process(
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/tly_header_plan.py --root ${PROJECT_SOURCE_DIR}
              --headers ${plan_listing} --out ${plan_out} --cxx ${CMAKE_CXX_COMPILER} ${plan_args}
              --files-cache ${CMAKE_BINARY_DIR}/tly_header_plan_files.json
      RESULT_VARIABLE plan_rc ERROR_VARIABLE plan_err)
    if(NOT plan_rc EQUAL 0)
      message(WARNING "${name}: no plan of precompiled headers (${plan_err}); every unit is compiled plain")
    else()
      include(${plan_out})
      set(plan_ok TRUE)
    endif()
    set(plan_inputs)
    foreach(f IN LISTS ${files})
      list(APPEND plan_inputs ${PROJECT_SOURCE_DIR}/${f})
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${plan_inputs} ${PROJECT_SOURCE_DIR}/cmake/tly_header_plan.py)
  endif()
endmacro()

# tly_plan_flags(<out> <library> ...): the include folders and definitions
# the libraries (and those they link) give their users, as compiler flags, for
# the plans of precompiled headers.
function(tly_plan_flags out)
  set(flags -std=c++${CMAKE_CXX_STANDARD} -I${PROJECT_SOURCE_DIR})
  tly_link_closure(deps ${ARGN})
  foreach(dep IN LISTS deps)
    get_target_property(dirs ${dep} INTERFACE_INCLUDE_DIRECTORIES)
    get_target_property(defs ${dep} INTERFACE_COMPILE_DEFINITIONS)
    foreach(d IN LISTS dirs)
      if(NOT d MATCHES "\\$<")
        list(APPEND flags -I${d})
      endif()
    endforeach()
    foreach(d IN LISTS defs)
      if(NOT d MATCHES "\\$<")
        list(APPEND flags -D${d})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES flags)
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

# tly_link_closure(<out> <target> ...): the targets and every target they
# link, as their users see them, each once, nearest first.
function(tly_link_closure out)
  set(seen)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo dep)
    if(NOT TARGET ${dep} OR dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(libs ${dep} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND todo ${libs})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# tly_flag_set(<out> <library>): what decides the flags the library's sources
# are compiled with, in the source check: the include folders, definitions and
# options it and the libraries it links give (in their order; the compiler's
# own include folders left out, as CMake leaves them off the command line),
# and its own definitions and options. Two libraries with the same set have
# the same compile commands there.
function(tly_flag_set out lib)
  set(dirs_all)
  set(defs_all)
  set(opts_all)
  set(props_dirs INTERFACE_INCLUDE_DIRECTORIES)
  set(props_defs INTERFACE_COMPILE_DEFINITIONS)
  set(props_opts INTERFACE_COMPILE_OPTIONS INTERFACE_COMPILE_FEATURES)
  tly_link_closure(deps ${lib})
  foreach(dep IN LISTS deps)
    foreach(kind dirs defs opts)
      foreach(prop IN LISTS props_${kind})
        get_target_property(values ${dep} ${prop})
        if(values)
          list(APPEND ${kind}_all ${values})
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(REMOVE_ITEM dirs_all ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
  endif()
  # The library's own come first on its command line; a repeated definition
  # or option is given once.
  get_target_property(own_defs ${lib} COMPILE_DEFINITIONS)
  get_target_property(own_opts ${lib} COMPILE_OPTIONS)
  if(own_defs)
    list(PREPEND defs_all ${own_defs})
  endif()
  if(own_opts)
    list(PREPEND opts_all ${own_opts})
  endif()
  foreach(kind dirs defs opts)
    if(${kind}_all)
      list(REMOVE_DUPLICATES ${kind}_all)
    endif()
  endforeach()
  set(${out} "I:${dirs_all}" "D:${defs_all}" "O:${opts_all}" PARENT_SCOPE)
endfunction()

# tly_gcc12_no_restrict(<source> ...): GCC 12 reports -Wrestrict overlaps
# inside std::string's inlined copies that cannot overlap (GCC bug 105651,
# fixed in GCC 13) when it optimizes these sources; the warning is turned off
# for them alone, and only on that compiler.
function(tly_gcc12_no_restrict)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()

# tly_gcc12_no_array_bounds(<source> ...): GCC 12 reports an access out of
# bounds where it speculatively devirtualizes a call through an interface of
# a class with several bases and adjusts the object's address in the guessed
# branch (a false report); the warning is turned off for these sources alone,
# and only on that compiler.
function(tly_gcc12_no_array_bounds)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-array-bounds)
  endif()
endfunction()

# The same false report comes from almost any `"literal" + std::string` in an
# optimized build, which test code writes everywhere; tests copy memory only
# through the standard library, so their programs go without the warning on
# that compiler rather than list every source.
function(tly_gcc12_no_restrict_target target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # Only optimized builds see it.
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
endfunction()

# tly_test_shards(<binary target> <test name> <tests per shard> [FIXTURES <name>]
# [SKIP_CODE <status>] [LAUNCHER <command> <args>...]): registers the
# GoogleTest binary with ctest as shards, listed once it is built (see
# tly_gtest_shards.cmake).
function(tly_test_shards bin test per_shard)
  cmake_parse_arguments(A "" "FIXTURES;SKIP_CODE" "LAUNCHER" ${ARGN})
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${bin}_shards.cmake)
  add_custom_command(TARGET ${bin} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEST_BINARY=$<TARGET_FILE:${bin}> -DTEST_NAME=${test}
            -DTESTS_PER_SHARD=${per_shard} -DTEST_TIMEOUT=900 -DCTEST_FILE=${ctest_file}
            -DTEST_FIXTURES=${A_FIXTURES} -DTEST_SKIP_CODE=${A_SKIP_CODE} "-DTEST_LAUNCHER=${A_LAUNCHER}"
            -DRESULTS_DIR=${PROJECT_BINARY_DIR}/test-results
            -P ${PROJECT_SOURCE_DIR}/cmake/tly_gtest_shards.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  # A binary that was not built shows as a failing test rather than as none.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${bin}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS \"${ctest_file}\")\n  include(\"${ctest_file}\")\nelse()\n"
    "  add_test(${test}_NOT_BUILT ${test}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# tly_tests(<name> [REPOSITORIES] [DEPS ...]): one GoogleTest binary from the .cpp files under
# tests/ (its layer subfolders mirror the library's; tests/dll holds helper
# libraries, not tests). ctest runs it as shards of about TLY_TESTS_PER_SHARD
# tests, one process each (see tly_gtest_shards.cmake): starting a test process
# (sanitizer runtime, ODBC drivers, toolkit) costs far more than most tests.
# REPOSITORIES: the tests copy test repositories, which the ctest fixture
# tly_repositories makes once per run beforehand (see tlymcom/CMakeLists.txt)
# instead of every shard making its own at the same moment.
# Shards of 50 instead of 25: every shard of the test binaries, ten at once,
# 619 processor-seconds instead of 648 (2027-01-01), each process's start, its
# suites' set-up and its leak check at the end paid half as often.
set(TLY_TESTS_PER_SHARD 50 CACHE STRING "Tests a ctest shard runs in one process")
function(tly_tests name)
  cmake_parse_arguments(A "REPOSITORIES" "" "DEPS" ${ARGN})
  if(NOT TLY_TESTS)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/tests/dll/")
  if(NOT srcs)
    return()
  endif()
  set(bin ${name}_tests)
  add_executable(${bin} ${srcs})
  target_link_libraries(${bin} PRIVATE ${A_DEPS} tlytest GTest::gtest GTest::gtest_main GTest::gmock)
  tly_gcc12_no_restrict_target(${bin})
  tly_test_shards(${bin} ${bin} ${TLY_TESTS_PER_SHARD} FIXTURES $<$<BOOL:${A_REPOSITORIES}>:tly_repositories>)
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
  tly_gcc12_no_restrict_target(${name}_bench)
  if(TLY_TESTS)
    target_link_libraries(${name}_bench PRIVATE tlytest)
  endif()
  # The sanitized test build compiles the benchmarks only so that they cannot
  # rot (ctest does not run them, and measuring needs a build of their own):
  # their own sources go without instrumentation and debug information, and
  # they still link against the sanitized libraries.
  if(TLY_SANITIZE)
    target_compile_options(${name}_bench PRIVATE -g0 -fno-sanitize=all)
  endif()
endfunction()

# tly_library_headers(<out> <folder>): the library headers of a folder (its
# test, benchmark and other non-library folders left out), relative to the
# project's root, in a stable order.
function(tly_library_headers out dir)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${dir}/*.h)
  foreach(nonlib IN LISTS TLY_NON_LIBRARY_DIRS)
    list(FILTER headers EXCLUDE REGEX "^${dir}/${nonlib}/")
  endforeach()
  list(SORT headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# tly_headers_read(<target> DIRS <folder> ... DEPS <library> ...): reads every
# library header of each folder, one translation unit per folder that
# includes all of them, with the compiler's front end only. It is the cheap
# half of the header check: run by the compiler that does not check each
# header alone, it still reads every header of every run (a construct one
# compiler takes and the other refuses fails it), at about a tenth of the
# processor time of a unit per header.
function(tly_headers_read target)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(units)
  foreach(dir IN LISTS A_DIRS)
    tly_library_headers(headers ${dir})
    if(NOT headers)
      continue()
    endif()
    set(content "")
    foreach(header IN LISTS headers)
      string(APPEND content "#include \"${header}\"\n")
    endforeach()
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/${target}/${dir}.cpp)
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
    list(APPEND units ${unit})
  endforeach()
  # Built only when asked for: the build that checks each header alone has
  # read them all already.
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${units})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_DEPS})
  # Usage requirements only: no library is compiled for it.
  set_target_properties(${target} PROPERTIES UNITY_BUILD OFF OPTIMIZE_DEPENDENCIES ON
    CXX_COMPILER_LAUNCHER "sh;${PROJECT_SOURCE_DIR}/cmake/tly_syntax_only.sh")
  target_compile_options(${target} PRIVATE -g0 -fno-sanitize=all)
endfunction()

# tly_headers_alone(<target> DIRS <folder> ... DEPS <library> ...): compiles
# every library header of the folders alone, one translation unit each (no
# batches), so a header that leans on what its includer happened to include
# first fails the build. With the source check on (TLY_SOURCES_ALONE), a
# header whose own source includes it first is left to that source's unit. Each unit includes its header twice: the second
# inclusion must add nothing. The DEPS give the units the libraries'
# include folders and definitions; nothing is linked.
#
# With TLY_HEADERS_ALONE_PCH, units start from precompiled headers where that
# changes nothing their header's own code sees (cmake/tly_header_plan.py
# says where, and why the verdict stays the same): most of a unit's time goes
# into the outside headers and the project headers it reads before its own
# code, much of it the same for many units. The plan is made again whenever
# a header changes (the headers are the configuration's inputs then).
option(TLY_HEADERS_ALONE_PCH "Let the header check's units start from precompiled headers that change nothing they see" OFF)
function(tly_headers_alone target)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(headers_all)
  foreach(dir IN LISTS A_DIRS)
    tly_library_headers(headers ${dir})
    list(APPEND headers_all ${headers})
  endforeach()
  # A header that its library source includes before anything else is read
  # alone by that source's unit of the source check, which includes it a
  # second time as well (see tly_sources_alone): it needs no unit of its own
  # here. Most headers are such; the check of their sources reads them anyway.
  if(TLY_SOURCES_ALONE)
    get_property(libs GLOBAL PROPERTY TLY_LIBRARY_TARGETS)
    foreach(lib IN LISTS libs)
      get_target_property(type ${lib} TYPE)
      if(NOT type STREQUAL "STATIC_LIBRARY")
        continue()
      endif()
      get_target_property(dir ${lib} SOURCE_DIR)
      get_target_property(srcs ${lib} SOURCES)
      foreach(src IN LISTS srcs)
        if(NOT src MATCHES "\\.cpp$")
          continue()
        endif()
        if(NOT IS_ABSOLUTE "${src}")
          set(src "${dir}/${src}")
        endif()
        string(REGEX REPLACE "\\.cpp$" ".h" own "${src}")
        file(RELATIVE_PATH own ${PROJECT_SOURCE_DIR} ${own})
        if(NOT own IN_LIST headers_all)
          continue()
        endif()
        file(STRINGS ${src} first REGEX "^#include" LIMIT_COUNT 1)
        if(first STREQUAL "#include \"${own}\"")
          list(REMOVE_ITEM headers_all ${own})
          set_property(GLOBAL APPEND PROPERTY TLY_SOURCES_OWN_HEADER_FIRST ${src})
        endif()
      endforeach()
    endforeach()
  endif()
  foreach(header IN LISTS headers_all)
    string(REGEX REPLACE "[/.]" "_" stem ${header})
    set(unit_${stem} ${CMAKE_CURRENT_BINARY_DIR}/${target}/${stem}.cpp)
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${unit_${stem}} CONTENT "#include \"${header}\"\n#include \"${header}\"\n" @ONLY)
  endforeach()

  set(groups)
  set(plain ${headers_all})
  if(TLY_HEADERS_ALONE_PCH)
    tly_plan_pch(${target}_headers headers_all ${A_DEPS})
    if(plan_ok)
      set(groups ${TLY_HEADER_PLAN_GROUPS})
      set(plain ${TLY_HEADER_PLAN_PLAIN})
    endif()
  endif()

  # Only the compiler's verdict matters: the front end alone runs
  # (-fsyntax-only, see tly_syntax_only.sh), with no instrumentation or debug
  # information asked for. The empty files it leaves stand for the objects,
  # and the dependency files make a unit run again only when a file it read
  # changed. No compiler cache: it has nothing to keep.
  set(parts)
  foreach(group IN LISTS groups ITEMS plain)
    if(group STREQUAL "plain")
      set(members ${plain})
      set(part ${target})
      if(groups)
        set(part ${target}_plain)
      endif()
    else()
      set(members ${TLY_HEADER_PLAN_${group}_HEADERS})
      set(part ${target}_pch${group})
    endif()
    if(NOT members)
      continue()
    endif()
    set(units)
    foreach(header IN LISTS members)
      string(REGEX REPLACE "[/.]" "_" stem ${header})
      list(APPEND units ${unit_${stem}})
    endforeach()
    add_library(${part} OBJECT ${units})
    target_include_directories(${part} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${part} PRIVATE ${A_DEPS})
    # The libraries give their usage requirements; none is built for it.
    set_target_properties(${part} PROPERTIES UNITY_BUILD OFF OPTIMIZE_DEPENDENCIES ON
      CXX_COMPILER_LAUNCHER "sh;${PROJECT_SOURCE_DIR}/cmake/tly_syntax_only.sh")
    target_compile_options(${part} PRIVATE -g0 -fno-sanitize=all)
    if(NOT group STREQUAL "plain")
      target_precompile_headers(${part} PRIVATE ${TLY_HEADER_PLAN_${group}_PCH})
    endif()
    list(APPEND parts ${part})
  endforeach()
  if(groups)
    # CMake opens a precompiled header with a pragma that makes it a system
    # header, which would silence the warnings of the project headers in it:
    # here they fail the check as they do alone. (tly_syntax_only.sh stops
    # the build if the pragma comes back.)
    set(CMAKE_PCH_PROLOGUE "" PARENT_SCOPE)
  endif()
  if(NOT target IN_LIST parts)
    add_custom_target(${target})
    add_dependencies(${target} ${parts})
  endif()
endfunction()

# Tests that show windows on the run's own display ($DISPLAY) take this lock:
# windows of two test processes on one display would take each other's focus
# and simulated input. Only they wait for each other; the rest run beside
# them, and so do the shards of tly_gui_tests, which bring their own displays.
set(TLY_DISPLAY_LOCK tly_display)

# tly_gui_tests(<name> [PER_SHARD <n>] [DEPS ...]): tests of windows, one binary
# <name>_guitests with the runtime library's window-test main, from
# guitests/*.cpp. ctest runs it as shards of about PER_SHARD tests
# (TLY_GUI_TESTS_PER_SHARD unless given; see tly_tests), each on
# a virtual display of its own (cmake/tly_gui_run.sh): the shards of every
# window binary run side by side, as other tests do. Without Xvfb a shard uses
# $DISPLAY, one at a time; with no display at all the binary exits 77
# (reported as skipped), and under CI (CI=true, 1 or yes) it fails instead, as
# it does when any window test inside it skipped. Leak suppressions and the
# accessibility switch apply only when the run has not set its own.
# A shard's process costs about two seconds before its first test (a display,
# the toolkit, the sanitizers' runtime): a binary of quick tests takes more
# per shard, one whose tests drive whole windows against databases fewer.
set(TLY_GUI_TESTS_PER_SHARD 24 CACHE STRING "Window tests a ctest shard runs in one process")
function(tly_gui_tests name)
  cmake_parse_arguments(A "" "PER_SHARD" "DEPS" ${ARGN})
  if(NOT A_PER_SHARD)
    set(A_PER_SHARD ${TLY_GUI_TESTS_PER_SHARD})
  endif()
  if(NOT TLY_TESTS)
    return()
  endif()
  file(GLOB guisrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/guitests/*.cpp)
  if(NOT guisrcs)
    return()
  endif()
  set(support ${PROJECT_SOURCE_DIR}/qvcom/guitests)
  list(FILTER guisrcs EXCLUDE REGEX "^${support}/(main|guiapp)\\.cpp$")
  set(bin ${name}_guitests)
  add_executable(${bin} ${guisrcs} ${support}/main.cpp ${support}/guiapp.cpp)
  target_include_directories(${bin} PRIVATE ${support})
  target_link_libraries(${bin} PRIVATE ${A_DEPS} tlytest GTest::gtest)
  tly_gcc12_no_restrict_target(${bin})
  tly_test_shards(${bin} ${name}_gui ${A_PER_SHARD} SKIP_CODE 77
    LAUNCHER bash ${PROJECT_SOURCE_DIR}/cmake/tly_gui_run.sh ${PROJECT_SOURCE_DIR}/scripts/lsan.supp)
endfunction()
