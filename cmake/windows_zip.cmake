# The zip of a Windows build (cmake --build build/windows-<arch>): the programs for Windows users,
# made by packaging/windows/make_zip.sh so that two builds of the same sources give the same bytes.
# Every file's time is the release's, the time of the Debian changelog's latest entry.
# The tools that make_zip.sh runs, looked for here so that a missing one fails the configure step.
find_program(DAYSTEP_ZIP zip REQUIRED)
find_program(DAYSTEP_GROFF groff REQUIRED)
if(CMAKE_STRIP STREQUAL "")
  message(FATAL_ERROR "no strip tool for ${CMAKE_CXX_COMPILER}")
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog release_line REGEX "^ -- " LIMIT_COUNT 1)
if(NOT release_line MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9:]+) \\+0000$")
  message(FATAL_ERROR "packaging/debian/changelog: the latest entry has no UTC time")
endif()
set(release_time "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}")

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(word_size 64)
else()
  set(word_size 32)
endif()
set(zip_name ${PROJECT_NAME}-${PROJECT_VERSION}-windows-${word_size}bit)

set(executables "")
set(pages "")
foreach(program ${DAYSTEP_PROGRAMS})
  list(APPEND executables $<TARGET_FILE:${program}>)
  list(APPEND pages ${PROJECT_SOURCE_DIR}/man/man1/${program}.1)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${zip_name}.zip
  COMMAND ${PROJECT_SOURCE_DIR}/packaging/windows/make_zip.sh ${CMAKE_BINARY_DIR}/${zip_name}.zip
          ${zip_name} ${release_time} ${CMAKE_STRIP} ${PROJECT_SOURCE_DIR} ${executables}
  DEPENDS ${DAYSTEP_PROGRAMS} ${pages} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          ${PROJECT_SOURCE_DIR}/packaging/windows/make_zip.sh
  VERBATIM)
add_custom_target(windows_zip ALL DEPENDS ${CMAKE_BINARY_DIR}/${zip_name}.zip)
