cmake_minimum_required(VERSION 3.25)

# Checks that no widget code catches an exception: the layers below hand the
# screens results, and the application's guard is the one place that turns an
# escaped exception into a crash report.
# Usage: cmake -DSRC=<src folder> -P widgets_catch_nothing.cmake
# Fails with every offending line listed.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

set(GUARD "core/ui/guarded_application.cpp")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT sources)
set(violations "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "(^|/)ui/" OR source STREQUAL GUARD)
    continue()
  endif()
  file(STRINGS "${SRC}/${source}" lines REGEX "(^|[^A-Za-z0-9_])catch[ \t]*\\(")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND violations "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Widget code catching exceptions (give the screen a result instead):\n${violations}")
endif()
message(STATUS "No widget catches an exception")
