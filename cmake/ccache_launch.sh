#!/bin/sh
# Runs the compiler cache with every argument that names a file below the build folder (where
# the build runs) made relative to it. ccache makes the paths of the options it knows relative to
# its base folder, but not one passed through -Xclang, such as the prefix header of a precompiled
# header that CMake gives clang: with the clone's own path in it, no other clone hit the cache.
prefix="$PWD/"
for arg do
    shift
    case $arg in
        "$prefix"*) arg=${arg#"$prefix"} ;;
    esac
    set -- "$@" "$arg"
done
exec "$@"
