# The application's code is compiled as one part for each folder:
#   tallora_base                 src/core and src/l10n, without widgets
#   tallora_kit                  src/core/ui, the widget kit every screen draws with
#   tallora_shared_<module>      src/shared/<module>: the records and state several features share
#   tallora_<feature>            src/features/<feature>, its data, domain and state
#   tallora_<feature>_ui         src/features/<feature>/ui, its screens
#   tallora_app, tallora_app_ui  src/app: the wiring and the window
# Each part names the parts it uses and may include only their headers (the base's and, for screens, the
# kit's, are everyone's); the build checks the includes against the names, so reaching into a part that is
# not named fails to build instead of tying the parts into a knot.
#
# The parts are linked into two shared libraries: tallora_core, every part without widgets, and tallora_ui,
# the screens over it. Every library is loaded and relocated at each start before the first frame is drawn,
# and each one more lengthens every symbol lookup of every library after it: two, not one per part.
# Each library must resolve every symbol it uses from what it links.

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
    add_library(${target} OBJECT ${sources})
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(scope PUBLIC)
    if(PART_UI)
      set_property(GLOBAL APPEND PROPERTY TALLORA_UI_PARTS ${target})
    else()
      set_property(GLOBAL APPEND PROPERTY TALLORA_CORE_PARTS ${target})
    endif()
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

# tallora_libraries(): the two shared libraries, made of the parts declared so far. A library takes the
# objects only of the parts it links directly, so each part's code is in exactly one of them.
function(tallora_libraries)
  get_property(core_parts GLOBAL PROPERTY TALLORA_CORE_PARTS)
  get_property(ui_parts GLOBAL PROPERTY TALLORA_UI_PARTS)
  add_library(tallora_core SHARED)
  target_link_libraries(tallora_core PUBLIC ${core_parts})
  add_library(tallora_ui SHARED)
  target_link_libraries(tallora_ui PUBLIC tallora_core ${ui_parts})
  foreach(library IN ITEMS tallora_core tallora_ui)
    target_link_options(${library} PRIVATE "LINKER:--no-undefined")
    # Calls to the library's own functions bind inside it, so the loader looks up only what it takes from
    # other libraries. Nothing outside replaces one of them.
    target_link_options(${library} PRIVATE "LINKER:-Bsymbolic-functions")
  endforeach()
endfunction()
