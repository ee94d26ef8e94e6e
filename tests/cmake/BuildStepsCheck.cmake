# Reads NINJA_FILE and fails for each custom step that has no description: Ninja prints the
# description of a step, or its command, on the step's progress line, and a step with
# neither (as CMake writes for a generated source no rule makes) prints "[n/m] " alone.
file(READ "${NINJA_FILE}" content)
# A command may hold ";", which would split the blocks below into pieces.
string(REPLACE ";" "<semicolon>" content "${content}")
string(REGEX MATCHALL "\nbuild [^\n]*: CUSTOM_COMMAND[^\n]*\n(  [^\n]*\n)*" steps "${content}")
list(LENGTH steps count)
if(count EQUAL 0)
  message(FATAL_ERROR "no custom step found in ${NINJA_FILE}: is it a Ninja build file?")
endif()
set(silent 0)
foreach(step IN LISTS steps)
  if(NOT step MATCHES "\n  DESC = [^\n]*[^ \n]")
    string(REGEX MATCH "build [^:]*" first "${step}")
    message(SEND_ERROR "a step without a description: ${first}")
    math(EXPR silent "${silent} + 1")
  endif()
endforeach()
message(STATUS "${count} custom steps, ${silent} without a description")
