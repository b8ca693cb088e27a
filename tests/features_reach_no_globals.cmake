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

set(REACH "(^|[^A-Za-z0-9_])(globalSqliteManager|getIt|(SessionManager|ActivityLogger|StockAlertsHub)::instance)[ \t]*\\(")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/features/*.h" "${SRC}/features/*.cpp" "${SRC}/shared/*.h"
     "${SRC}/shared/*.cpp")
list(SORT sources)
set(violations "")
foreach(source IN LISTS sources)
  file(STRINGS "${SRC}/${source}" lines REGEX "${REACH}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    # A comment may name them, and an accessor's own definition is no use of it.
    if(line MATCHES "^//" OR line MATCHES "^[A-Za-z_]+& ([A-Za-z_]+)::instance\\(\\) {")
      continue()
    endif()
    string(APPEND violations "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Feature code reaching a service by itself (hand it in through the constructor):\n${violations}")
endif()
message(STATUS "Features are handed their services")
