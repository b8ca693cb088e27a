cmake_minimum_required(VERSION 3.25)

# Checks that production headers carry no test hooks: no public method or free
# function whose name starts with an underscore (`_state()`, `_buildBytes()`;
# a private helper may keep the underscore) and no name ending in `ForTests`.
# A test reaches private state through a `friend class XTestAccess;` whose
# definition lives in tests/support; a seam production could use too is a
# constructor parameter or a setter named as a seam (`setClock`).
# Usage: cmake -DSRC=<src folder> -P headers_hold_no_test_hooks.cmake
# Fails with every offending line listed.

if(NOT SRC)
  message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# A declaration whose name starts with an underscore: the name is the first
# thing on the line followed by `(`, after nothing but a type and specifiers.
set(UNDERSCORE "^[ \t]*([A-Za-z_][A-Za-z0-9_:<>,*& \t]*[ \t*&])?_[a-z][A-Za-z0-9_]*[ \t]*\\(")
set(FOR_TESTS "[A-Za-z0-9_]ForTests([^A-Za-z0-9_]|$)")
# The start of a class body, and what it opens with by default.
set(CLASS_HEAD "^[ \t]*(template[ \t]*<.*>[ \t]*)?(class|struct)[ \t]+[^;]*$")

file(GLOB_RECURSE headers RELATIVE "${SRC}" "${SRC}/*.h")
list(SORT headers)
set(violations "")
foreach(header IN LISTS headers)
  file(STRINGS "${SRC}/${header}" lines)
  # One entry per open brace: `class:<access>`, `namespace`, or `block` (a
  # function body, an initialiser, an enum), whose lines are not declarations.
  set(scopes "")
  set(pending "")
  set(in_comment OFF)
  foreach(line IN LISTS lines)
    # Comments may name anything.
    if(in_comment)
      if(NOT line MATCHES "\\*/")
        continue()
      endif()
      string(REGEX REPLACE "^.*\\*/" "" line "${line}")
      set(in_comment OFF)
    endif()
    string(REGEX REPLACE "/\\*.*\\*/" "" line "${line}")
    if(line MATCHES "/\\*")
      string(REGEX REPLACE "/\\*.*$" "" line "${line}")
      set(in_comment ON)
    endif()
    string(REGEX REPLACE "//.*$" "" line "${line}")
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "\"\"" line "${line}")

    set(scope "namespace")
    if(scopes)
      list(GET scopes -1 scope)
    endif()
    if(scope MATCHES "^class:" AND line MATCHES "^[ \t]*(public|protected|private|signals|Q_SIGNALS)([ \t]+(slots|Q_SLOTS))?[ \t]*:")
      set(access "${CMAKE_MATCH_1}")
      if(access MATCHES "signals|SIGNALS")
        set(access "public")
      endif()
      list(POP_BACK scopes)
      list(APPEND scopes "class:${access}")
      continue()
    endif()

    if((NOT scope STREQUAL "block" AND line MATCHES "${FOR_TESTS}") OR
       ((scope STREQUAL "namespace" OR scope STREQUAL "class:public") AND line MATCHES "${UNDERSCORE}"))
      string(STRIP "${line}" shown)
      string(APPEND violations "  ${header}: ${shown}\n")
    endif()

    # What the line's braces open and close, in order.
    if(NOT scope STREQUAL "block" AND line MATCHES "${CLASS_HEAD}" AND NOT line MATCHES "(^|[^A-Za-z0-9_])(enum|friend)[ \t]")
      string(REGEX MATCH "(class|struct)" kind "${line}")
      if(kind STREQUAL "class")
        set(pending "class:private")
      else()
        set(pending "class:public")
      endif()
    elseif(NOT scope STREQUAL "block" AND line MATCHES "^[ \t]*(inline[ \t]+)?namespace([ \t]|{|$)")
      set(pending "namespace")
    endif()
    string(REGEX MATCHALL "[{}]" braces "${line}")
    foreach(brace IN LISTS braces)
      if(brace STREQUAL "{")
        if(pending)
          list(APPEND scopes "${pending}")
          set(pending "")
        else()
          list(APPEND scopes "block")
        endif()
      elseif(scopes)
        list(POP_BACK scopes)
      endif()
    endforeach()
    if(line MATCHES ";[ \t]*$")
      set(pending "")
    endif()
  endforeach()
endforeach()

if(NOT violations STREQUAL "")
  message(FATAL_ERROR "Test hooks in production headers (make the member private and reach it from a "
                      "friend class XTestAccess in tests/support, or name a seam as a seam):\n${violations}")
endif()
message(STATUS "No production header carries a test hook")
