cmake_minimum_required(VERSION 3.25)

# Checks that includes under src/ run one way: core <- shared/<m> <- features/<f> <- app.
#   - src/core (and src/l10n) include nothing from shared/, features/ or app/;
#   - a shared module includes nothing from features/ or app/;
#   - a feature includes nothing from app/;
#   - a feature reaches another feature only through its data/, domain/ or
#     state/ headers, never its ui/.
# Usage: cmake -DSRC=<src folder> [-DNO_ALLOWANCES=ON] -P include_direction.cmake
# Fails (with every offending line listed) when an include runs the other way.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()

# Includes that break the last rule and are still waiting for their move into
# the shared kit; each entry is "<file under src>|<included header>".
set(ALLOWED
  # The spinner, the eliding label and the stock page's small look helpers,
  # one of several of each, until the kit keeps one of each.
  "features/notifications/ui/notifications_screen.cpp|features/stock/ui/stock_ui.h"
  "features/notifications/ui/notifications_screen.cpp|features/stock/ui/stock_widgets.h"
)

get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NO_ALLOWANCES)
  set(ALLOWED "")
endif()

file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*.h" "${SRC}/*.cpp")
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "No sources under ${SRC}")
endif()
set(violations "")
set(used_allowances "")

foreach(source IN LISTS sources)
  set(layer "")
  if(source MATCHES "^(core|l10n)/")
    set(layer "core")
  elseif(source MATCHES "^shared/")
    set(layer "shared")
  elseif(source MATCHES "^features/([^/]+)/")
    set(layer "feature")
    set(feature "${CMAKE_MATCH_1}")
  else()
    continue()
  endif()

  file(STRINGS "${SRC}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    set(why "")
    if(layer STREQUAL "core" AND header MATCHES "^(shared|features|app)/")
      set(why "core includes ${CMAKE_MATCH_1}/")
    elseif(layer STREQUAL "shared" AND header MATCHES "^(features|app)/")
      set(why "a shared module includes ${CMAKE_MATCH_1}/")
    elseif(layer STREQUAL "feature" AND header MATCHES "^app/")
      set(why "a feature includes app/")
    elseif(layer STREQUAL "feature" AND header MATCHES "^features/([^/]+)/ui/")
      if(NOT CMAKE_MATCH_1 STREQUAL feature)
        set(why "feature ${feature} includes the ui of feature ${CMAKE_MATCH_1}")
      endif()
    endif()
    if(why STREQUAL "")
      continue()
    endif()
    if("${source}|${header}" IN_LIST ALLOWED)
      list(APPEND used_allowances "${source}|${header}")
      continue()
    endif()
    string(APPEND violations "  ${source}: #include \"${header}\" (${why})\n")
  endforeach()
endforeach()

# An allowance nobody needs any more must go, so the list only shrinks.
foreach(allowed IN LISTS ALLOWED)
  if(NOT allowed IN_LIST used_allowances)
    string(APPEND violations "  allowed but no longer included, remove it from the list: ${allowed}\n")
  endif()
endforeach()

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Includes against the direction core <- shared <- features <- app:\n${violations}")
endif()
message(STATUS "Includes run one way (${CMAKE_CURRENT_LIST_FILE})")
