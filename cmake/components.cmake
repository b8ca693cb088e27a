# The application is built as a stack of shared libraries, one for each part:
#   tallora_base                 src/core and src/l10n, without widgets
#   tallora_kit                  src/core/ui, the widget kit every screen draws with
#   tallora_shared_<module>      src/shared/<module>: the records and state several features share
#   tallora_<feature>            src/features/<feature>, its data, domain and state
#   tallora_<feature>_ui         src/features/<feature>/ui, its screens
#   tallora_app, tallora_app_ui  src/app: the wiring and the window
# Each part names the parts it uses; it links those and nothing else, and may include only their headers
# (the base's and, for screens, the kit's, are everyone's). A library must resolve every symbol it uses
# from what it links, and the build checks the includes against the names, so reaching into a part that
# is not named fails to build instead of tying the parts into a knot.

set(TALLORA_COMPONENT_TABLE "")

# tallora_part(<target> <folder under src> [UI|NOT_UI] [ALSO <folder>...] [USES <target>...] [LIBS <external>...])
# NOT_UI leaves out every `ui` folder under the folder; ALSO adds more folders to the same part.
function(tallora_part target folder)
  cmake_parse_arguments(PART "UI;NOT_UI" "" "ALSO;USES;LIBS" ${ARGN})
  set(sources "")
  foreach(each IN ITEMS ${folder} ${PART_ALSO})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      "${CMAKE_SOURCE_DIR}/src/${each}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${each}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(PART_NOT_UI)
    list(FILTER sources EXCLUDE REGEX "/src/${folder}/(.*/)?ui/")
  endif()
  set(implementation ${sources})
  list(FILTER implementation INCLUDE REGEX "\\.cpp$")
  if(implementation)
    add_library(${target} SHARED ${sources})
    set(scope PUBLIC)
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
    # Each part is loaded at every start, before the first frame: its calls to its own functions bind inside it,
    # so the loader looks up only what it takes from the others. Nothing outside a part replaces one of them.
    target_link_options(${target} PRIVATE "LINKER:-Bsymbolic-functions")
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${target} ${scope} tallora_flags ${PART_USES} ${PART_LIBS})
  set(kind "part")
  if(PART_UI)
    set(kind "ui")
  endif()
  string(REPLACE ";" "," uses "${PART_USES}")
  set(table "${TALLORA_COMPONENT_TABLE}")
  foreach(each IN ITEMS ${folder} ${PART_ALSO})
    string(APPEND table "${target}|${each}|${kind}|${uses}\n")
  endforeach()
  set(TALLORA_COMPONENT_TABLE "${table}" PARENT_SCOPE)
endfunction()

# Writes the table of parts for the include check and runs that check as a step of every build.
function(tallora_check_part_includes)
  set(table "${CMAKE_BINARY_DIR}/tallora_parts.txt")
  file(WRITE "${table}" "${TALLORA_COMPONENT_TABLE}")
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
  set(stamp "${CMAKE_BINARY_DIR}/tallora_parts.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DSRC=${CMAKE_SOURCE_DIR}/src -DTABLE=${table}
            -P ${CMAKE_SOURCE_DIR}/cmake/check_part_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${all_sources} "${table}" ${CMAKE_SOURCE_DIR}/cmake/check_part_includes.cmake
    COMMENT "Checking that every part includes only the parts it names"
    VERBATIM)
  add_custom_target(tallora_part_includes ALL DEPENDS "${stamp}")
endfunction()
