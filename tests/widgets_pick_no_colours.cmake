cmake_minimum_required(VERSION 3.25)

# Checks that no widget code writes a hex colour into a style sheet: the looks
# live in the theme's one style sheet, keyed by object name or role, with their
# colours from the palette, so a shade changes in one place.
# Usage: cmake -DSRC=<src folder> -P widgets_pick_no_colours.cmake
# Fails with every offending line listed.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# A style-sheet declaration whose value holds a hex colour: `color: #1F2937`,
# `border: 1px solid #E5E7EB`, `background:#FFF`. Selectors such as `#noteCard`
# are not declarations and pass.
set(DECLARATION "(color|background|border|outline|gridline-color|selection-[a-z-]+)[a-z-]*[ \t]*:[^;\"{}]*#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT sources)
set(violations "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "(^|/)ui/")
    continue()
  endif()
  file(STRINGS "${SRC}/${source}" lines REGEX "${DECLARATION}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(APPEND violations "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Widget code choosing colours in a style sheet (give the widget an object name or role "
                      "and style it in the theme instead):\n${violations}")
endif()
message(STATUS "No widget writes a colour into a style sheet")
