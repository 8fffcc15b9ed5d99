# pixtune_add_algorithm(<name> SOURCES <file>... [USES <name>...])
#
# Makes the static library pixtune_<name> from the current folder. Those who link it see only its
# include/ folder, and it sees only the runtime and what USES names, so an include that points the
# wrong way does not compile.
function(pixtune_add_algorithm name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;USES")
    list(TRANSFORM arg_USES PREPEND pixtune_)
    add_library(pixtune_${name} STATIC ${arg_SOURCES})
    target_include_directories(pixtune_${name} PUBLIC include PRIVATE .)
    target_link_libraries(pixtune_${name} PUBLIC pixtune_runtime PRIVATE ${arg_USES})
endfunction()
