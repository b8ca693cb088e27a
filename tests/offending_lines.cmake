# Sets `out` to every line of the given sources (paths under `src`) that
# matches `regex`, one "  <source>: <line>" a line. A comment may name what
# is looked for, and so is never counted; nor is a line matching `skip`
# (empty: none).
function(offending_lines out src regex skip)
  set(found "")
  foreach(source IN LISTS ARGN)
    file(STRINGS "${src}/${source}" lines REGEX "${regex}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line MATCHES "^//" OR (NOT skip STREQUAL "" AND line MATCHES "${skip}"))
        continue()
      endif()
      string(APPEND found "  ${source}: ${line}\n")
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
