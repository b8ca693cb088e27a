cmake_minimum_required(VERSION 3.25)

# Checks that the application reads its registry only while it starts: the
# start (app/setup.cpp) fills it, and every page is handed the typed set of
# services instead of looking one up.
# Usage: cmake -DSRC=<src folder> -P app_reads_registry_at_start_only.cmake
# Fails with every offending line listed.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/offending_lines.cmake")

set(REACH "(^|[^A-Za-z0-9_])getIt[ \t]*\\(")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/app/*.h" "${SRC}/app/*.cpp")
list(SORT sources)
list(REMOVE_ITEM sources "app/setup.cpp")
offending_lines(violations "${SRC}" "${REACH}" "" ${sources})

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "The application reading its registry after the start (hand the page the services):\n${violations}")
endif()
message(STATUS "The application reads its registry only at the start")
