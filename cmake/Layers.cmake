# zv_layer(NAME DIRS dir... [EXCLUDE dir...] LIBS lib... [PRIVATE_LIBS lib...])
# A layer is a static library of every .cpp below its folders, less those below EXCLUDE. LIBS are
# linked PUBLIC: the lower layers and the C libraries whose headers the layer's own headers
# include. PRIVATE_LIBS are the C libraries only its .cpp files include. An empty layer is an
# interface library, so upper layers can link it before it has sources.
# A file named Resets.cpp registers the layer's process-wide resets at start; nothing calls
# into it, so it is not left in the archive (where the linker would drop it) but linked
# into every program that links the layer.
function(zv_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;LIBS;PRIVATE_LIBS" ${ARGN})
  set(srcs "")
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp)
    list(APPEND srcs ${s})
  endforeach()
  foreach(d ${L_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${d}/")
  endforeach()
  set(resets ${srcs})
  list(FILTER resets INCLUDE REGEX "/Resets\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "/Resets\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_LIBS} PRIVATE ${L_PRIVATE_LIBS})
    if(resets)
      add_library(${name}_resets OBJECT ${resets})
      target_include_directories(${name}_resets PRIVATE ${CMAKE_SOURCE_DIR}/src)
      target_link_libraries(${name}_resets PRIVATE ${L_LIBS} ${L_PRIVATE_LIBS})
      target_link_libraries(${name} INTERFACE $<TARGET_OBJECTS:${name}_resets>)
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_LIBS})
  endif()
endfunction()

# zv_tests(NAME DIR dir LIBS lib...): one GoogleTest executable of every .cpp in a test folder,
# each case run by CTest in its own process so the framework's static state starts fresh.
function(zv_tests name)
  cmake_parse_arguments(T "" "DIR" "LIBS" ${ARGN})
  file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${T_DIR}/*.cpp)
  if(NOT s)
    return()
  endif()
  add_executable(${name} ${s})
  target_link_libraries(${name} PRIVATE ${T_LIBS} zv_testsupport GTest::gtest_main GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ZV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
