# The DOS users' zip of the DOS build, made by pack.cmake: build/dos/daystep-VERSION-dos.zip.
# Without zip, groff or iconv it is not made, said in one loud line (its test then skips loudly).
set(dos_zip_programs ${DAYSTEP_PROGRAMS})
find_program(DAYSTEP_ZIP zip)
find_program(DAYSTEP_GROFF groff)
find_program(DAYSTEP_ICONV iconv)
if(NOT DAYSTEP_ZIP OR NOT DAYSTEP_GROFF OR NOT DAYSTEP_ICONV)
  message(WARNING "!!! zip, groff or iconv is not installed (apt-get install zip groff-base): "
                  "no DOS zip")
  return()
endif()

set(dos_zip ${CMAKE_BINARY_DIR}/daystep-${PROJECT_VERSION}-dos.zip)
set(dos_zip_inputs ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
    ${CMAKE_CURRENT_LIST_DIR}/pack.cmake)
foreach(program ${dos_zip_programs})
  list(APPEND dos_zip_inputs ${program} ${PROJECT_SOURCE_DIR}/man/man1/${program}.1)
endforeach()
add_custom_command(OUTPUT ${dos_zip}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
          -DPROGRAMS_DIR=${CMAKE_RUNTIME_OUTPUT_DIRECTORY} "-DPROGRAMS=${dos_zip_programs}"
          -DOUTPUT=${dos_zip} -DSTAGING=${CMAKE_BINARY_DIR}/dos-zip -DZIP=${DAYSTEP_ZIP}
          -DGROFF=${DAYSTEP_GROFF} -DICONV=${DAYSTEP_ICONV} -P ${CMAKE_CURRENT_LIST_DIR}/pack.cmake
  DEPENDS ${dos_zip_inputs}
  COMMENT "The DOS zip: ${dos_zip}"
  VERBATIM)
add_custom_target(dos_zip ALL DEPENDS ${dos_zip})
