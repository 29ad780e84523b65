# SPDX-License-Identifier: GPL-3.0-or-later
# The fuzz targets: every fuzz/fuzz_<name>.cpp defines LLVMFuzzerTestOneInput, and has its seeds in
# fuzz/corpus/fuzz_<name> and every input a fuzzer ever found for it in fuzz/found/fuzz_<name>. Each links the core and
# the CAD texts, and the libraries that SEGMENTOR_FUZZ_LIBS_fuzz_<name> names.
set(SEGMENTOR_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB sources CONFIGURE_DEPENDS ${SEGMENTOR_FUZZ_DIR}/fuzz_*.cpp)
set(SEGMENTOR_FUZZ_TARGETS)
foreach(source IN LISTS sources)
    get_filename_component(name ${source} NAME_WE)
    list(APPEND SEGMENTOR_FUZZ_TARGETS ${name})
endforeach()
set(SEGMENTOR_FUZZ_LIBS_fuzz_batch_reader segmentor::cli)
set(SEGMENTOR_FUZZ_LIBS_fuzz_dxf_string segmentor::output)
