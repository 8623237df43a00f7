# The DOS users' zip, run as a script (cmake -P): the five programs, README.TXT and LICENSE.TXT as
# code page 437 text with CR LF line ends, and each program's manual page rendered as plain text
# (no overstrike) in the same form, all under 8.3 names. Reproducible: every file gets the same
# fixed time and mode, the names go in sorted, and zip adds no extra fields (-X).
#
# Inputs: SOURCE_DIR (the checkout), PROGRAMS_DIR (the .EXE files), PROGRAMS (their names, lower
# case), OUTPUT (the zip), STAGING (a scratch folder), ZIP, GROFF, ICONV (the tools).
set(fixed_time "2026-01-01T00:00:00")  # DOS keeps local times without a zone: made in UTC

# Characters that code page 437 lacks, as plain words; iconv refuses any other that it lacks, so
# a new one fails the build until it is given words here.
set(plain_words "×=x" "✓=met" "✗=missed")

file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${STAGING})

# UTF-8 text to code page 437 with CR LF line ends.
function(write_dos_text text name)
  foreach(pair ${plain_words})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 character)
    list(GET pair 1 words)
    string(REPLACE "${character}" "${words}" text "${text}")
  endforeach()
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${STAGING}/${name}.utf8 "${text}")
  execute_process(COMMAND ${ICONV} -f UTF-8 -t CP437 -o ${STAGING}/${name} ${STAGING}/${name}.utf8
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${name}: a character that code page 437 lacks; give it words in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  file(REMOVE ${STAGING}/${name}.utf8)
endfunction()

set(names "")
foreach(program ${PROGRAMS})
  string(TOUPPER ${program} name)
  file(COPY_FILE ${PROGRAMS_DIR}/${name}.EXE ${STAGING}/${name}.EXE)
  # groff's plain-text output with no overstrike at all: none for bold (-b), underline (-u) or
  # other glyphs such as the bullet (-o); and no SGR escapes (-c keeps to the overstriking scheme,
  # which the others then leave plain).
  execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u -P-o ${SOURCE_DIR}/man/man1/${program}.1
                  OUTPUT_VARIABLE page RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "groff failed on ${program}.1")
  endif()
  write_dos_text("${page}" ${name}.TXT)
  list(APPEND names ${name}.EXE ${name}.TXT)
endforeach()
file(READ ${SOURCE_DIR}/README.md readme)
write_dos_text("${readme}" README.TXT)
file(READ ${SOURCE_DIR}/LICENSE license)
write_dos_text("${license}" LICENSE.TXT)
list(APPEND names README.TXT LICENSE.TXT)
list(SORT names)

foreach(name ${names})
  file(CHMOD ${STAGING}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 touch -d ${fixed_time} ${STAGING}/${name}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "touch failed on ${name}")
  endif()
endforeach()
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${ZIP} -X -q -9 ${OUTPUT} ${names}
                WORKING_DIRECTORY ${STAGING} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "zip failed")
endif()
