# Run by include_graph_tests (see CMakeLists.txt beside it). Writes a small tree whose
# folders include each other downwards only, then, case by case, adds one include to it and
# runs the build's include-graph rules (cmake/IncludeGraph.cmake) over it: a sound tree
# passes, and each wrong include fails the check, which names the file and the folders.
#   -DSCRIPT=<cmake/IncludeGraph.cmake> -DWORK=<scratch folder>

set(failures 0)

function(write_tree root)
  file(REMOVE_RECURSE "${root}")
  file(WRITE "${root}/platform/foundation/Value.h" "#pragma once\n#include <string>\n")
  file(WRITE "${root}/platform/ui/View.h" "#pragma once\n#include \"platform/foundation/Value.h\"\n")
  file(WRITE "${root}/platform/ui/View.cpp" "#include \"View.h\"\n")
  file(WRITE "${root}/app/records/Record.h" "#pragma once\n#include \"platform/foundation/Value.h\"\n")
  file(WRITE "${root}/app/services/Client.h" "#pragma once\n#include \"app/records/Record.h\"\n")
  file(WRITE "${root}/app/home/Home.h" "#pragma once\n#include \"app/services/Client.h\"\n#include \"platform/ui/View.h\"\n")
  file(WRITE "${root}/app/discovery/search/Search.h" "#pragma once\n#include \"app/home/Home.h\"\n")
  file(WRITE "${root}/app/discovery/Discovery.h" "#pragma once\n#include \"app/discovery/search/Search.h\"\n")
  file(WRITE "${root}/server/support/JsonFile.h" "#pragma once\n#include \"platform/foundation/Value.h\"\n")
  file(WRITE "${root}/server/exchange/Exchange.h" "#pragma once\n#include <string>\n")
  file(WRITE "${root}/server/api/Api.h" "#pragma once\n#include \"server/exchange/Exchange.h\"\n")
  file(WRITE "${root}/server/upload/Upload.h" "#pragma once\n#include \"server/exchange/Exchange.h\"\n#include \"server/support/JsonFile.h\"\n")
  file(WRITE "${root}/server/Site.h" "#pragma once\n#include \"server/api/Api.h\"\n#include \"server/upload/Upload.h\"\n")
  file(WRITE "${root}/tests/app/home/HomeTests.cpp" "#include \"app/home/Home.h\"\n#include \"HomeWorld.h\"\n")
  file(WRITE "${root}/tests/app/home/HomeWorld.h" "#pragma once\n")
endfunction()

# One failure of a case, counted in the caller's scope.
macro(report text)
  message(SEND_ERROR "${name}: ${text}")
  math(EXPR failures "${failures} + 1")
  set(failures ${failures} PARENT_SCOPE)
endmacro()

# check(NAME EXPECT [FILE LINE]...): the tree with LINE appended to each FILE, checked;
# EXPECT is "pass" or the texts the failure names, "|"-separated.
function(check name expect)
  set(root "${WORK}/${name}")
  write_tree("${root}")
  while(ARGN)
    list(POP_FRONT ARGN file line)
    file(APPEND "${root}/${file}" "${line}\n")
  endwhile()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} "-DSCAN=app|platform|server|tests" "-DGRAPH=app|platform|server"
            -DSTAMP=${root}/stamp -P "${SCRIPT}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "\n *" " " output "${output}")
  set(passed OFF)
  if(status EQUAL 0 AND EXISTS "${root}/stamp")
    set(passed ON)
  endif()
  if(expect STREQUAL "pass")
    if(NOT passed)
      report("the check failed a sound tree:\n${output}")
    endif()
    return()
  endif()
  if(passed)
    report("the check passed a wrong include")
    return()
  endif()
  string(REPLACE "|" ";" named_texts "${expect}")
  foreach(text IN LISTS named_texts)
    string(FIND "${output}" "${text}" at)
    if(at EQUAL -1)
      report("the failure does not name \"${text}\":\n${output}")
    endif()
  endforeach()
endfunction()

check(sound_tree pass)
# A climb, from a platform folder, an app folder and a test.
check(climb_in_platform "platform/ui/View.cpp: #include \"../foundation/Value.h\" climbs"
      platform/ui/View.cpp "#include \"../foundation/Value.h\"")
check(climb_in_app "app/home/Home.h: #include \"../services/Client.h\" climbs"
      app/home/Home.h "#include \"../services/Client.h\"")
check(climb_in_tests "tests/app/home/HomeTests.cpp: #include \"../../../app/home/Home.h\" climbs"
      tests/app/home/HomeTests.cpp "#include \"../../../app/home/Home.h\"")
check(climb_with_angles "platform/ui/View.h: #include \"../../server/Site.h\" climbs"
      platform/ui/View.h "#include <../../server/Site.h>")
# Cycles between two folders of an app layer, through three folders, through a room and its
# parent folder, between two server folders and between the server's top and one of them.
check(cycle_in_app_layer "a folder cycle: app/records app/services|app/records -> app/services: app/records/Record.h includes app/services/Client.h"
      app/records/Record.h "#include \"app/services/Client.h\"")
check(cycle_through_three "a folder cycle: app/home app/records app/services|app/records -> app/home"
      app/records/Record.h "#include \"app/home/Home.h\"")
check(cycle_room_and_parent "a folder cycle: app/discovery app/discovery/search"
      app/discovery/search/Search.h "#include \"app/discovery/Discovery.h\"")
check(cycle_in_server "a folder cycle: server/api server/upload|server/upload -> server/api: server/upload/Upload.h includes server/api/Api.h"
      server/api/Api.h "#include \"server/upload/Upload.h\"" server/upload/Upload.h "#include \"server/api/Api.h\"")
check(cycle_server_top "a folder cycle: server server/api server/exchange server/upload|server/exchange -> server: server/exchange/Exchange.h includes server/Site.h"
      server/exchange/Exchange.h "#include \"server/Site.h\"")
# Includes of a file beside the includer, of a test folder and of system headers draw no
# arrow.
check(includes_without_arrows pass
      tests/app/home/HomeWorld.h "#include \"app/home/Home.h\"" app/records/Record.h "#include <vector>")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include-graph checks went wrong")
endif()
message(STATUS "the include-graph rules pass a sound tree and name every wrong include")
