# Builds one target of the tree and passes only when the build fails with the given message.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} --target ${TARGET}
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(NOT failed)
  message(FATAL_ERROR "${TARGET} was built; the layout should have refused it")
endif()
# CMake folds a long message at the width of its line, wherever the path in it puts the fold:
# the words are compared with every run of blanks and line ends as one space.
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
string(FIND "${output}" "${MESSAGE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed, but not with \"${MESSAGE}\":\n${output}")
endif()
