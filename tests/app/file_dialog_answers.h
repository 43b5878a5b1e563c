// Answers the common file dialogs of a test by their titles. GUI tests only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gui/common_dialogs.h"

// Answers the file dialogs by their titles, in the order they come.
class FileDialogs {
public:
    FileDialogs()
        : responder_([this](plat::CommonDialogRequest& request) {
              titles.push_back(request.title);
              for (const auto& [title, paths] : answers_) {
                  if (title != request.title) continue;
                  request.paths = paths;
                  return !paths.empty();
              }
              return false;
          }) {}
    // An empty list cancels the dialog of that title.
    void On(const std::string& title, std::vector<std::string> paths) { answers_.emplace_back(title, paths); }
    std::vector<std::string> titles;

private:
    std::vector<std::pair<std::string, std::vector<std::string>>> answers_;
    plat::ScopedCommonDialogResponder responder_;
};

// Answers every file-save dialog with the path `target` names when the dialog comes, so a test
// may send one command after another to files of its choice.
class SaveDialogsTo {
public:
    explicit SaveDialogsTo(const std::string* target)
        : responder_([target](plat::CommonDialogRequest& request) {
              if (request.kind != plat::CommonDialogKind::kFileSave) return false;
              request.paths = {*target};
              return true;
          }) {}

private:
    plat::ScopedCommonDialogResponder responder_;
};
