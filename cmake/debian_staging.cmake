# Run by cpack before it packs the Debian package (CPACK_PRE_BUILD_SCRIPTS), so that the same
# sources give the same package whoever makes it, when and under which umask:
# - every folder of the staged tree gets mode 755: cpack makes them under the umask of whoever
#   runs it and packs them as they are (under umask 077 only root could enter them);
# - every entry gets the release's time, the one of every other archive (packaging/pack time),
#   which cpack takes from SOURCE_DATE_EPOCH.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${folders})
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
execute_process(COMMAND ${CPACK_DAYSTEP_SOURCE_DIR}/packaging/pack time ${CPACK_DAYSTEP_SOURCE_DIR}
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} ${time})
