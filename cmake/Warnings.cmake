# cp_warnings(target): the project's warning set on one target.
function(cp_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wformat=2)
  if(CP_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# cp_library(name DIR): a static library from every .cpp below DIR.
function(cp_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} STATIC ${srcs})
  cp_warnings(${name})
endfunction()
