# Fails when a file under src/ includes against the direction of the layers: each folder may
# include only the folders listed for it, and only app/ui and platform/ may include Qt or the
# headers of an operating system.
#   cmake -DSOURCE_DIR=<repo> -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# folder -> folders it may include (itself included).
set(allowed_form form)
set(allowed_config form config)
set(allowed_input form config input)
set(allowed_macro form config input macro)
set(allowed_buttons form config input macro buttons)
set(allowed_device form config device)
set(allowed_pointer form config pointer)
# The one door to the mouse sits above the macros, the device and the follower's interfaces.
set(allowed_apply form config input macro device follow apply)
# The rules that pick a mode by the application in front.
set(allowed_follow form config follow)
set(allowed_app form config input macro buttons device pointer apply follow app)
set(allowed_app/ui form config input macro buttons device pointer apply follow app app/ui platform/linux)
set(allowed_platform/linux form config input device pointer follow platform/linux watchlib)
set(allowed_watchlib watchlib)
# The command-line tool sits beside the Qt view: it picks the platform's bus, and is std-only.
set(allowed_cli form config input macro device apply follow cli platform/linux)
set(system_headers_allowed app/ui platform/linux watchlib)

# The folder of a path below src/, the deepest known one first.
function(folder_of relative out)
  foreach(candidate app/ui platform/linux form config input macro buttons device pointer apply follow app watchlib cli)
    if(relative MATCHES "^${candidate}/")
      set(${out} ${candidate} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(problems "")
foreach(file ${sources})
  folder_of(${file} from)
  if(from STREQUAL "")
    list(APPEND problems "${file}: not in a known folder")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${includes})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target ${CMAKE_MATCH_1})
      folder_of(${target} to)
      if(to STREQUAL "")
        continue() # a header of the same folder, or a generated one
      endif()
      if(NOT to IN_LIST allowed_${from})
        list(APPEND problems "${file}: includes ${target} (${from} may not use ${to})")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target ${CMAKE_MATCH_1})
      if(target MATCHES "^(Q[A-Za-z]*|X11/.*|sys/.*|linux/.*|unistd\\.h|fcntl\\.h|poll\\.h|dlfcn\\.h|png\\.h|pwd\\.h|signal\\.h|dirent\\.h|windows\\.h)$"
         AND NOT from IN_LIST system_headers_allowed)
        list(APPEND problems "${file}: includes <${target}> (only app/ui and platform/ use the platform)")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files follow the layers")
