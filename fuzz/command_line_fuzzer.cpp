// The program's command line: the input is its arguments, separated by zero bytes (which no
// argument can hold), as the system hands them over in UTF-8. They are converted as the
// program's start converts them and parsed by the application's own command-line object;
// the shell command then asks the application to open what was named, which here only
// records the request (no window, no file is opened).
// Checked: no argument reaches the parser cut short; an option is set exactly when a token,
// its flag character taken off, is the option's name; a token that is no flag (an existing
// absolute path, or one holding a further "/", is never one) asks for a file to be opened, the first such
// token that is not empty names it, and exactly that is asked to open, or a new document when there is none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line_info.h"
#include "app/ext_classes.h"
#include "fuzz/fuzz_support.h"
#include "platform/file.h"
#include "platform/text.h"

namespace {

// The application with its open recorded instead of carried out.
class RecordingApp : public CExtApp {
public:
    CDocument* OpenDocumentFile(const char* path) override {
        opened.push_back(path ? std::optional<std::string>(path) : std::nullopt);
        return nullptr;
    }
    std::vector<std::optional<std::string>> opened;
};

RecordingApp& App() {
    static RecordingApp app;
    return app;
}

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0) {
        std::string_view rest = mvxfuzz::Bytes(data, size);
        for (;;) {
            const std::size_t end = rest.find('\0');
            // The program's texts are CP932.
            args.push_back(plat::ToCp932(rest.substr(0, end)));
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
    }

    RecordingApp& app = App();
    app.renewViews = 0;
    app.rpmSmoothingLog = 0;
    app.opened.clear();
    app.m_args = args;
    CExtCommandLineInfo info;
    app.ParseCommandLine(info);

    int renewViews = 0;
    int rpmSmoothingLog = 0;
    bool open = false;
    std::string file;
    for (const std::string& arg : args) {
        Require(arg.find('\0') == std::string::npos);
        const bool flag = !arg.empty() && (arg[0] == '-' || (arg[0] == '/' && !plat::FileExists(arg) &&
                                                             arg.find('/', 1) == std::string::npos));
        const std::string param = flag ? arg.substr(1) : arg;
        if (param == "RENEWAL_VIEW") renewViews = 1;
        if (param == "RPM_SMOOTHING_LOG") rpmSmoothingLog = 1;
        if (!flag) open = true;
        if (!flag && file.empty()) file = arg;
    }
    Require(app.renewViews == renewViews && app.rpmSmoothingLog == rpmSmoothingLog);
    Require(info.m_nShellCommand == (open ? CCommandLineInfo::FileOpen : CCommandLineInfo::FileNew));
    Require(info.m_strFileName == file);

    // Nothing opened, so the start reports failure either way.
    Require(!app.ProcessShellCommand(info));
    Require(app.opened.size() == 1 &&
            app.opened[0] == (open ? std::optional<std::string>(file) : std::nullopt));
    return 0;
}
