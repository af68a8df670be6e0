# Run after talvenik_tests is linked: lists its cases and writes the ctest
# file that runs them, one process per test suite instead of one per case.
# Starting the test program is most of what a short case costs (under the
# sanitizers a process start maps the shadow memory and runs every static
# initialiser), so a suite runs its cases in one process; every case starts
# and stops the engine itself, and the run is shuffled once in CI to show
# that no case passes only because an earlier one set some state.
#
# Cases that must have a process to themselves (they check what a fresh
# process holds) match ISOLATED and get one each. Suites with more cases than
# GROUP_MAX are cut into parts so the longest process stays short on two
# cores. Suites matching SERIAL take turns on the one X display.
#
# Only the cases matching SELECTION are run.
#
# Usage: cmake -DTEST_EXE=<program> -DOUT=<ctest file> -DSELECTION=<regex>
#              -DISOLATED=<regex> -DSERIAL=<regex> -DGROUP_MAX=<n>
#              -DPROPERTIES=<ctest properties> -P test_groups.cmake
execute_process(COMMAND ${TEST_EXE} --gtest_list_tests OUTPUT_VARIABLE listing ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the cases of ${TEST_EXE} failed (${result}): ${errors}")
endif()

# "Suite." opens a suite; "  Case" (maybe "  # GetParam() = ..." after it)
# names a case of it.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(cases_${key} "")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "")
    set(case "${suite}.${CMAKE_MATCH_1}")
    if(case MATCHES "${SELECTION}")
      list(APPEND cases_${key} "${case}")
    endif()
  endif()
endforeach()

set(script "# Written by cmake/test_groups.cmake from the cases of ${TEST_EXE}\n")
set(common_properties "${PROPERTIES}")

# add_group(<ctest name> <cost> <case>...)
function(add_group name cost)
  list(JOIN ARGN ":" filter)
  set(properties "${common_properties} COST ${cost}")
  if(name MATCHES "${SERIAL}")
    string(APPEND properties " RESOURCE_LOCK real_display")
  endif()
  string(APPEND script "add_test([==[${name}]==] [==[${TEST_EXE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES ${properties})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

set(total 0)
foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  set(grouped "")
  foreach(case IN LISTS cases_${key})
    math(EXPR total "${total} + 1")
    if(case MATCHES "${ISOLATED}")
      add_group("${case}" 1 "${case}")
    else()
      list(APPEND grouped "${case}")
    endif()
  endforeach()
  list(LENGTH grouped count)
  if(count EQUAL 0)
    continue()
  endif()
  # Parts of at most GROUP_MAX cases, as even as they come.
  math(EXPR parts "(${count} + ${GROUP_MAX} - 1) / ${GROUP_MAX}")
  if(parts EQUAL 1)
    add_group("${suite}" ${count} ${grouped})
    continue()
  endif()
  foreach(part RANGE 1 ${parts})
    set(members "")
    set(index 0)
    foreach(case IN LISTS grouped)
      math(EXPR slot "${index} % ${parts} + 1")
      if(slot EQUAL part)
        list(APPEND members "${case}")
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
    list(LENGTH members size)
    add_group("${suite} (part ${part} of ${parts})" ${size} ${members})
  endforeach()
endforeach()

if(total EQUAL 0)
  message(FATAL_ERROR "${TEST_EXE} lists no test case")
endif()
file(WRITE "${OUT}" "${script}")
