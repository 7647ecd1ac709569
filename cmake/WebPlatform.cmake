# The browser build's libraries, under the names the engine's modules link on the desktop: zlib,
# libpng, FreeType and pugixml built for WebAssembly by scripts/web-libs.sh from Debian's source
# packages; GL ES 2.0 is Emscripten's WebGL 1 binding; threads are WebAssembly threads.
set(ZESTREL_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/third_party/prefix" CACHE PATH
    "The folder scripts/web-libs.sh installs the WebAssembly libraries into")
if(NOT EXISTS "${ZESTREL_WEB_PREFIX}/lib/libpng.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${ZESTREL_WEB_PREFIX}: run scripts/web.sh")
endif()

# Every object of a program with WebAssembly threads is built for shared memory.
add_compile_options(-pthread)
# RapidJSON's iterators trip clang's C++20 reversed-operator check in every file that loops over
# an object's members; the comparison they make is the intended one.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-ambiguous-reversed-operator>)
add_link_options(-pthread)

function(zestrel_web_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LIBS;LINK")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${arg_LIBS})
    list(APPEND libs "${ZESTREL_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ZESTREL_WEB_PREFIX}/include"
                                           INTERFACE_LINK_LIBRARIES "${libs};${arg_LINK}")
endfunction()

zestrel_web_library(ZLIB::ZLIB LIBS libz.a)
zestrel_web_library(PkgConfig::PNG LIBS libpng16.a LINK ZLIB::ZLIB)
zestrel_web_library(PkgConfig::FREETYPE LIBS libfreetype.a LINK ZLIB::ZLIB)
target_include_directories(PkgConfig::FREETYPE INTERFACE "${ZESTREL_WEB_PREFIX}/include/freetype2")
zestrel_web_library(PkgConfig::PUGIXML LIBS libpugixml.a)
zestrel_web_library(PkgConfig::GLES2 LINK -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1)
zestrel_web_library(Threads::Threads LINK -pthread)
set(RAPIDJSON_INCLUDE_DIR "${ZESTREL_WEB_PREFIX}/include")
