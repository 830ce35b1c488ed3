# Every third-party package the core and its tools build against (Debian 12 packages,
# installed by scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(OpenMesh REQUIRED CONFIG)
find_package(CGAL 5.5 REQUIRED)
find_package(nanoflann REQUIRED)
pkg_check_modules(LBFGS REQUIRED IMPORTED_TARGET liblbfgs)
find_package(nlohmann_json 3.10 REQUIRED)

find_path(CHOLMOD_INCLUDE_DIR cholmod.h PATH_SUFFIXES suitesparse REQUIRED)
find_library(CHOLMOD_LIBRARY cholmod REQUIRED)
add_library(corvane_cholmod INTERFACE)
target_include_directories(corvane_cholmod SYSTEM INTERFACE ${CHOLMOD_INCLUDE_DIR})
target_link_libraries(corvane_cholmod INTERFACE ${CHOLMOD_LIBRARY} ${CMAKE_DL_LIBS})

if(CORVANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CORVANE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Loops over independent stencils run on every core.
find_package(OpenMP REQUIRED COMPONENTS CXX)

# Drawing: the OpenGL back end compiles against the GL headers and leaves the GL library to the
# program (the window's libGL, or OSMesa for pictures without a display, never both).
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(OSMESA REQUIRED IMPORTED_TARGET osmesa)
find_package(PNG REQUIRED)
