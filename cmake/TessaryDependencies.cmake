# Every outside library the project links, found once here. scripts/install-deps installs them;
# jpegli and libjxl 0.11 come from its cache prefix (TESSARY_DEPS_PREFIX).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets DBus Concurrent Svg Test Network)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# The PNG decoder's direct road inflates whole image data at once.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp libwebpmux libwebpdemux)
pkg_check_modules(AVIF REQUIRED IMPORTED_TARGET libavif)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(LCMS2 REQUIRED IMPORTED_TARGET lcms2)
pkg_check_modules(LIBRAW REQUIRED IMPORTED_TARGET libraw_r)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Whether an X11 session composites translucent windows (the hover tip's window asks).
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
# PDF logos of watermarks are rasterised through poppler.
pkg_check_modules(POPPLER_QT6 REQUIRED IMPORTED_TARGET poppler-qt6)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlienc libbrotlidec libbrotlicommon)
# The updater checks each download's Ed25519 signature with libsodium.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# The prefixes of the libraries found above: the About window acknowledges what they link
# (BrevixUI/About/CMakeLists.txt), and a test fails when one has no row there. Add a new one here.
set(TESSARY_LIBRARY_PREFIXES JPEG PNG ZLIB TIFF GIF WEBP AVIF HEIF EXIV2 LCMS2 LIBRAW QRENCODE XCB POPPLER_QT6 BROTLI SODIUM)
find_library(ZOPFLI_LIBRARY zopfli REQUIRED)
find_path(ZOPFLI_INCLUDE_DIR zopfli.h PATH_SUFFIXES zopfli REQUIRED)
add_library(tessary_zopfli INTERFACE)
target_link_libraries(tessary_zopfli INTERFACE ${ZOPFLI_LIBRARY})
target_include_directories(tessary_zopfli INTERFACE ${ZOPFLI_INCLUDE_DIR})

# jpegli and libjxl 0.11, built by scripts/install-deps (Debian 12 ships only libjxl 0.7, which
# is never linked alongside).
if(NOT TESSARY_DEPS_PREFIX)
  if(DEFINED ENV{TESSARY_DEPS_PREFIX})
    set(TESSARY_DEPS_PREFIX $ENV{TESSARY_DEPS_PREFIX})
  elseif(DEFINED ENV{TESSARY_DEPS_ROOT})
    set(TESSARY_DEPS_PREFIX $ENV{TESSARY_DEPS_ROOT}/jxl-trixie-jpegli-avx512-tokenize)
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(TESSARY_DEPS_PREFIX $ENV{XDG_CACHE_HOME}/tessary-deps/jxl-trixie-jpegli-avx512-tokenize)
  else()
    set(TESSARY_DEPS_PREFIX $ENV{HOME}/.cache/tessary-deps/jxl-trixie-jpegli-avx512-tokenize)
  endif()
endif()
if(NOT EXISTS ${TESSARY_DEPS_PREFIX}/.complete)
  message(FATAL_ERROR "jpegli and libjxl 0.11 are missing from ${TESSARY_DEPS_PREFIX}: run scripts/install-deps")
endif()

add_library(tessary_hwy STATIC IMPORTED)
set_target_properties(tessary_hwy PROPERTIES IMPORTED_LOCATION ${TESSARY_DEPS_PREFIX}/lib/libhwy.a)

add_library(tessary_jxl_cms STATIC IMPORTED)
set_target_properties(tessary_jxl_cms PROPERTIES IMPORTED_LOCATION ${TESSARY_DEPS_PREFIX}/lib/libjxl_cms.a)
target_link_libraries(tessary_jxl_cms INTERFACE PkgConfig::LCMS2 tessary_hwy)

add_library(tessary_libjxl STATIC IMPORTED)
set_target_properties(tessary_libjxl PROPERTIES IMPORTED_LOCATION ${TESSARY_DEPS_PREFIX}/lib/libjxl.a)
target_include_directories(tessary_libjxl INTERFACE ${TESSARY_DEPS_PREFIX}/include)
target_compile_definitions(tessary_libjxl INTERFACE JXL_STATIC_DEFINE JXL_THREADS_STATIC_DEFINE JXL_CMS_STATIC_DEFINE)
target_link_libraries(tessary_libjxl INTERFACE tessary_jxl_cms PkgConfig::BROTLI tessary_hwy Threads::Threads)

add_library(tessary_libjxl_threads STATIC IMPORTED)
set_target_properties(tessary_libjxl_threads PROPERTIES IMPORTED_LOCATION ${TESSARY_DEPS_PREFIX}/lib/libjxl_threads.a)
target_link_libraries(tessary_libjxl_threads INTERFACE tessary_libjxl)

# jpegli's own copy of the libjpeg headers lives under include/jpegli: only code that includes
# jpegli sees it, so the rest of the project keeps the system's libjpeg-turbo headers.
add_library(tessary_jpegli STATIC IMPORTED)
set_target_properties(tessary_jpegli PROPERTIES IMPORTED_LOCATION ${TESSARY_DEPS_PREFIX}/lib/libjpegli-static.a)
target_include_directories(tessary_jpegli INTERFACE ${TESSARY_DEPS_PREFIX}/include/jpegli)
target_link_libraries(tessary_jpegli INTERFACE tessary_hwy Threads::Threads)
