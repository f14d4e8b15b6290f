# The web build's libraries, in place of the native ones (Dependencies.cmake includes this under
# Emscripten). Bullet, SDL2, SDL2_mixer, SQLite and stb are compiled to wasm by scripts/web into TA_WEB_DEPS; the
# header-only ones come from Debian's -dev packages, each through a link to its own folder, so no other
# native header is ever seen.
set(TA_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps" CACHE PATH "The wasm libraries scripts/web builds")
if(NOT EXISTS "${TA_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "No wasm libraries in ${TA_WEB_DEPS}: scripts/web builds them")
endif()

set(TA_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(TA_BUILD_BENCH OFF CACHE BOOL "" FORCE)

# Emscripten finds only what lies under its sysroot and the roots listed here.
list(APPEND CMAKE_FIND_ROOT_PATH "${TA_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${TA_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${TA_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
# The libraries' folder changes with their build (scripts/web-deps' key): what pkg-config found in
# another one is looked up again, or the game would go on linking the Bullet and stb (engine/gfx,
# engine/ui) it was first configured with.
get_filename_component(deps_real "${TA_WEB_DEPS}" REALPATH) # the .pc files name the real path
get_cmake_property(cached CACHE_VARIABLES)
foreach(module BULLET STB)
  set(found "")
  set(stale OFF)
  foreach(name IN LISTS cached)
    if(name MATCHES "^pkgcfg_lib_${module}_")
      list(APPEND found ${name})
      string(FIND "${${name}}" "${deps_real}/" at)
      if(NOT at EQUAL 0)
        set(stale ON)
      endif()
    endif()
  endforeach()
  if(stale)
    unset(__pkg_config_checked_${module} CACHE)
    foreach(name IN LISTS found)
      unset(${name} CACHE)
    endforeach()
  endif()
endforeach()
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

set(TA_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${TA_WEB_HEADERS}")
foreach(folder fmt spdlog nlohmann glm stb)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/setup installs it")
  endif()
  if(NOT EXISTS "${TA_WEB_HEADERS}/${folder}")
    file(CREATE_LINK "/usr/include/${folder}" "${TA_WEB_HEADERS}/${folder}" SYMBOLIC)
  endif()
endforeach()

add_library(fmt::fmt INTERFACE IMPORTED)
target_include_directories(fmt::fmt SYSTEM INTERFACE "${TA_WEB_HEADERS}")
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

add_library(spdlog::spdlog INTERFACE IMPORTED)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${TA_WEB_HEADERS}")

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${TA_WEB_HEADERS}")

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${TA_WEB_DEPS}/lib/libsqlite3.a")
target_include_directories(SQLite::SQLite3 SYSTEM INTERFACE "${TA_WEB_DEPS}/include")

# The page has one thread; the asset reader runs its jobs inline there.
add_library(Threads::Threads INTERFACE IMPORTED)

# Named by hand: the sysroot's own SDL2 package stands for the port, which cannot be downloaded here.
# Not a system include, so <SDL.h> is ours and not the sysroot's SDL 1.
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${TA_WEB_DEPS}/lib/libSDL2.a" SYSTEM OFF)
target_include_directories(SDL2::SDL2 INTERFACE "${TA_WEB_DEPS}/include/SDL2")

# A phone downloads the page: the game is compiled for size, across its libraries at link time (-flto),
# and the linker's wasm-opt pass shrinks it further (-Oz at link). emcc answers an -Os or -Oz anywhere
# on a command line with -fno-inline-functions, under which clang marks every function not declared
# inline `noinline` in the bitcode, so not even the link's optimiser could inline a one-line accessor
# or a helper called once; -finline-functions after it leaves each library's own level to decide (the
# match frame a fifth to a third faster in node, 1.1 KB more to download).
set(TA_WEB_OPT "-Oz" CACHE STRING "The optimisation level of the game's own code in the web build")
set(CMAKE_C_FLAGS_RELEASE "${TA_WEB_OPT} -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "${TA_WEB_OPT} -DNDEBUG")
# Beyond wasm's first version, what every browser with wasm exceptions (Chrome 95, Safari 15.2) has:
# float-to-int conversions that saturate instead of a range check around each, sign extension in one
# instruction, memory.copy and memory.fill for the compiler's copies (scripts/web-deps and
# scripts/web-dist use the same).
set(TA_WEB_WASM_FEATURES -mnontrapping-fptoint -msign-ext -mbulk-memory)
add_compile_options(-flto -finline-functions ${TA_WEB_WASM_FEATURES})
add_link_options(-flto ${TA_WEB_WASM_FEATURES})
# The libraries whose code runs in every frame of a match are compiled for speed instead: at -Oz glm's
# small operators, the transforms' and the physics' arithmetic stay calls. Called once they are made.
set(TA_WEB_FAST_OPT "-O2" CACHE STRING "The optimisation level of the web build's per-frame libraries")
set(TA_WEB_FAST_TARGETS "engine_core;engine_math;engine_physics" CACHE STRING
    "The web build's libraries compiled at TA_WEB_FAST_OPT")
function(ta_web_fast_libraries)
  foreach(target IN LISTS TA_WEB_FAST_TARGETS)
    target_compile_options(${target} PRIVATE ${TA_WEB_FAST_OPT})
  endforeach()
endfunction()

# The mixer, with no decoder of its own (the game hands it WAV made in memory).
add_library(SDL2_mixer::SDL2_mixer STATIC IMPORTED)
set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES IMPORTED_LOCATION "${TA_WEB_DEPS}/lib/libSDL2_mixer.a")
target_include_directories(SDL2_mixer::SDL2_mixer INTERFACE "${TA_WEB_DEPS}/include/SDL2")

# JSON errors, among others, are caught and logged: wasm needs exception catching switched on. The
# browser's own exception handling, not Emscripten's JavaScript wrapper around every call that may
# throw (a round trip through JavaScript each, a large share of a frame's work on a phone). The host
# hands its frames to the browser without leaving anything on its stack (app/BrowserLoop.h), as the
# browser's handling unwinds that stack when the handing over leaves for the page's event loop. The
# libraries scripts/web-deps builds take no part in it (C, and Bullet, which neither throws nor catches,
# compiled with Emscripten's default of ignoring exceptions), so they link with either handling.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Debian pairs clang 14 with Emscripten's libc++ 13, whose only coroutines are the experimental ones
# clang 14 calls deprecated; engine/core/Coro.h is where they are chosen.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Makes `target` the page's script and wasm: WebGL 2 through the GLES 3 path, the assets and the font
# packed beside it (the font cut at build time to the glyphs the game draws), memory that grows. The
# page itself (web/index.html) is made by scripts/web, which loads these files under hashed names.
function(ta_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "${font} is missing: scripts/setup installs fonts-dejavu-core")
  endif()
  find_program(TA_PYFTSUBSET pyftsubset REQUIRED)
  # The game's text is printable ASCII (engine/ui/Font bakes exactly that range): no hinting, no
  # names, no layout tables, which stb_truetype does not read.
  set(subset "${CMAKE_BINARY_DIR}/web-font/DejaVuSans-Bold.ttf")
  add_custom_command(OUTPUT "${subset}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/web-font"
    COMMAND "${TA_PYFTSUBSET}" "${font}" --unicodes=U+0020-007E --no-hinting --layout-features=
            --name-IDs= --drop-tables+=GSUB,GPOS,GDEF,kern,FFTM "--output-file=${subset}"
    DEPENDS "${font}" VERBATIM)
  add_custom_target(${target}-font DEPENDS "${subset}")
  add_dependencies(${target} ${target}-font)
  # The assets as packed: the JSON without its indentation.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")
  set(packer "${PROJECT_SOURCE_DIR}/cmake/web-pack-assets.py")
  set(packed "${CMAKE_BINARY_DIR}/web-assets")
  find_program(TA_PYTHON3 python3 REQUIRED)
  add_custom_command(OUTPUT "${packed}.stamp"
    COMMAND "${TA_PYTHON3}" "${packer}" "${PROJECT_SOURCE_DIR}/assets" "${packed}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${packed}.stamp"
    DEPENDS ${asset_files} "${packer}" VERBATIM)
  add_custom_target(${target}-assets DEPENDS "${packed}.stamp")
  add_dependencies(${target} ${target}-assets)
  set(pre "${PROJECT_SOURCE_DIR}/web/pre.js")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # The script through Closure's advanced optimisations (a third less to download than with emcc's own
  # minifier): the compiler scripts/setup --web installs, handed to emcc for the link alone.
  set(closure "${PROJECT_SOURCE_DIR}/web/closure-compiler/node_modules/google-closure-compiler-linux/compiler")
  if(NOT EXISTS "${closure}")
    message(FATAL_ERROR "${closure} is missing: scripts/setup --web installs it")
  endif()
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${closure}")
  target_link_options(${target} PRIVATE
    "SHELL:-s MIN_WEBGL_VERSION=2" "SHELL:-s MAX_WEBGL_VERSION=2"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1" "SHELL:-s INITIAL_MEMORY=64MB"
    # The renderer uses WebGL 2's core only: enabling every extension the browser offers at start-up
    # cost the page some 40 ms before its first frame.
    "SHELL:-s GL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
    # No JavaScript for what WebGL 2 and Chromium make needless: the GLES errors WebGL lacks (the
    # renderer never asks glGetError), the pooled uniform buffers of WebGL 1, the fallback of TextDecoder.
    "SHELL:-s GL_TRACK_ERRORS=0" "SHELL:-s GL_POOL_TEMP_BUFFERS=0" "SHELL:-s TEXTDECODER=2"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['FS']"
    # A page only: no code for node or workers.
    "SHELL:-s ENVIRONMENT=web" "SHELL:--closure 1"
    # SDL's Web Audio driver calls these library helpers, which only the SDL port would pull in; a
    # file names them, since their '$' does not pass through the build's shell.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/library-funcs.txt"
    -lidbfs.js
    "SHELL:--pre-js ${pre}"
    "SHELL:--preload-file ${packed}@/assets"
    "SHELL:--preload-file ${subset}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${pre} "${packed}.stamp" ${subset}
    ${PROJECT_SOURCE_DIR}/web/library-funcs.txt)
endfunction()
