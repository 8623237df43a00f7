# Checks a DOS executable as objcopy wrote it against its own MZ header: the file is exactly as
# long as the header says (so nothing came out that the layout does not count), holds no
# relocation, and stays within SIZE_LIMIT bytes (4096 for a program). The layout asserts the rest
# at link time: the stack room, no static constructor, no section that it does not place.

# A refused executable is removed, so that no test or zip can take it up.
function(refuse reason)
  file(REMOVE ${EXECUTABLE})
  message(FATAL_ERROR "${EXECUTABLE}: ${reason}")
endfunction()

file(SIZE ${EXECUTABLE} size)
file(READ ${EXECUTABLE} header LIMIT 32 HEX)

# The little-endian 16-bit word at a byte offset of the header.
function(header_word offset result)
  math(EXPR at "${offset} * 2")
  string(SUBSTRING "${header}" ${at} 2 low)
  math(EXPR at "${at} + 2")
  string(SUBSTRING "${header}" ${at} 2 high)
  math(EXPR value "0x${high}${low}")
  set(${result} ${value} PARENT_SCOPE)
endfunction()

header_word(0 signature)
header_word(2 last_page_bytes)
header_word(4 pages)
header_word(6 relocations)
if(NOT signature EQUAL 0x5A4D)
  refuse("no MZ header")
endif()
if(last_page_bytes EQUAL 0)
  math(EXPR header_size "${pages} * 512")
else()
  math(EXPR header_size "(${pages} - 1) * 512 + ${last_page_bytes}")
endif()
if(NOT size EQUAL header_size)
  refuse("${size} bytes, but its header counts ${header_size}")
endif()
if(NOT relocations EQUAL 0)
  refuse("${relocations} relocations; the layout has none")
endif()
if(size GREATER SIZE_LIMIT)
  refuse("${size} bytes, more than ${SIZE_LIMIT}")
endif()
# How close the program is to its limit, at every build: a growth shows before it is refused.
math(EXPR left "${SIZE_LIMIT} - ${size}")
get_filename_component(name ${EXECUTABLE} NAME)
message(STATUS "${name}: ${size} bytes, ${left} left under ${SIZE_LIMIT}")
