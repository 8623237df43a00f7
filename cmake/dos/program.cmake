# The DOS side of a console program: the link by the DOS layout, then the MZ executable copied out
# of the ELF file, which stays beside it with its link map and its symbols (nm), so that a report's
# place can be looked up. Names are 8.3: the target's OUTPUT_NAME, upper case (the program's own
# name unless the target sets another), with .ELF, .EXE, .MAP and .SYM.
find_program(DAYSTEP_OBJCOPY objcopy REQUIRED)
find_program(DAYSTEP_NM nm REQUIRED)
set(dos_layout ${CMAKE_CURRENT_LIST_DIR}/program.ld)
set(dos_check ${CMAKE_CURRENT_LIST_DIR}/check_executable.cmake)

# dos_program(TARGET [SIZE_LIMIT BYTES]): a program is held to 4,096 bytes; a test tool, or a
# program that cannot keep to them (ntable), names its own limit.
function(dos_program target)
  cmake_parse_arguments(arg "" "SIZE_LIMIT" "" ${ARGN})
  if(NOT arg_SIZE_LIMIT)
    set(arg_SIZE_LIMIT 4096)
  endif()
  string(TOUPPER ${target} dos_name)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${dos_name} SUFFIX .ELF
                                             LINK_DEPENDS ${dos_layout})
  set(base $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>)
  # Every section must be one that the layout places.
  target_link_options(${target} PRIVATE -Wl,-T,${dos_layout} -Wl,--orphan-handling=error
                                        -Wl,-Map=${base}.MAP)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${DAYSTEP_OBJCOPY} -O binary $<TARGET_FILE:${target}> ${base}.EXE
    COMMAND ${DAYSTEP_NM} -n -S -C $<TARGET_FILE:${target}> > ${base}.SYM
    COMMAND ${CMAKE_COMMAND} -DEXECUTABLE=${base}.EXE -DSIZE_LIMIT=${arg_SIZE_LIMIT} -P ${dos_check}
    VERBATIM)
endfunction()
