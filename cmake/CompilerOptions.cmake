# Options that hold for every target of the project.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_C_STANDARD 99)
set(CMAKE_C_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_COMPILE_WARNING_AS_ERROR ON)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)

# Records are filled with designated initialisers, which leave their reserved fields zero.
add_compile_options(-Wno-missing-field-initializers)

# Results are exact to the bit on every machine, so a multiply and an add are never fused.
add_compile_options(-ffp-contract=off)

if(MINGW)
    # MinGW does not align the stack for 32-byte spills.
    add_compile_options(-Wa,-muse-unaligned-vector-move)
    # The DLL imports nothing but the system's own.
    add_link_options(-static)
endif()

if(PIXTUNE_SANITIZE)
    add_compile_options(-fsanitize=${PIXTUNE_SANITIZE} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${PIXTUNE_SANITIZE})
endif()

if(PIXTUNE_BUILD_FUZZERS)
    # Tracing every comparison of every pixel would make the kernels several times slower.
    add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize-coverage=trace-cmp)
endif()
