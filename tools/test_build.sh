# Sourced by ./test and fuzz/run: the test configuration, one compile of the project that serves
# the unit tests and the fuzz targets alike. clang builds it, since only clang has libFuzzer;
# the libraries carry libFuzzer's coverage hooks beside the address and undefined-behaviour
# sanitizers, the unit tests link the sanitizers, the fuzz targets libFuzzer as well.
# clang knows only UTF-8 literals, so it compiles a mirror of the sources whose Japanese
# literals are already the CP932 bytes g++ makes of them (tools/cp932_sources.py). A warning in
# the project's own code is an error here.
MVX_TEST_SOURCE=build/src
MVX_TEST_BUILD=build/test

configure_test_build() {
    tools/cp932_sources.py . "$MVX_TEST_SOURCE"
    cmake -S "$MVX_TEST_SOURCE" -B "$MVX_TEST_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS="-O1 -g" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DMVX_FUZZ=ON -DMVX_WERROR=ON -DMVX_CCACHE_BASEDIR="$PWD" >/dev/null
}
