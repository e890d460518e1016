#pragma once
// The child run of the long list's memory benchmark: the online menu over a served song database
// of many songs, in an offscreen window, until the list and its icons are in and every page of
// the list has been drawn (or a minute of paging has passed). The benchmark reads the child's peak memory when it ends.

namespace quartet {

class LongListChild {
public:
    /// The first argument that makes the benchmark program this child.
    static constexpr const char* FLAG = "--long-list-child";

    /// Runs the child with the database's address, its secret and a folder for the caches; 0 when all went as it should.
    static int run(int argc, char** argv);
};

}  // namespace quartet
