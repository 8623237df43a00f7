# add_windows_test_tool(NAME SOURCES... [LIBRARIES lib...]): a Windows program that the Wine tests
# run to make what Wine and the host's streams cannot (Windows pipes, a console, a call straight
# into a layer's system side). Built by the Windows presets into the build's folder of test
# programs (add_test_programs), beside the fixtures; the zip takes none of it. An ordinary C++
# program with its own main, unlike the programs and fixtures on the console layers; the Wine
# tests find it with wine::windows_fixture.
function(add_windows_test_tool name)
  cmake_parse_arguments(arg "" "" "LIBRARIES" ${ARGN})
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic
                         $<$<BOOL:${DAYSTEP_WERROR}>:-Werror>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
endfunction()
