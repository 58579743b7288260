# Compiler settings shared by the plug-in, the host and the tests.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
# The moc of Qt 6.4 cannot parse <concepts>; with its include guard defined, it skips that header.
set(CMAKE_AUTOMOC_MOC_OPTIONS -D_GLIBCXX_CONCEPTS)

# The host looks for modules and their resources beside its own libraries.
set(KVXREF_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KVXREF_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KVXREF_BIN_DIR})

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE})
endif()

add_compile_options(-Wall -Wextra -Wpedantic -Werror)
# Every symbol is exported, but none is meant to be replaced, so calls within a module may be inlined.
add_compile_options(-fno-semantic-interposition -fvisibility-inlines-hidden)

if(KVXREF_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

# Sets `variable` to the C++ files under `folder`.
function(kvxref_sources variable folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    set(${variable} ${files} PARENT_SCOPE)
endfunction()

# Lets `target` and whatever links to it write #include "<folder>/...", without seeing the folder's
# neighbours: an include against the direction of the links then fails to compile.
function(kvxref_publish_headers target folder)
    get_filename_component(name ${folder} NAME)
    set(root ${CMAKE_BINARY_DIR}/layers/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${root}/${name} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Every sanitized program of the tests and the benchmark reads the one list of the libraries' own leaks from the source
# tree, through `source`, the file that sets LeakSanitizer's options.
function(kvxref_leak_suppressions source)
    set_source_files_properties(${source} PROPERTIES COMPILE_DEFINITIONS
                                KVXREF_LEAK_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/tests/LibraryLeaks.supp")
endfunction()
