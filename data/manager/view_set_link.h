// What the data manager asks of the view set it is linked to. The graph layer's view set
// implements it; the data manager never owns it. Called on the user-interface thread only.
#pragma once

namespace plat {
class File;
}

class CViewSetLink {
public:
    virtual ~CViewSetLink() = default;
    // Closes every view of the set.
    virtual void DeleteAllViews() = 0;
    // Reads the set's own section from the open condition file; 0 / -1.
    virtual int LoadViews(plat::File* file, const char* version) = 0;
    // Writes the set's own section to the open condition file; 0 / -1.
    virtual int SaveViews(plat::File* file) = 0;
};
