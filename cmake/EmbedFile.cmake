# pixtune_embed_file(<target> <file> <name>)
#
# Lets <target> include <name>: the bytes of <file> as the initialiser of a char array.
function(pixtune_embed_file target file name)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "(..)" "'\\\\x\\1',\n" bytes "${hex}")
    file(CONFIGURE OUTPUT ${name} CONTENT "${bytes}" @ONLY)
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
