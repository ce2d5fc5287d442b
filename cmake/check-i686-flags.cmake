# Configures an i686 tree whose cache already holds its own compiler flags,
# as a tree configured before the arithmetic flags were part of the build
# does, and checks that the program's sources still compile with SSE2
# arithmetic. Run with -DSOURCE=<project> -DSCRATCH=<an empty folder to use>.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH}
          -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
          "-DCMAKE_C_FLAGS=-pipe" "-DCMAKE_CXX_FLAGS=-pipe" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the i686 tree did not configure")
endif()
file(READ ${SCRATCH}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(NOT file MATCHES "/(overlay|toolkit|app)/[^/]*\\.cpp$")
    continue()
  endif()
  string(JSON command GET "${commands}" ${i} command)
  foreach(flag -msse2 -mfpmath=sse -mstackrealign)
    if(NOT command MATCHES " ${flag}( |$)")
      message(FATAL_ERROR "${file} compiles without ${flag}: ${command}")
    endif()
  endforeach()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source of the program in the compile commands")
endif()
file(REMOVE_RECURSE ${SCRATCH})
