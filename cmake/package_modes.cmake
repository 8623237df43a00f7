# Run by cpack before it packs (CPACK_PRE_BUILD_SCRIPTS): every folder of the staged tree gets
# mode 755. cpack makes the folders under the umask of whoever runs it, and packs them as they
# are, so that a package made under umask 077 would hold folders that only root may enter.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(folder ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${folders})
  if(IS_DIRECTORY ${folder})
    file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
