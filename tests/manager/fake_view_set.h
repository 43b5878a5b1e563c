// A view set for the data-manager tests: counts the calls and answers the views section with
// the results the test chooses. With `sectionBytes` set it writes (and reads back) that many
// bytes, so that a test sees the section in the file.
#pragma once

#include <string>
#include <vector>

#include "manager/view_set_link.h"
#include "platform/file.h"

namespace mvxtest {

class FakeViewSet : public CViewSetLink {
public:
    void DeleteAllViews() override { ++deleted; }
    void CreateDefaultViews() override { ++defaults; }
    int LoadViews(plat::File* file, const char* version) override {
        ++loads;
        lastVersion = version ? version : "";
        if (loadResult != 0) return loadResult;
        if (!sectionBytes.empty()) {
            std::vector<char> bytes(sectionBytes.size());
            if (!file->Read(bytes.data(), bytes.size())) return -1;
            loadedBytes.assign(bytes.begin(), bytes.end());
        }
        return 0;
    }
    int SaveViews(plat::File* file) override {
        ++saves;
        if (!sectionBytes.empty() && !file->Write(sectionBytes.data(), sectionBytes.size())) return -1;
        return saveResult;
    }
    int deleted = 0;
    int defaults = 0;
    int loads = 0;
    int saves = 0;
    int loadResult = 0;
    int saveResult = 0;
    std::string sectionBytes;
    std::string loadedBytes;
    std::string lastVersion;
};

}  // namespace mvxtest
