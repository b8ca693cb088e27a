cmake_minimum_required(VERSION 3.25)

# Checks that widget code takes every colour from the theme: no hex colour in
# a style sheet (the looks live in the theme's one style sheet, keyed by object
# name or role), no colour written out in code (`QColor(0x1F2937)`,
# `QColor("#1F2937")`, `QColor(31, 41, 55)`, `QColor::fromRgb(0xFF1F2937)`,
# a plain `0xFF1F2937` or `qRgb(31, 41, 55)`) and no named colour of Qt
# (`Qt::white`, `Qt::red`), so a shade changes in one
# place: the palette. `Qt::transparent` is no colour and passes, and so does a
# palette role made lighter, darker or see-through (`Palette::withAlpha`).
# The theme itself (core/theme) is where the colours are written out.
# Usage: cmake -DSRC=<src folder> -P widgets_pick_no_colours.cmake
# Fails with every offending line listed.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
include("${CMAKE_CURRENT_LIST_DIR}/offending_lines.cmake")

# A style-sheet declaration whose value holds a hex colour: `color: #1F2937`,
# `border: 1px solid #E5E7EB`, `background:#FFF`. Selectors such as `#noteCard`
# are not declarations and pass.
set(DECLARATION "(color|background|border|outline|gridline-color|selection-[a-z-]+)[a-z-]*[ \t]*:[^;\"{}]*#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]")
# A colour built from numbers or a hex text: `QColor(0x…)`, `QColor(31, …)`,
# `QColor("#…")`, `QColor{…}`, `QColor::fromRgb(…)`, `QColor::fromRgba(…)`,
# or a variable declared that way: `QColor ink(0x…)`.
string(CONCAT LITERAL "QColor(::fromRgba?|::fromString|[ \t]+[A-Za-z_][A-Za-z0-9_]*)?[ \t]*[({][ \t]*"
                      "(0[xX]|[0-9]|\"#|QStringLiteral\\(\"#|u\"#)")
# A colour as a plain number (`0xFF92400E` passed where a colour goes, a
# `QRgb` constant) or built with `qRgb(…)`/`qRgba(…)`: eight hex digits are an
# ARGB colour in widget code.
set(PLAIN "0[xX][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]([^0-9A-Fa-f]|$)|qRgba?[ \t]*\\(")
# One of Qt's named colours.
string(CONCAT NAMED "Qt::(white|black|red|green|blue|cyan|magenta|yellow|gray|darkGray|lightGray|darkRed|"
                    "darkGreen|darkBlue|darkCyan|darkMagenta|darkYellow|color0|color1)([^A-Za-z0-9_]|$)")

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT sources)
set(violations "")
foreach(source IN LISTS sources)
  if(NOT source MATCHES "(^|/)ui/" OR source MATCHES "^core/theme/")
    continue()
  endif()
  file(STRINGS "${SRC}/${source}" lines REGEX "${DECLARATION}|${LITERAL}|${NAMED}|${PLAIN}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    # A comment may name a colour, on a line of its own or after the code.
    string(REGEX REPLACE "(^|[ \t])//.*$" "" code "${line}")
    if(NOT code MATCHES "${DECLARATION}|${LITERAL}|${NAMED}|${PLAIN}")
      continue()
    endif()
    string(APPEND violations "  ${source}: ${line}\n")
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Widget code choosing its own colours (give the widget an object name or role and style it "
                      "in the theme, or take the colour from the palette):\n${violations}")
endif()
message(STATUS "No widget chooses a colour of its own")
