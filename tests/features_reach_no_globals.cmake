cmake_minimum_required(VERSION 3.25)

# Checks that feature code is handed its services instead of fetching them:
# no registry, no global store, no single instances of the business-day
# gate, the activity log or the stock alerts. Only src/app wires those.
# Usage: cmake -DSRC=<src folder> -P features_reach_no_globals.cmake
# Fails with every offending line listed.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/offending_lines.cmake")

set(REACH "(^|[^A-Za-z0-9_])(globalSqliteManager|getIt|(SessionManager|ActivityLogger|StockAlertsHub)::instance)[ \t]*\\(")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/features/*.h" "${SRC}/features/*.cpp" "${SRC}/shared/*.h"
     "${SRC}/shared/*.cpp")
list(SORT sources)
# An accessor's own definition is no use of it.
offending_lines(violations "${SRC}" "${REACH}" "^[A-Za-z_]+& ([A-Za-z_]+)::instance\\(\\) {" ${sources})

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Feature code reaching a service by itself (hand it in through the constructor):\n${violations}")
endif()
message(STATUS "Features are handed their services")
