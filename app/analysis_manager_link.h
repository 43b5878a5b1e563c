// What the shell asks of a workspace's tracking analysis manager. The application holds one
// per workspace behind this interface; until the tracking engine is joined to the shell the
// application uses CNoAnalysisManager, which keeps no analysis. User-interface thread only.
#pragma once

class CAnalysisManagerLink {
public:
    virtual ~CAnalysisManagerLink() = default;
    // Drops every tracking condition with its result; the graphs compute again when drawn.
    virtual void RemoveAll() = 0;
};

// Holds no analysis: there is never anything to drop.
class CNoAnalysisManager : public CAnalysisManagerLink {
public:
    void RemoveAll() override {}
};
