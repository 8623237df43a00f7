/* The layout of a DOS program: an MZ executable with no relocations.
 *
 * File: the 32-byte header, then the code, then the constants and data. In memory: the code in
 * one segment that starts at the first code segment (the PSP's plus 10h, where DOS loads the
 * image), then one 64 KB data segment holding the constants, the data, the zeroed data and, above
 * them up to the segment's top, the stack. The data segment begins one paragraph before the data's
 * first byte, so that no object lies at offset 0 (a null pointer). The start-up code takes the data
 * segment from SS, which the header sets, so no segment value needs a relocation.
 */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

stack_top = 0xFFFC;
minimum_stack_room = 4096;

SECTIONS
{
  .header 0 : AT(0)
  {
    SHORT(0x5A4D)                     /* "MZ" */
    SHORT(image_size % 512)           /* bytes in the last 512-byte page (0: a full one) */
    SHORT((image_size + 511) / 512)   /* 512-byte pages, the last one counted */
    SHORT(0)                          /* relocations */
    SHORT(header_size / 16)           /* the header's paragraphs */
    SHORT(extra_paragraphs)           /* memory needed beyond the image */
    SHORT(extra_paragraphs)           /* and no more */
    SHORT(stack_segment)              /* SS, relative to the first code segment */
    SHORT(stack_top)                  /* SP */
    SHORT(0)                          /* checksum, unused */
    SHORT(_start)                     /* IP */
    SHORT(0)                          /* CS, relative to the first code segment */
    SHORT(0x1C)                       /* where the (empty) relocation table would be */
    SHORT(0)                          /* overlay number */
    . = ALIGN(16);
  }
  header_size = SIZEOF(.header);

  .text 0 : AT(header_size)
  {
    *(.text.start)
    *(.text .text.*)
    . = ALIGN(16);
  }
  code_size = SIZEOF(.text);

  .data 16 : AT(header_size + code_size)
  {
    *(.rodata .rodata.*)
    *(.data .data.*)
  }
  image_size = header_size + code_size + SIZEOF(.data);

  .bss (NOLOAD) :
  {
    __bss_start = .;
    *(.bss .bss.*)
    *(COMMON)
    __bss_end = .;
  }
  stack_bottom = ALIGN(16);
  stack_room = stack_top - stack_bottom;

  /* The data segment's paragraph, relative to the first code segment; the memory beyond the loaded
     image that the data segment needs, up to its top. */
  stack_segment = code_size / 16 - 1;
  extra_paragraphs = (code_size - 16 + 0x10000 - (image_size - header_size) + 15) / 16;

  /* A program that DOS loads as it is: nothing for a dynamic loader, no relocation, no table of
     addresses. The linker makes these sections in any link; they must stay empty. */
  .relocations : { *(.rel.*) *(.rela.*) }
  .address_tables : { *(.got) *(.got.plt) *(.igot.plt) *(.iplt) *(.plt) }
  ASSERT(SIZEOF(.relocations) == 0, "a relocation, which this layout does not have")
  ASSERT(SIZEOF(.address_tables) == 0, "a table of addresses, which this layout does not have")

  /* The start-up code calls no constructors. Kept, or the garbage collection would drop them
     unseen, and the constructor with them. */
  .constructors : { KEEP(*(.init_array .init_array.* .ctors .ctors.* .preinit_array)) }
  ASSERT(SIZEOF(.constructors) == 0, "a static constructor, which the start-up code would not run")

  ASSERT(stack_room >= minimum_stack_room, "the stack room is below 4 KB")
  ASSERT(code_size <= 0x10000, "the code does not fit in one segment")

  /DISCARD/ : { *(.comment) *(.note.GNU-stack) *(.note.gnu.property) }
}
